/*
 * Hides the tank by raising its animation's hide count by 1 on activation and lowering it by 1 on
 * deactivation.
 */
#include "combat/abilities/HideActiveAbility.h"

#include "combat/aim/BaseTankAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(HideActiveAbility);

void HideActiveAbility::InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) {
    BaseActiveAbility::InitSettings(std::move(settings));
    _tankAnimation = gameObject().getComponentInParent<BaseTankAnimation>();
}

void HideActiveAbility::OnAbilityActivate() {
    if (BaseTankAnimation* look = _tankAnimation.getOrNull()) look->ChangeHideCount(1);
}

void HideActiveAbility::OnAbilityDeactivate() {
    // Has to mirror the activation exactly: the tank stays hidden while the count is above 0, and
    // the RPC ignores steps other than 1 and -1.
    if (BaseTankAnimation* look = _tankAnimation.getOrNull()) look->ChangeHideCount(-1);
}

}  // namespace combat
