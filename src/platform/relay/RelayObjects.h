#pragma once

#include "engine/core/Math.h"
#include "platform/relay/RelayListener.h"
#include "platform/relay/RelayTypes.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace platform::relay {

class RelayClient;

/// Makes the local copies of networked objects from their templates, every peer alike: the view gets its id, owner
/// and spawn data before anything wakes, and the instantiation step runs after the wake and before the first frame.
/// Without a relay client (or outside a room) it makes plain local objects with the same data, so that a scene
/// played alone behaves as a match does offline.
class RelayObjects final : public RelayObjectFactory {
public:
    RelayObjects(engine::World& world, RelayClient* client);
    ~RelayObjects() override;
    RelayObjects(const RelayObjects&) = delete;
    RelayObjects& operator=(const RelayObjects&) = delete;

    /// The factory of the running game, or none.
    static RelayObjects* Current();

    /// Creates a networked object of this peer (a room object on the master) and its local copy; none when the
    /// relay makes none or the template is missing.
    engine::GameObject* Instantiate(const std::string& path, engine::vec3 position, engine::quat rotation, std::int32_t group,
                                    ValueList data, bool roomObject = false);
    /// Makes the local copy of an object that the relay knows; none when its template is missing.
    engine::GameObject* MakeCopy(const NetworkObject& object);
    /// Destroys an object that this peer controls, here and on every peer.
    bool Destroy(std::int32_t viewId);
    /// Whether a template is at `path`, loading it into the cache when it is not there yet.
    static bool CacheTemplate(const std::string& path);

    void onObjectCreated(const NetworkObject& object) override;
    void onObjectDestroyed(std::int32_t viewId) override;

private:
    engine::World& _world;
    RelayClient* _client;
    std::int32_t _nextLocalView = 1'000'000'000;  ///< ids of objects made with no relay
};

}  // namespace platform::relay
