#pragma once

#include "framework/core/DIBehaviour.h"
#include "platform/relay/RelayNetworkView.h"

#include <string>

namespace framework {

/// The base of the components of networked objects (tanks, weapons, bullets, match objects): everything that
/// DIBehaviour does, and the object's relay view with its identity, spawn data, ownership and remote calls. The
/// view is that of the object or of its nearest parent, found on first use.
class DIRelayBehaviour : public DIBehaviour {
public:
    /// The view, or none for an object that has no networked view above it.
    platform::relay::RelayNetworkView* relayView() const;
    std::int32_t relayViewId() const;
    /// Whether this peer decides for the object; true for an object with no view.
    bool isMine() const;
    /// The spawn data, none for an object that the relay did not make.
    const platform::relay::ValueList* instantiationData() const;

protected:
    /// Runs once the relay made the object, after the wake step and before the first frame.
    virtual void onRelayInstantiate() {}

    /// Answers remote call `method` for as long as this component lives; nothing for an object without a view.
    void addRpc(const std::string& method, platform::relay::RelayNetworkView::RpcHandler handler);
    /// Sends remote call `method` through the object's view; false without one.
    bool rpc(const std::string& method, platform::relay::RpcTarget target, const platform::relay::ValueList& arguments = {},
             std::int32_t targetActor = 0);

    /// Subscribes to the relay's instantiation step, then runs the DIBehaviour wake step.
    void awake() override;

private:
    mutable engine::Ref<platform::relay::RelayNetworkView> _view;
};

}  // namespace framework
