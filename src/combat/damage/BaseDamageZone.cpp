/*
 * Turns a hit on one collider into a damage request to the object's handler, which does the rest.
 */
#include "combat/damage/BaseDamageZone.h"

#include "combat/damage/BaseDamageHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(BaseDamageZone);

void BaseDamageZone::describe(engine::Fields& fields) {
    fields.add("armorMod", armorMod);
    fields.add("damageZoneType", damageZoneType);
}

BaseDamageHandler* BaseDamageZone::Handler() const { return gameObject().getComponentInParent<BaseDamageHandler>(); }

std::optional<DamageParams> BaseDamageZone::Damage(DamageParams params) {
    BaseDamageHandler* handler = Handler();
    if (!handler) return std::nullopt;
    // The caller's own armour value is overwritten: a zone of 0.8 under a handler at 0.5 sends
    // 0.4.
    params.armorMod = armorMod * handler->armorMod;
    handler->Damage(params);
    return params;
}

}  // namespace combat
