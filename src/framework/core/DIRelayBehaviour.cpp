/*
 * Ties a behaviour to its object's relay view. Each function here goes through relayView() and,
 * where no view is found, gives a neutral answer or does nothing, so that the same component also
 * works on an object outside the network.
 */
#include "framework/core/DIRelayBehaviour.h"

#include "engine/core/GameObject.h"

namespace framework {

platform::relay::RelayNetworkView* DIRelayBehaviour::relayView() const {
    // Only a view that was found is kept: after a miss the next call searches again.
    if (!_view) _view = platform::relay::RelayNetworkView::Of(gameObject());
    return _view.getOrNull();
}

std::int32_t DIRelayBehaviour::relayViewId() const {
    const auto* view = relayView();
    return view ? view->viewId() : 0;
}

bool DIRelayBehaviour::isMine() const {
    const auto* view = relayView();
    return !view || view->isMine();
}

const platform::relay::ValueList* DIRelayBehaviour::instantiationData() const {
    const auto* view = relayView();
    return view ? view->instantiationData() : nullptr;
}

void DIRelayBehaviour::addRpc(const std::string& method, platform::relay::RelayNetworkView::RpcHandler handler) {
    if (auto* view = relayView()) view->addRpc(method, *this, std::move(handler));
}

bool DIRelayBehaviour::rpc(const std::string& method, platform::relay::RpcTarget target,
                           const platform::relay::ValueList& arguments, std::int32_t targetActor) {
    auto* view = relayView();
    return view && view->rpc(method, target, arguments, targetActor);
}

void DIRelayBehaviour::awake() {
    // The listener is added before the base step, so it is already in place when onAppInitialized
    // runs.
    if (auto* view = relayView()) view->addInstantiateListener(*this, [this] { onRelayInstantiate(); });
    DIBehaviour::awake();
}

}  // namespace framework
