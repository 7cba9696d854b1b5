/*
 * Heals the tank in steps one second apart while blocking its movement. Activation starts the
 * block and a routine that heals until the tank is full, the damage handler is gone or the ability
 * ends. The routine and the deactivation meet in one flag, which the routine reads before each
 * step.
 */
#include "combat/abilities/RepairActiveAbility.h"

#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(RepairActiveAbility);
TL_SETTINGS(RepairActiveSettings);

void RepairActiveSettings::describe(engine::Fields& fields) {
    ActiveAbilitySettings::describe(fields);
    fields.add("effectType", effectType);
    fields.add("hpPerSecond", hpPerSecond);
}

void RepairActiveAbility::InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) {
    BaseActiveAbility::InitSettings(std::move(settings));
    if (const auto* own = SettingsAs<RepairActiveSettings>()) {
        _hpPerSecod = own->hpPerSecond;
        effectType = own->effectType;
    }
    _pathTankController = gameObject().getComponentInParent<PathTankController>();
    _damageHandler = gameObject().getComponentInParent<TankDamageHandler>();
}

bool RepairActiveAbility::CanActivateAbility() const {
    const TankDamageHandler* handler = _damageHandler.getOrNull();
    // A tank at full hit points, or one whose damage handler was not found, cannot start the
    // repair.
    return BaseActiveAbility::CanActivateAbility() && handler && handler->HitPoints() < handler->StartHitPoints();
}

void RepairActiveAbility::OnAbilityActivate() {
    // The tank stands still for the whole duration, even when it is full early.
    if (PathTankController* drive = _pathTankController.getOrNull())
        drive->AddBlockController(durationTime, true, static_cast<int>(effectType));
    startRoutine(Repair(), "Repair");
}

engine::Routine RepairActiveAbility::Repair() {
    DamageParams heal;
    heal.damage = _hpPerSecod;
    heal.sourceRelayViewId = TankViewId();
    _repairing = true;
    while (_repairing) {
        TankDamageHandler* handler = _damageHandler.getOrNull();
        if (!handler) co_return;
        // The first heal comes at once, not after a second. With 120 points missing and 50 a step,
        // the heals at 0, 1 and 2 seconds fill the tank, and the check at 3 seconds stops the
        // ability, if its duration lasts that long.
        if (handler->HitPoints() < handler->StartHitPoints())
            handler->Heal(heal);
        else
            StopAbility();
        co_await engine::seconds(1);
    }
}

// Does not cancel the routine: it sees the flag when its one-second wait is over and ends without
// another heal.
void RepairActiveAbility::OnAbilityDeactivate() { _repairing = false; }

}  // namespace combat
