#pragma once

#include "combat/aim/ITankWeapons.h"
#include "combat/weapons/SpecialBulletParams.h"
#include "combat/weapons/WeaponActivationTypes.h"
#include "data/services/DBDataService.h"
#include "engine/core/Ref.h"
#include "framework/core/DIRelayBehaviour.h"
#include "match/GameService.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Rigidbody;
}

namespace combat {

class BaseWeaponController;
class BaseWeaponMotor;
class Bulwark_MainCamera;

/// One of a tank's weapons: the template it loads and where it hangs.
struct WeaponSlot {
    /// The object the weapon hangs from, found by name below the tank once the model is built ("Gun").
    std::string anchor;
    WeaponActivationTypes weaponActivationType = WeaponActivationTypes::Primary;
    /// Name of the weapon template; a primary slot takes it from the tank's weapon record.
    std::string weaponPrefab;
    engine::Ref<BaseWeaponMotor> baseWeaponMotor;

    void describe(engine::Fields& fields) {
        fields.add("anchor", anchor);
        fields.add("weaponActivationType", weaponActivationType);
        fields.add("weaponPrefab", weaponPrefab);
    }

    /// Loads the weapon under its anchor.
    void Init(BaseWeaponController& controller);
    void SetSpecialBullet(const SpecialBulletParams& specialBullet);
    void Fire(BaseWeaponController& controller);
    bool IsReloading() const;
    float GetReloadingProgress() const;
    float GetRemainedTime() const;
    int GetAmmoCount() const;
};

/// The weapons of a tank: it builds the same weapons on every client's copy (the owner publishes the list), is
/// the one way to fire them, plays every shot on every client, answers the reload, ammunition and spread
/// questions of the aiming code and the abilities, and widens the gun's spread while the tank moves or aims.
class BaseWeaponController final : public framework::DIRelayBehaviour, public ITankWeapons {
public:
    TL_OWN_FRAME_STEPS(BaseWeaponController)

    static constexpr int ParamsInSlot = 3;

    void describe(engine::Fields& fields) override;

    /// Fires every slot of that type on every client.
    void Fire(WeaponActivationTypes type, bool ignoreReloading = false);
    void FireRPC(WeaponActivationTypes type);
    /// Loads a special bullet into the primary slots and fires them; false while the weapons are not loaded.
    bool FireSpecialBullet(const SpecialBulletParams& specialBullet);
    void SetSpecialBullet(const SpecialBulletParams& specialBullet);

    bool IsReloading(WeaponActivationTypes type) const;
    float GetReloadingProgress(WeaponActivationTypes type) const;
    float GetRemainedTime(WeaponActivationTypes type) const;
    int GetAmmoCount(WeaponActivationTypes type) const;
    /// Degrees: the first primary weapon's current spread, narrowed while the camera is zoomed.
    float GetCurrentSpread() const;
    int Team() const;
    Bulwark_MainCamera* MainCamera() const;

    /// Sends the weapon list to `player`, or to all for none.
    void LoadWeapon(std::optional<std::int32_t> player = std::nullopt);
    /// Applies a weapon list: slot number, template name and activation type for each slot.
    void LoadWeaponRPC(const protocol::ValueList& list);
    void GetWeapon();

    const std::vector<WeaponSlot>& WeaponSlots() const { return weaponSlots; }
    bool CanControl() const { return canControl; }
    /// A dead tank's weapons stop taking control.
    void SetCanControl(bool value) { canControl = value; }
    bool WeaponLoadComplete() const { return weaponLoadComplete; }
    int TankUpgradeId() const { return tankUpgradeId; }
    engine::Rigidbody* TankRigid() const { return tankRigid; }
    /// The tank's weapon record, or none outside the game's data.
    const data::WeaponRecord* WeaponRecord() const;

    // ITankWeapons, for the gun controllers.
    bool IsPrimaryReloading() const override { return IsReloading(WeaponActivationTypes::Primary); }
    void FirePrimary() override { Fire(WeaponActivationTypes::Primary); }
    float CurrentSpread() const override { return GetCurrentSpread(); }

    /// Set by the stationary mode while it lasts.
    float globalDamageMod = 1;

protected:
    void onAppInitialized() override;
    void onRelayInstantiate() override;
    void start() override;
    void onDestroy() override;

private:
    void OnMovement(framework::NotificationType type, const framework::NotificationParams& params);
    bool IsAbout(const framework::NotificationParams& params) const;
    bool InPlay() const;

    std::vector<WeaponSlot> weaponSlots;
    int tankUpgradeId = 0;
    bool canControl = false;
    bool weaponLoadComplete = false;
    engine::Rigidbody* tankRigid = nullptr;
    mutable engine::Ref<Bulwark_MainCamera> mainCamera;
    mutable int _team = -1;
    framework::Inject<data::IDBDataService> dbDataService{this};
    framework::Inject<match::IGameService> _gameService{this};
};

}  // namespace combat
