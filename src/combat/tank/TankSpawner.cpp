#include "combat/tank/TankSpawner.h"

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
TankSpawner::~TankSpawner() = default;

void TankSpawner::Run() {
    Service::Run();
    Bind();
}

void TankSpawner::Bind() {
    if (_objects) return;
    auto* multiplayer = framework::App::get<match::ITandemMultiplayerService>();
    platform::relay::RelayClient* relay = multiplayer ? &multiplayer->relay() : nullptr;
    RelayNetworkView::SetClient(relay);
    _objects = std::make_unique<RelayObjects>(world(), relay);
}

void TankSpawner::SpawnTank(std::int32_t viewId, const std::string& templatePath, glm::vec3 position, float heading,
                            const protocol::ValueList& spawnData) {
    Bind();
    if (RelayNetworkView::Find(viewId)) return;  // the factory made it already
    platform::relay::NetworkObject object;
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
    if (RelayNetworkView* view = RelayNetworkView::Find(viewId)) view->gameObject().root().destroy();
}

void TankSpawner::onDestroy() {
    _objects.reset();
    RelayNetworkView::SetClient(nullptr);
    Service::onDestroy();
}

}  // namespace combat
