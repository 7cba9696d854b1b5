#pragma once

#include "combat/abilities/BaseActiveAbility.h"

#include "engine/core/Ref.h"

namespace combat {

class PathTankController;
class TankDamageHandler;

class RepairActiveSettings final : public ActiveAbilitySettings {
public:
    void describe(engine::Fields& fields) override;

    EffectTypes effectType = EffectTypes::StandartShot;
    std::int32_t hpPerSecond = 50;
};

/// Holds the tank still and heals it every second until it is full or the time is up.
class RepairActiveAbility final : public BaseActiveAbility {
public:
    TL_OWN_FRAME_STEPS(RepairActiveAbility)

    void InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) override;
    bool CanActivateAbility() const override;

    EffectTypes effectType = EffectTypes::StandartShot;

protected:
    void OnAbilityActivate() override;
    void OnAbilityDeactivate() override;

private:
    engine::Routine Repair();

    std::int32_t _hpPerSecod = 50;
    engine::Ref<PathTankController> _pathTankController;
    engine::Ref<TankDamageHandler> _damageHandler;
    bool _repairing = false;
};

}  // namespace combat
