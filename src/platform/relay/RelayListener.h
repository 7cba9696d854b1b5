#pragma once

#include <cstdint>
#include <string>

#include "platform/relay/RelayTypes.h"

namespace platform::relay {

/// What the relay client reports. Every callback runs on the main thread inside RelayClient::poll() (some, as their
/// documentation says, inside the call that causes them). Override what you need.
class RelayListener {
public:
    virtual ~RelayListener() = default;

    virtual void onConnected() {}
    virtual void onConnectedToMaster() {}
    virtual void onFailedToConnect(const DisconnectCause&) {}
    /// A broken link: followed by onLeftRoom (when in a room) and onDisconnected.
    virtual void onConnectionFailed(const DisconnectCause&) {}
    virtual void onDisconnected(const DisconnectCause&) {}

    virtual void onJoinedLobby() {}
    virtual void onRoomListUpdated() {}

    virtual void onCreatedRoom() {}
    virtual void onCreateRoomFailed(std::int32_t /*code*/, const std::string& /*message*/) {}
    virtual void onJoinedRoom() {}
    virtual void onJoinRoomFailed(std::int32_t /*code*/, const std::string& /*message*/) {}
    virtual void onJoinRandomFailed(std::int32_t /*code*/, const std::string& /*message*/) {}
    virtual void onLeftRoom() {}

    virtual void onPlayerEntered(const RelayPlayer&) {}
    /// The player is already out of the list, and the new master in place.
    virtual void onPlayerLeft(const RelayPlayer&) {}
    virtual void onMasterClientSwitched(const RelayPlayer&) {}
    virtual void onRoomPropertiesChanged(const Properties& /*changed*/) {}
    virtual void onPlayerPropertiesChanged(const RelayPlayer&, const Properties& /*changed*/) {}
};

/// One networked view's handlers, registered by the layer that binds game objects to view ids.
class RelayView {
public:
    virtual ~RelayView() = default;
    /// Runs remote call `method`; false when the view has no such handler or the arguments do not fit it.
    virtual bool onRpc(const std::string& method, const ValueList& arguments, const RpcInfo& info) = 0;
    /// On the controlling peer, 15 times a second: the values to stream, or false to send nothing this time.
    virtual bool writeStream(ValueList& /*values*/) { return false; }
    /// On every other peer: the controller's values, in the order written.
    virtual void readStream(const ValueList& /*values*/, const StreamInfo& /*info*/) {}
};

/// Makes and unmakes the local copies of objects that other peers create.
class RelayObjectFactory {
public:
    virtual ~RelayObjectFactory() = default;
    virtual void onObjectCreated(const NetworkObject& object) = 0;
    virtual void onObjectDestroyed(std::int32_t viewId) = 0;
};

}  // namespace platform::relay
