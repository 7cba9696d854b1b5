/*
 * Scales the damage the tank takes while the ability is active and shows a looping effect for the
 * same time. Both are set on activation and undone on deactivation, the effect through its stored
 * index.
 */
#include "combat/abilities/ShieldActiveAbility.h"

#include "combat/damage/TankDamageHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(ShieldActiveAbility);
TL_SETTINGS(ShieldActiveSettings);

void ShieldActiveSettings::describe(engine::Fields& fields) {
    ActiveAbilitySettings::describe(fields);
    fields.add("effectType", effectType);
    fields.add("armorMod", armorMod);
}

void ShieldActiveAbility::InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) {
    BaseActiveAbility::InitSettings(std::move(settings));
    if (const auto* own = SettingsAs<ShieldActiveSettings>()) {
        armorMod = own->armorMod;
        effectType = own->effectType;
    }
    _damageHandler = gameObject().getComponentInParent<TankDamageHandler>();
}

void ShieldActiveAbility::OnAbilityActivate() {
    _effectIndex = PlayTankEffect(effectType);
    // The handler takes a factor on damage, so the divisor is inverted: an armorMod of 2 becomes
    // 0.5. It must not be 0.
    if (TankDamageHandler* handler = _damageHandler.getOrNull()) handler->SetArmorMod(1 / armorMod);
}

void ShieldActiveAbility::OnAbilityDeactivate() {
    StopTankEffect(_effectIndex);
    // A factor of 1 leaves damage unchanged.
    if (TankDamageHandler* handler = _damageHandler.getOrNull()) handler->SetArmorMod(1);
}

}  // namespace combat
