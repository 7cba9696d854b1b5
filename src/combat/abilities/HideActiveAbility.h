#pragma once

#include "combat/abilities/BaseActiveAbility.h"

#include "engine/core/Ref.h"

namespace combat {

class BaseTankAnimation;

/// Camouflage: enemies cannot see the tank for a while.
class HideActiveAbility final : public BaseActiveAbility {
public:
    TL_OWN_FRAME_STEPS(HideActiveAbility)

    void InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) override;

protected:
    void OnAbilityActivate() override;
    void OnAbilityDeactivate() override;

private:
    engine::Ref<BaseTankAnimation> _tankAnimation;
};

}  // namespace combat
