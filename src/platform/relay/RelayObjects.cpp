/*
 * Builds objects from templates, gives their views an identity and places them in the world, for
 * local requests and for objects announced by the relay alike. Instantiate() asks the client for
 * an identity when in a room and makes a local one otherwise; both paths, and onObjectCreated(),
 * end in MakeCopy(). Removal goes the other way, from a view id through RelayNetworkView::Find()
 * to the root object. The client reaches this factory through a pointer set in the constructor and
 * cleared in the destructor, so the client must outlive it.
 */
#include "platform/relay/RelayObjects.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/AssetFault.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/relay/RelayClient.h"
#include "platform/relay/RelayNetworkView.h"

namespace platform::relay {

namespace {
RelayObjects* g_current = nullptr;

// Turns both a missing asset system and a load exception into null, so callers test one result and
// a bad path cannot throw into them.
std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) {
    engine::Assets* assets = engine::Assets::current();
    if (!assets) return nullptr;
    try {
        // The path comes from the room: a file that does not fit is the naming peer's fault, not the game's.
        engine::AssetFault::PeerNamed peerNamed;
        return assets->load<engine::Template>(path);
    } catch (const std::exception& e) {
        engine::Log::error("relay: template {} fails to load: {}", path, e.what());
        return nullptr;
    }
}
}  // namespace

RelayObjects::RelayObjects(engine::World& world, RelayClient* client) : _world(world), _client(client) {
    g_current = this;
    if (_client) _client->setObjectFactory(this);
}

RelayObjects::~RelayObjects() {
    if (_client) _client->setObjectFactory(nullptr);
    // The newest factory is the current one; destroying an older one leaves it in place.
    if (g_current == this) g_current = nullptr;
}

RelayObjects* RelayObjects::Current() { return g_current; }

bool RelayObjects::CacheTemplate(const std::string& path) { return LoadTemplate(path) != nullptr; }

engine::GameObject* RelayObjects::Instantiate(const std::string& path, engine::vec3 position, engine::quat rotation,
                                              std::int32_t group, ValueList data, bool roomObject) {
    // Checked before the relay is asked, so that no object is announced which this peer cannot
    // build.
    if (!CacheTemplate(path)) {
        engine::Log::error("relay: no template {}", path);
        return nullptr;
    }
    const Vector3 at{position.x, position.y, position.z};
    const Quaternion turn{rotation.x, rotation.y, rotation.z, rotation.w};
    if (_client && _client->room()) {
        auto object = _client->instantiate(path, at, turn, group, std::move(data), roomObject);
        return object ? MakeCopy(*object) : nullptr;
    }
    // Local ids run 1'000'000'000, 1'000'000'001 and so on, which is the local range, so the view
    // is never registered with a client.
    return MakeCopy(NetworkObject{_nextLocalView++, 0, 0, path, at, turn, group, std::move(data)});
}

engine::GameObject* RelayObjects::MakeCopy(const NetworkObject& object) {
    const auto made = LoadTemplate(object.path);
    if (!made) {
        engine::Log::error("relay: no template {} for view {}", object.path, object.viewId);
        return nullptr;
    }
    std::unique_ptr<engine::GameObject> built = made->build(_world);
    built->transform().setLocalPosition({object.position.x, object.position.y, object.position.z});
    // The engine's quaternion takes w first, while the relay's keeps it last; swapping the order
    // would give a wrong rotation.
    built->transform().setLocalRotation(engine::quat(object.rotation.w, object.rotation.x, object.rotation.y, object.rotation.z));
    RelayNetworkView* view = built->getComponent<RelayNetworkView>();
    // A template need not carry a view; every copy gets one so that it can be found by id.
    if (!view) view = &built->addComponent<RelayNetworkView>();
    // Must precede adoptRoot(), which wakes the object: awake() would otherwise hand out a local
    // id to a view that has none.
    view->Setup(object);
    engine::GameObject& placed = _world.adoptRoot(std::move(built));
    // Looked up again, since code run during the wake may have removed the component.
    if (RelayNetworkView* awake = placed.getComponent<RelayNetworkView>()) awake->RaiseInstantiated();
    return &placed;
}

// Returns false and changes nothing when another peer controls the view. With no local view the
// request still goes to the relay, but the result is false as nothing was destroyed here.
bool RelayObjects::Destroy(std::int32_t viewId) {
    RelayNetworkView* view = RelayNetworkView::Find(viewId);
    if (view && !view->isMine()) return false;
    if (_client && _client->room() && viewId < RelayNetworkView::kFirstLocalId) _client->destroy(viewId);
    // Removes the whole hierarchy, even when the view sits on a child.
    if (view) view->gameObject().root().destroy();
    return view != nullptr;
}

void RelayObjects::onObjectCreated(const NetworkObject& object) { MakeCopy(object); }

// No control check here, since the relay has already decided. An id with no view is ignored, as
// when the local copy is already gone.
void RelayObjects::onObjectDestroyed(std::int32_t viewId) {
    if (RelayNetworkView* view = RelayNetworkView::Find(viewId)) view->gameObject().root().destroy();
}

}  // namespace platform::relay
