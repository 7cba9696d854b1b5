#pragma once

#include "combat/damage/BaseDamageHandler.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/relay/RelayClient.h"
#include "platform/relay/RelayNetworkView.h"
#include "platform/relay/RelayObjects.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace combat::testing {

/// Counts the by-name death messages that reach its object.
class DeathCounter final : public engine::Component {
public:
    void onMessage(std::string_view message, const std::any&) override {
        if (message == "Die") ++deaths;
    }
    int deaths = 0;
};

/// A scratch asset folder with a damageable target: a body with a front zone of armour 0.5 and a bare side collider.
inline const char* kTargetTemplate = R"(name: Target
components:
  ObstacleDamageHandler: {startHitPoints: 1000, destroyDelay: 0.2}
children:
  - name: Front
    components:
      BoxCollider: {size: [1, 1, 1], center: [0, 0, 1]}
      BaseDamageZone: {armorMod: 0.5, damageZoneType: Front}
  - name: Side
    components:
      BoxCollider: {size: [1, 1, 1], center: [1, 0, 0]}
      BaseDamageZone: {armorMod: 1, damageZoneType: Side}
)";

/// A crate of the scene itself, with the fixed view id that every client's copy of the scene shares.
inline const char* kCrateTemplate = R"(name: Crate
layer: 10
components:
  RelayNetworkView: {viewId: 500}
  ObstacleDamageHandler: {startHitPoints: 100, destroyDelay: 0.1}
  BoxCollider: {size: [1, 1, 1]}
)";

/// One world that plays a match on the relay client of `relay` (offline unless a test connects it), with its objects
/// made through the relay from the scratch folder.
class DamageWorld {
public:
    explicit DamageWorld(platform::relay::RelayClient& relay) : folder(MakeFolder()), assets(folder), objects(world, &relay) {
        engine::World::setCurrent(&world);
        engine::Assets::setCurrent(&assets);
        platform::relay::RelayNetworkView::SetClient(&relay);
    }
    ~DamageWorld() {
        world.destroyAll();
        platform::relay::RelayNetworkView::SetClient(nullptr);
        engine::Assets::setCurrent(nullptr);
        engine::World::setCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }

    engine::GameObject* Spawn(const std::string& path = "Targets/Target") {
        return objects.Instantiate(path, engine::vec3(0), engine::quat(1, 0, 0, 0), 0, {});
    }
    /// The scene's own crate, made as a scene loads it, not through the relay.
    engine::GameObject& PlaceCrate() { return assets.load<engine::Template>("Targets/Crate")->instantiate(world); }
    void Run(int frames = 1, double step = 1.0 / 30) {
        for (int i = 0; i < frames; ++i) world.frame(step, false);
    }

    static std::filesystem::path MakeFolder() {
        static int count = 0;
        const auto path = std::filesystem::temp_directory_path() /
                          ("treadline-damage-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(path / "Targets");
        std::ofstream(path / "Targets" / "Target.yaml") << kTargetTemplate;
        std::ofstream(path / "Targets" / "Crate.yaml") << kCrateTemplate;
        return path;
    }

    std::filesystem::path folder;
    engine::World world;
    engine::Assets assets;
    platform::relay::RelayObjects objects;
};

}  // namespace combat::testing
