/*
 * Places a turret through the relay when the ability starts and removes it when the ability ends.
 * The settings are copied at setup and handed to the turret's `AutoTurretAim` once it exists.
 * Between the two hooks only the turret's view id is kept, with 0 meaning that none is placed.
 */
#include "combat/abilities/AutoTurretActiveAbility.h"

#include "combat/abilities/AutoTurretAim.h"
#include "combat/tank/PathTankController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "platform/relay/RelayNetworkView.h"
#include "platform/relay/RelayObjects.h"

namespace combat {

TL_COMPONENT(AutoTurretActiveAbility);
TL_SETTINGS(AutoTurretActiveSettings);

void AutoTurretActiveSettings::describe(engine::Fields& fields) {
    SpecialShellSettings::describe(fields);
    fields.add("turretPrefab", turretPrefab);
    fields.add("weaponPrefab", weaponPrefab);
    fields.add("spreadAngle", spreadAngle);
    fields.add("shootDelay", shootDelay);
}

void AutoTurretActiveAbility::InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) {
    // The base goes first because it stores the settings; the argument is moved from here on, so
    // the turret's own values are read back through `SettingsAs`.
    BaseActiveAbility::InitSettings(std::move(settings));
    if (const auto* own = SettingsAs<AutoTurretActiveSettings>()) {
        turretPrefab = own->turretPrefab;
        weaponPrefab = own->weaponPrefab;
        spreadAngle = own->spreadAngle;
        shootDelay = own->shootDelay;
    }
}

void AutoTurretActiveAbility::OnAbilityActivate() {
    auto* objects = platform::relay::RelayObjects::Current();
    const auto* view = platform::relay::RelayNetworkView::Of(gameObject());
    if (!objects || !view) return;
    // The turret carries its tank's spawn data: the same upgrade, skills, side and roster entry.
    const protocol::ValueList data = view->instantiationData() ? *view->instantiationData() : protocol::ValueList{};
    // The turret appears 3 units above the ability's position with no rotation, and its aim
    // component then looks for the ground.
    engine::GameObject* turret =
        objects->Instantiate("Modules/" + turretPrefab + "/" + turretPrefab,
                             transform().position() + engine::vec3(0, DropHeight, 0), engine::quat(1, 0, 0, 0), 0, data);
    if (!turret) {
        engine::Log::error("No turret Modules/{0}/{0}", turretPrefab);
        return;
    }
    _turretViewId = platform::relay::RelayNetworkView::Of(*turret)->viewId();
    if (auto* aim = turret->getComponent<AutoTurretAim>()) {
        // These are set on this client's copy only, which is enough because `AutoTurretAim` aims
        // and fires only where the turret is owned. Other copies can still read their side from
        // the spawn data.
        aim->spreadAngle = spreadAngle;
        aim->shootDelay = shootDelay;
        if (const auto* drive = gameObject().getComponentInParent<PathTankController>()) aim->side = drive->pathIndex;
    }
}

void AutoTurretActiveAbility::OnAbilityDeactivate() {
    if (_turretViewId == 0) return;
    // Through the relay, so that the turret goes on every client.
    if (auto* objects = platform::relay::RelayObjects::Current()) objects->Destroy(_turretViewId);
    // Forgotten even when there was no relay to ask, so a second call does nothing.
    _turretViewId = 0;
}

}  // namespace combat
