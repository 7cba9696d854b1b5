#pragma once

#include "engine/core/Component.h"
#include "platform/relay/RelayListener.h"
#include "platform/relay/RelayTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::relay {

class RelayClient;

/// A component whose state travels in its object's stream, as the transform of a tank does.
class IRelayObserved {
public:
    virtual ~IRelayObserved() = default;
    /// On the controlling peer: appends this component's values.
    virtual void writeStream(ValueList& values) = 0;
    /// On the others: reads the values from `at` on, in the order written, and moves `at` past them.
    virtual void readStream(const ValueList& values, std::size_t& at, const StreamInfo& info) = 0;
};

/// Binds a game object to a view id of the relay: a networked object (made through RelayObjects) or a scene
/// object with a fixed id (1..999) written in its template. Its components register the remote calls that they
/// answer and the values that they stream; the view is found from any object below it.
///
/// Without a relay client bound (a scene played with no match around it), the local game decides for every view,
/// and calls to all or to the master run here at once.
class RelayNetworkView final : public engine::Component, public RelayView {
public:
    TL_OWN_FRAME_STEPS(RelayNetworkView)

    using RpcHandler = std::function<void(const ValueList& arguments, const RpcInfo& info)>;
    /// Ids from here up belong to this peer alone: objects placed by hand or made with no relay.
    static constexpr std::int32_t kFirstLocalId = 1'000'000'000;

    void describe(engine::Fields& fields) override { fields.add("viewId", _viewId); }

    /// The relay client of the game; none outside a match. Not owned.
    static void SetClient(RelayClient* client);
    static RelayClient* Client();
    /// The view with that id, or none.
    static RelayNetworkView* Find(std::int32_t viewId);
    /// The view of `object` or of its nearest parent that has one.
    static RelayNetworkView* Of(const engine::GameObject& object);

    /// Gives a networked object its identity before it wakes.
    void Setup(const NetworkObject& object);

    std::int32_t viewId() const { return _viewId; }
    /// The owning player, 0 for room and scene objects.
    std::int32_t ownerActor() const { return _owner; }
    /// The spawn data, none for an object that the relay did not make.
    const ValueList* instantiationData() const { return _data ? &*_data : nullptr; }
    /// The spawn value at `index`, or none.
    const Value* data(std::size_t index) const;

    /// Whether this peer decides for the object: its own objects, and on the master the room's and the scene's.
    bool isMine() const;
    /// Whether the owner is the local player: false for room and scene objects.
    bool isOwnerLocalPlayer() const;
    /// Whether calls leave this peer.
    static bool Online();
    /// Whether the call came from the peer that controls the view: its owner, or the master for room and scene
    /// objects. Always true without a relay.
    bool fromController(const RpcInfo& info) const;
    /// Whether the call came from the master client; always true without a relay.
    static bool FromMaster(const RpcInfo& info);

    /// Answers remote call `method` while `host` lives.
    void addRpc(const std::string& method, engine::Component& host, RpcHandler handler);
    /// Sends remote call `method` to `target` through the relay; without a relay, only the local part runs.
    bool rpc(const std::string& method, RpcTarget target, const ValueList& arguments = {}, std::int32_t targetActor = 0);

    /// Streams `observed` while `host` lives, in the order added.
    void addObserved(IRelayObserved& observed, engine::Component& host);
    /// Runs once after the object woke and before its first frame; late listeners of an instantiated view run at once.
    void addInstantiateListener(engine::Component& host, std::function<void()> listener);
    /// Runs the instantiation step of every listener; RelayObjects calls it.
    void RaiseInstantiated();
    bool instantiated() const { return _instantiated; }

    bool onRpc(const std::string& method, const ValueList& arguments, const RpcInfo& info) override;
    bool writeStream(ValueList& values) override;
    void readStream(const ValueList& values, const StreamInfo& info) override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    struct Bound {
        engine::Ref<engine::Component> host;
        RpcHandler handler;
    };
    struct Observed {
        engine::Ref<engine::Component> host;
        IRelayObserved* observed = nullptr;
    };
    struct Listener {
        engine::Ref<engine::Component> host;
        std::function<void()> listener;
    };

    void Register();
    void Unregister();

    std::int32_t _viewId = 0;
    /// The client's last answer of isMine for the id beside it, good while the client's control version stays
    /// that beside it: bots and their guns ask several times a frame, and the relay's look-up read its maps. Beside
    /// the id, so that a question reads one line of the view.
    mutable std::int32_t _mineFor = 0;
    mutable std::uint64_t _mineIn = 0;
    mutable bool _mine = false;
    std::int32_t _owner = 0;
    std::optional<ValueList> _data;
    std::multimap<std::string, Bound> _rpcs;
    std::vector<Observed> _observed;
    std::vector<Listener> _instantiateListeners;
    bool _registered = false;
    bool _instantiated = false;
};

}  // namespace platform::relay
