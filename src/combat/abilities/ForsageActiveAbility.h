#pragma once

#include "combat/abilities/BaseActiveAbility.h"

#include "engine/core/Ref.h"

namespace combat {

class Bulwark_TankController;

class ForsageActiveSettings final : public ActiveAbilitySettings {
public:
    void describe(engine::Fields& fields) override;

    EffectTypes effectType = EffectTypes::StandartShot;
    /// Factor on the top speed while active.
    float speedMod = 1;
};

/// The boost: a higher top speed for a while, with flames behind the tank.
class ForsageActiveAbility final : public BaseActiveAbility {
public:
    TL_OWN_FRAME_STEPS(ForsageActiveAbility)

    void InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) override;

    float speedMod = 1;
    EffectTypes effectType = EffectTypes::StandartShot;

protected:
    void OnAbilityActivate() override;
    void OnAbilityDeactivate() override;

private:
    /// The boost's flames linger this long after it ends.
    static constexpr float FadeSeconds = 2;

    engine::Ref<Bulwark_TankController> _tankController;
    int _effectIndex = -1;
};

}  // namespace combat
