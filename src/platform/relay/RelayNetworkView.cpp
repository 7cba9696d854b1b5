/*
 * Keeps a process-wide map from view id to live view and routes remote calls and streamed values
 * between the relay client and the components of each object. A view enters the map in Setup() or
 * awake() and leaves it in onDestroy(); views with non-local ids are also registered with the
 * current client. Questions of control and outgoing calls go to the client while it is in a room,
 * and are otherwise answered locally. Handlers, observers and listeners are kept with a reference
 * to their host component and are skipped once that host is gone.
 */
#include "platform/relay/RelayNetworkView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "platform/relay/RelayClient.h"

namespace platform::relay {

TL_COMPONENT(RelayNetworkView);

namespace {
RelayClient* g_client = nullptr;
/// Views of this peer alone (objects placed by hand, objects made with no relay) take ids from here down; the relay
/// never hears of them.
std::int32_t g_nextLocalId = 2'000'000'000;

// Covers both local ranges: ids counted down from 2'000'000'000 here and ids counted up from
// 1'000'000'000 in RelayObjects.
bool IsLocalId(std::int32_t viewId) { return viewId >= RelayNetworkView::kFirstLocalId; }

std::map<std::int32_t, RelayNetworkView*>& Views() {
    static std::map<std::int32_t, RelayNetworkView*> views;
    return views;
}
}  // namespace

// Moves every non-local view from the old client to the new one, so views may exist before the
// client does. Pass null before the client is destroyed, since the pointer is used unchecked for
// life.
void RelayNetworkView::SetClient(RelayClient* client) {
    if (g_client == client) return;
    if (g_client)
        for (auto& [id, view] : Views())
            if (!IsLocalId(id)) g_client->unregisterView(id);
    g_client = client;
    if (g_client)
        for (auto& [id, view] : Views())
            if (!IsLocalId(id)) g_client->registerView(id, view);
}

RelayClient* RelayNetworkView::Client() { return g_client; }

RelayNetworkView* RelayNetworkView::Find(std::int32_t viewId) {
    const auto found = Views().find(viewId);
    return found == Views().end() ? nullptr : found->second;
}

RelayNetworkView* RelayNetworkView::Of(const engine::GameObject& object) {
    return object.getComponentInParent<RelayNetworkView>();
}

void RelayNetworkView::Setup(const NetworkObject& object) {
    // Must come before the id changes, because the map entry is looked up by the old id.
    Unregister();
    _viewId = object.viewId;
    _owner = object.owner;
    _data = object.data;
    Register();  // before anything of the object wakes, so that calls made while waking find the view
}

const Value* RelayNetworkView::data(std::size_t index) const {
    if (!_data || index >= _data->size()) return nullptr;
    return &(*_data)[index];
}

// The cached answer holds only while both the control version and the id match. For view 1001
// asked at version 5, the client is consulted once; later questions return the stored value until
// the version becomes 6 or Setup() gives another id.
bool RelayNetworkView::isMine() const {
    if (!g_client || !g_client->room() || IsLocalId(_viewId)) return true;
    const std::uint64_t version = g_client->controlVersion();
    if (_mineIn != version || _mineFor != _viewId) {
        _mine = g_client->isMine(_viewId);
        _mineIn = version;
        _mineFor = _viewId;
    }
    return _mine;
}

bool RelayNetworkView::isOwnerLocalPlayer() const {
    if (_owner == 0) return false;
    // Outside a room any nonzero owner counts as the local player, as no other player can be
    // present.
    return !g_client || !g_client->room() || _owner == g_client->localPlayer().actor;
}

bool RelayNetworkView::Online() { return g_client && g_client->room() && !g_client->offlineMode(); }

bool RelayNetworkView::fromController(const RpcInfo& info) const {
    if (!g_client || !g_client->room()) return true;
    // With owner 3 only calls from actor 3 pass; with owner 0 the current master is asked for each
    // time, so the answer follows a master switch.
    const std::int32_t controller = _owner != 0 ? _owner : g_client->masterActor();
    return info.sender == controller;
}

bool RelayNetworkView::FromMaster(const RpcInfo& info) {
    return !g_client || !g_client->room() || info.sender == g_client->masterActor();
}

// Several handlers may share one method name; all of them run, in the order added.
void RelayNetworkView::addRpc(const std::string& method, engine::Component& host, RpcHandler handler) {
    _rpcs.emplace(method, Bound{engine::Ref<engine::Component>(host), std::move(handler)});
}

bool RelayNetworkView::rpc(const std::string& method, RpcTarget target, const ValueList& arguments, std::int32_t targetActor) {
    if (g_client && g_client->room() && !IsLocalId(_viewId))
        return g_client->rpc(_viewId, method, target, arguments, targetActor);
    // Alone, the local part of the call is all there is.
    const bool local = target == RpcTarget::All || target == RpcTarget::AllBuffered || target == RpcTarget::AllViaServer ||
                       target == RpcTarget::MasterClient;
    // The result says whether the target includes this peer, not whether a handler was found: a
    // call to MasterClient returns true even when none answers.
    if (local) onRpc(method, arguments, RpcInfo{0, 0});
    return local;
}

bool RelayNetworkView::onRpc(const std::string& method, const ValueList& arguments, const RpcInfo& info) {
    const auto [first, last] = _rpcs.equal_range(method);
    bool handled = false;
    // A handler may add or remove others; the copies keep this delivery stable.
    std::vector<Bound> handlers;
    for (auto it = first; it != last; ++it) handlers.push_back(it->second);
    for (const Bound& bound : handlers) {
        // Checked just before each call, because an earlier handler in this same delivery may have
        // destroyed the host.
        if (!bound.host) continue;
        // Set before the call, so a handler that fails inside safeCall still counts as found.
        handled = true;
        engine::World::safeCall(method, [&] { bound.handler(arguments, info); });
    }
    return handled;
}

// Values are appended without any marker between observers. The reading peer therefore needs the
// same live observers, added in the same order, to split them correctly.
bool RelayNetworkView::writeStream(ValueList& values) {
    bool any = false;
    for (const Observed& o : _observed) {
        if (!o.host) continue;
        o.observed->writeStream(values);
        any = true;
    }
    return any;
}

void RelayNetworkView::readStream(const ValueList& values, const StreamInfo& info) {
    std::size_t at = 0;
    for (const Observed& o : _observed) {
        if (!o.host) continue;
        // Stops once an observer has moved past the end. A position equal to the size still goes
        // on, so each observer must check the remaining length itself: with 3 values and `at` at
        // 3, the next one is called with nothing left.
        if (at > values.size()) return;
        o.observed->readStream(values, at, info);
    }
}

void RelayNetworkView::addObserved(IRelayObserved& observed, engine::Component& host) {
    // The raw pointer is used only while the host lives, so `observed` must live at least as long
    // as `host`; usually they are the same component.
    _observed.push_back({engine::Ref<engine::Component>(host), &observed});
}

void RelayNetworkView::addInstantiateListener(engine::Component& host, std::function<void()> listener) {
    if (_instantiated) {
        engine::World::safeCall("OnRelayInstantiate", listener);
        return;
    }
    _instantiateListeners.push_back({engine::Ref<engine::Component>(host), std::move(listener)});
}

void RelayNetworkView::RaiseInstantiated() {
    if (_instantiated) return;
    // Set before the listeners run, so one added by a running listener is called at once instead
    // of joining a list that was already moved away.
    _instantiated = true;
    auto listeners = std::move(_instantiateListeners);
    for (const Listener& l : listeners)
        if (l.host) engine::World::safeCall("OnRelayInstantiate", l.listener);
}

void RelayNetworkView::awake() {
    // Only a view without a template id or a Setup() id gets here with 0: the first takes
    // 2'000'000'000, the next 1'999'999'999. After Setup() the Register() below does nothing.
    if (_viewId == 0) _viewId = g_nextLocalId--;
    Register();
}

void RelayNetworkView::onDestroy() {
    Unregister();
    _rpcs.clear();
    _observed.clear();
}

// The newest view wins a duplicate id. Clearing the flag of the replaced view makes its later
// Unregister() return early, so its destruction cannot remove the new entry.
void RelayNetworkView::Register() {
    if (_viewId <= 0 || _registered) return;
    auto [it, added] = Views().emplace(_viewId, this);
    if (!added) {
        engine::Log::warn("relay: view {} on {} replaces the one on {}", _viewId, gameObject().name(),
                          it->second->gameObject().name());
        it->second->_registered = false;
        it->second = this;
    }
    _registered = true;
    if (g_client && !IsLocalId(_viewId)) g_client->registerView(_viewId, this);
}

// Safe to repeat. The entry is erased, and the client told, only while the map still points to
// this view.
void RelayNetworkView::Unregister() {
    if (!_registered) return;
    _registered = false;
    const auto found = Views().find(_viewId);
    if (found == Views().end() || found->second != this) return;
    Views().erase(found);
    if (g_client && !IsLocalId(_viewId)) g_client->unregisterView(_viewId);
}

}  // namespace platform::relay
