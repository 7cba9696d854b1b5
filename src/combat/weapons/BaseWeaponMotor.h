#pragma once

#include "combat/weapons/SpecialBulletParams.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/KeptWhileShapeHolds.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "protocol/Value.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Rigidbody;
}

namespace combat {

class BaseWeaponAnimation;
class BaseWeaponController;

/// Indexes of the twelve values a bullet is made with.
namespace BulletData {
enum : std::size_t {
    Damage = 0,
    DamageBonus = 1,
    DamageMod = 2,
    Speed = 3,
    OwnerViewId = 4,
    Rotation = 5,
    LifeTime = 6,
    ExplosionCount = 7,
    SpecialData = 8,
    Critical = 9,
    Team = 10,
    DistanceFalloff = 11,
    Count = 12,
};
}

/// One weapon of a tank: its numbers from the weapon record and the skills, the magazine and reload, the spread the
/// aiming code reads, the muzzle kept out of walls, and the shot itself: sound, flash, damage with its critical
/// draw and, on the owner's client only, the networked bullet.
class BaseWeaponMotor final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(BaseWeaponMotor)

    void describe(engine::Fields& fields) override;

    /// Takes the weapon's numbers from `record` and the tank's skills.
    void ApplySettings(BaseWeaponController& controller, const data::WeaponRecord* record);
    void SetSpecialBullet(const SpecialBulletParams& params) { specialBullet = params; }
    const SpecialBulletParams& SpecialBullet() const { return specialBullet; }
    SpecialBulletParams& SpecialBullet() { return specialBullet; }

    /// One shot, on every client.
    void Fire();
    /// The networked bullet of the shot; the owner's client only.
    void CreateBullet();
    /// Damage of one shot and whether it is critical.
    std::pair<int, bool> GetDamage();
    float GetDamageMod() const;
    float GetSpeed() const;
    float GetLifeTime() const;
    int GetExploseCount() const;
    std::optional<protocol::ValueList> GetAdditianalData() const;
    const std::string& GetBulletName() const;
    static std::string GetFullBulletName(const std::string& name) { return "Bullets/" + name + "/" + name; }
    static void CacheBullet(const std::string& path);

    /// The muzzle of the next main or special shot.
    engine::GameObject* GetMuzzle(bool main) const;
    void NextMuzzle(bool main);
    void RestoreMuzzlePosition();
    void UpdateMuzzlePosition();
    /// Where the bullet starts: the first surface seen from the weapon's pivot when the muzzle is in a wall.
    engine::vec3 CheckMuzzleForObstacle(const engine::GameObject& muzzle) const;

    void SetMaxSpreadAngle();
    void SetMaxSpreadAngleInstant();
    void RemoveCapacity();

    int Capacity() const { return _capacity; }
    float CurrentSpreadAngle() const { return _currentSpreadAngle; }
    bool Reloading() const { return _reloading > 0 || _timeBetweenShots > 0; }
    float ReloadingProgress() const;
    float RemainedTime() const;
    BaseWeaponAnimation* WeaponAnimation() const;
    BaseWeaponController* Controller() const { return _baseWeaponController.getOrNull(); }

    // Settings.
    int damage = 10;
    int damageBonus = 0;
    float criticalChanse = 0.2f;
    float criticalMod = 1.5f;
    int maxCapacity = 10;
    float reloadTime = 1;
    float timeBetweenShots = 0.5f;
    float speed = 100;
    float recoilForce = 50000;
    float spreadAngleMin = 5;
    float spreadAngleMax = 10;
    float spreadAngleShootFactor = 0.5f;
    float spreadUpDuration = 1;
    float spreadDownDuration = 1;
    float accuracyZoomSpreadFactor = 0.5f;
    std::string bulletPrefab = "ShellBullet";

protected:
    void onAppInitialized() override;
    void start() override;
    void update() override;
    void lateUpdate() override { UpdateMuzzlePosition(); }

private:
    void OnSpreadRotation(framework::NotificationType type, const framework::NotificationParams& params);
    /// The body of `tank`, the root of this weapon, or none.
    const engine::Rigidbody* TankBody(const engine::GameObject& tank);
    /// The top of the tree the weapon hangs in: its tank.
    const engine::GameObject& Tank();
    protocol::ValueList BuildBulletData(int shotDamage, bool critical) const;

    int _capacity = 0;
    float _reloading = 0;
    float _timeBetweenShots = 0;
    float _currentSpreadAngle = 0;
    bool _isSpreadAngleDown = false;
    engine::quat _targetPointRotation{1, 0, 0, 0};
    SpecialBulletParams specialBullet;
    int _currentMuzzleIndex = 0;
    int _currentAbilityMuzzleIndex = 0;
    engine::vec3 _muzzleStartPosition{0};
    std::vector<engine::vec3> _muzzlesStartPosition;
    bool _muzzlesRemembered = false;

    engine::Ref<engine::GameObject> muzzle;
    std::vector<engine::Ref<engine::GameObject>> muzzles;
    std::vector<engine::Ref<engine::GameObject>> abilityMuzzles;
    std::shared_ptr<engine::AudioClip> shotAudioClip;
    bool randomPitch = true;

    /// The body of the tank that the muzzle's cast passes by, kept with the tank it was found on: looking it up among
    /// the tank's components every frame read several scattered lines of the tank for an answer that never changes.
    engine::Ref<engine::Rigidbody> _tankBody;
    const engine::GameObject* _tankBodyOwner = nullptr;  ///< only compared, while `_tankBody` lives
    /// The weapon's tank, found by walking up from the weapon: the walk read every object of the chain above it, each
    /// on a line of its own, every frame.
    engine::KeptWhileShapeHolds<const engine::GameObject*> _tank;

    engine::Ref<BaseWeaponController> _baseWeaponController;
    mutable engine::Ref<BaseWeaponAnimation> _baseWeaponAnimation;
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<data::IPlayerDataService> _playerData{this};
};

}  // namespace combat
