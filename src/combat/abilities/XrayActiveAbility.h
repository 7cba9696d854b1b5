#pragma once

#include "combat/abilities/BaseActiveAbility.h"

#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Outline;
}

namespace combat {

class XrayActiveSettings final : public ActiveAbilitySettings {
public:
    void describe(engine::Fields& fields) override;

    EffectTypes effectType = EffectTypes::StandartShot;
};

/// Outlines every other tank through walls, on this client only, for a while; tanks that appear meanwhile too.
class XrayActiveAbility final : public BaseActiveAbility {
public:
    TL_OWN_FRAME_STEPS(XrayActiveAbility)

    /// The outline channel that shows through walls.
    static constexpr int ShaderColorIndex = 1;

    void InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) override;

    EffectTypes effectType = EffectTypes::StandartShot;

protected:
    void OnAbilityActivate() override;
    void OnAbilityDeactivate() override;

private:
    void OnTankCreated(framework::NotificationType type, const framework::NotificationParams& params);
    void Reveal(engine::Outline& outline);

    std::vector<engine::Ref<engine::Outline>> _outlines;
    int _effectIndex = -1;
};

}  // namespace combat
