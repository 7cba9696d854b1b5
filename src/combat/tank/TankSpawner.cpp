/*
 * Creates, removes and preloads the battle's tanks. Bind() connects the relay client to the
 * networked views and builds _objects, through which SpawnTank() makes its copies; onDestroy()
 * undoes both. Preloading is separate from this: it needs the current assets and, when available,
 * the game database to find each upgrade's weapon and abilities.
 */
#include "combat/tank/TankSpawner.h"

#include "combat/abilities/AbilityController.h"
#include "combat/tank/TankPreloader.h"
#include "data/gamedb/TankTables.h"
#include "data/services/DBDataService.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/core/App.h"
#include "match/TandemMultiplayerService.h"
#include "platform/relay/RelayClient.h"
#include "platform/relay/RelayNetworkView.h"
#include "platform/relay/RelayObjects.h"

namespace combat {

using platform::relay::RelayNetworkView;
using platform::relay::RelayObjects;

TankSpawner::TankSpawner() = default;
// Defined here because the unique_ptr needs the complete RelayObjects type to delete it, and the
// header only declares that class.
TankSpawner::~TankSpawner() = default;

void TankSpawner::Run() {
    Service::Run();
    Bind();
}

void TankSpawner::Bind() {
    // Run() and every SpawnTank() call this, so a spawn that comes before Run() still finds
    // _objects, and later calls change nothing.
    if (_objects) return;
    auto* multiplayer = framework::App::get<match::ITandemMultiplayerService>();
    platform::relay::RelayClient* relay = multiplayer ? &multiplayer->relay() : nullptr;
    RelayNetworkView::SetClient(relay);
    // Built even when there is no multiplayer service; the relay pointer is then null.
    _objects = std::make_unique<RelayObjects>(world(), relay);
}

void TankSpawner::SpawnTank(std::int32_t viewId, const std::string& templatePath, glm::vec3 position, float heading,
                            const protocol::ValueList& spawnData) {
    Bind();
    if (RelayNetworkView::Find(viewId)) return;  // the factory made it already
    platform::relay::NetworkObject object;
    // Starts from the relay's own record of the object, if it has one, so fields not overwritten
    // below keep the relay's values.
    if (const auto* client = RelayNetworkView::Client(); client && client->object(viewId)) object = *client->object(viewId);
    object.viewId = viewId;
    object.path = templatePath;
    object.position = {position.x, position.y, position.z};
    const engine::quat turn = engine::HeadingRotation(heading);
    object.rotation = {turn.x, turn.y, turn.z, turn.w};
    object.data = spawnData;
    if (!_objects->MakeCopy(object)) logError("no tank made of {}", templatePath);
}

void TankSpawner::DestroyTank(std::int32_t viewId) {
    // The view may sit below the top of its hierarchy, so the root is destroyed to take the whole
    // tank. An unknown id is ignored.
    if (RelayNetworkView* view = RelayNetworkView::Find(viewId)) view->gameObject().root().destroy();
}

namespace {
/// The game database's service, which is injected rather than run by a subsystem.
const data::IDBDataService* DataService() {
    // Gives null without a running app or a binding; PreloadTanks() then works from the templates
    // alone.
    const framework::App* app = framework::App::Instance();
    const auto* binding = app ? app->injectionMap().find(typeid(data::IDBDataService)) : nullptr;
    return binding ? static_cast<const data::IDBDataService*>(binding->object) : nullptr;
}
}  // namespace

void TankSpawner::PreloadTanks(const std::vector<PossibleTank>& tanks) {
    engine::Assets* assets = engine::Assets::current();
    if (!assets) return;
    // One preloader serves the whole list, so the shared settings are loaded once and not for each
    // tank.
    TankPreloader preloader(world(), *assets);
    const data::IDBDataService* db = DataService();
    for (const PossibleTank& tank : tanks) {
        // The record's weapon takes the primary slot of a tank made as that upgrade.
        std::vector<std::string> weapons;
        if (const data::WeaponRecord* record = db ? db->GetWeaponRecordByUpgradeId(tank.idTankUpgrade) : nullptr)
            weapons.push_back(record->weaponPrefab);
        preloader.preload(tank.templatePath, weapons);
        // The abilities come from the upgrade's record as the tank wakes; one that does not load fails there.
        if (const data::TankUpgradeRecord* record = db ? db->GetTankUpgradeRecordById(tank.idTankUpgrade) : nullptr)
            for (const auto& ability : record->activeAbilitySettings) {
                if (!ability) continue;
                // Caught for each ability, so one that fails to load does not stop the remaining
                // abilities or tanks from being read.
                try {
                    AbilityController::LoadSettings(*assets, ability->code);
                } catch (const std::exception& error) {
                    logWarn("no ability settings {} to read ahead ({})", ability->code, error.what());
                }
            }
    }
}

void TankSpawner::onDestroy() {
    // Reverses the order of Bind(): the object factory goes first, then the client that the views
    // use.
    _objects.reset();
    RelayNetworkView::SetClient(nullptr);
    Service::onDestroy();
}

}  // namespace combat
