#pragma once

#include "combat/abilities/BaseActiveAbility.h"

#include "engine/core/Ref.h"

namespace combat {

class BaseWeaponController;
class PathTankController;

class StationaryModeActiveSettings final : public ActiveAbilitySettings {
public:
    void describe(engine::Fields& fields) override;

    EffectTypes effectType = EffectTypes::StandartShot;
    /// Factor on the damage of every shot while active.
    float damageMod = 5;
};

/// The siege mode: the tank digs in, unable to move, and its shots hit much harder for a while.
class StationaryModeActiveAbility final : public BaseActiveAbility {
public:
    TL_OWN_FRAME_STEPS(StationaryModeActiveAbility)

    void InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) override;

    float damageMod = 5;
    EffectTypes effectType = EffectTypes::StandartShot;

protected:
    void OnAbilityActivate() override;
    void OnAbilityDeactivate() override;

private:
    engine::Ref<PathTankController> _pathTankController;
    engine::Ref<BaseWeaponController> _weaponController;
};

}  // namespace combat
