/*
 * Puts a speed factor on the tank's drive controller for as long as the ability is active, with a
 * looping effect beside it. Setup copies the factor and the effect from the settings asset and
 * finds the controller among the parents. Activation and deactivation then share only the effect's
 * index.
 */
#include "combat/abilities/ForsageActiveAbility.h"

#include "combat/effects/ManagerFX.h"
#include "combat/tank/Bulwark_TankController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(ForsageActiveAbility);
TL_SETTINGS(ForsageActiveSettings);

void ForsageActiveSettings::describe(engine::Fields& fields) {
    ActiveAbilitySettings::describe(fields);
    fields.add("effectType", effectType);
    fields.add("speedMod", speedMod);
}

void ForsageActiveAbility::InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) {
    BaseActiveAbility::InitSettings(std::move(settings));
    // Settings of another kind give null here, and both values stay as they were.
    if (const auto* own = SettingsAs<ForsageActiveSettings>()) {
        speedMod = own->speedMod;
        effectType = own->effectType;
    }
    _tankController = gameObject().getComponentInParent<Bulwark_TankController>();
}

void ForsageActiveAbility::OnAbilityActivate() {
    if (Bulwark_TankController* drive = _tankController.getOrNull()) drive->maxSpeedMod = speedMod;
    _effectIndex = PlayTankEffect(effectType);
}

void ForsageActiveAbility::OnAbilityDeactivate() {
    if (Bulwark_TankController* drive = _tankController.getOrNull()) drive->maxSpeedMod = 1;
    // The flames stay where the boost ended and die down.
    if (ManagerFX* effects = ManagerFX::Instance(); effects && _effectIndex != -1) effects->ClearTarget(_effectIndex);
    // Comes after ClearTarget, because this call clears the index that ClearTarget needs.
    StopTankEffect(_effectIndex, FadeSeconds);
}

}  // namespace combat
