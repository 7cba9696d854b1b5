#pragma once

#include "combat/abilities/BaseActiveAbility.h"

#include "engine/core/Ref.h"

namespace combat {

class TankDamageHandler;

class ShieldActiveSettings final : public ActiveAbilitySettings {
public:
    void describe(engine::Fields& fields) override;

    EffectTypes effectType = EffectTypes::StandartShot;
    /// Hits through the zones take 1 / armorMod of their damage.
    float armorMod = 2;
};

/// A dome of force that divides the damage of every hit through the tank's armour for a while.
class ShieldActiveAbility final : public BaseActiveAbility {
public:
    TL_OWN_FRAME_STEPS(ShieldActiveAbility)

    void InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) override;

    float armorMod = 2;
    EffectTypes effectType = EffectTypes::StandartShot;

protected:
    void OnAbilityActivate() override;
    void OnAbilityDeactivate() override;

private:
    engine::Ref<TankDamageHandler> _damageHandler;
    int _effectIndex = -1;
};

}  // namespace combat
