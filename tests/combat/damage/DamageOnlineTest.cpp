// Two peers in two processes over the real relay server: the master owns a target, the other peer hits and heals
// it, forges changes that must be dropped, and sees the owner's shield; both must end with the same hit points. A peer
// that comes later learns of a shield raised before it, and an owner asked before it has its hit points still answers.

#include "../GuestProcess.h"
#include "DamageWorld.h"

#include "combat/damage/BaseDamageZone.h"

#include "server/ServerProcess.h"

#include <chrono>
#include <functional>
#include <thread>

namespace combat {
namespace {

using platform::relay::RelayClient;
using platform::relay::RelayNetworkView;
using testing::DamageWorld;

constexpr const char* kRoom = "damage";
constexpr const char* kStep = "step";

/// Polls the relay and steps the world until `done` holds; false after `seconds`.
bool Until(RelayClient& relay, DamageWorld& scene, const std::function<bool()>& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        relay.poll();
        scene.Run();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

BaseDamageHandler* TargetIn(DamageWorld& scene) {
    for (engine::GameObject* root : scene.world.roots())
        if (auto* handler = root->getComponent<BaseDamageHandler>()) return handler;
    return nullptr;
}

std::int32_t StepOf(const RelayClient& relay) {
    for (const auto* player : relay.players())
        if (!player->isLocal)
            if (auto it = player->properties.find(kStep); it != player->properties.end())
                if (const auto* step = it->second.get<std::int32_t>()) return *step;
    return 0;
}

DamageParams Hit(int damage, float damageMod = 1, int bonus = 0) {
    DamageParams params;
    params.damage = damage;
    params.damageMod = damageMod;
    params.damageBonus = bonus;
    return params;
}

/// Connects `relay` as the guest and joins the test's room once the master has made it: what failed, or nothing.
std::string JoinAsGuest(RelayClient& relay, DamageWorld& scene, const testing_support::ServerProcess& server) {
    relay.connect({"127.0.0.1", server.port(), "1.0", server.ticket("guest"), 10'000});
    if (!Until(relay, scene, [&] { return relay.isConnected(); })) return "no link";
    if (!Until(relay, scene, [&] { return relay.room() || (relay.joinRoom(kRoom), false); })) return "no room";
    return {};
}

/// The guest's copy of the master's target once it stands at full hit points; null if it never does.
BaseDamageHandler* FullTargetIn(RelayClient& relay, DamageWorld& scene) {
    BaseDamageHandler* target = nullptr;
    return Until(relay, scene, [&] { return (target = TargetIn(scene)) && target->HitPoints() == 1000; }) ? target : nullptr;
}

/// Connects `relay` as the host and makes the test's room, of which it is then the master.
::testing::AssertionResult MakeRoom(RelayClient& relay, DamageWorld& scene, const testing_support::ServerProcess& server) {
    if (!relay.connect({"127.0.0.1", server.port(), "1.0", server.ticket("host"), 10'000}) ||
        !Until(relay, scene, [&] { return relay.isConnected(); }))
        return ::testing::AssertionFailure() << "no link";
    platform::relay::RoomOptions options;
    options.name = kRoom;
    if (!relay.createRoom(options) || !Until(relay, scene, [&] { return relay.room() != nullptr; }))
        return ::testing::AssertionFailure() << "no room";
    return ::testing::AssertionSuccess();
}

/// The guest's half, in the child process: what it saw, as a line for the parent.
std::string RunGuest(const testing_support::ServerProcess& server) {
    RelayClient relay;
    DamageWorld scene(relay);
    if (std::string failed = JoinAsGuest(relay, scene, server); !failed.empty()) return failed;
    BaseDamageHandler* target = FullTargetIn(relay, scene);
    if (!target) return "no target, or not at full hit points";

    // A hit through the front zone: predicted here at once, decided by the master.
    target->gameObject().find("Front")->getComponent<BaseDamageZone>()->Damage(Hit(100, 1.5f, 10));
    const std::int32_t predicted = target->HitPoints();
    relay.setPlayerProperties({{kStep, 1}});
    // A heal is not predicted; the master's broadcast brings it.
    target->Heal(Hit(50));
    const std::int32_t beforeHealArrives = target->HitPoints();
    if (!Until(relay, scene, [&] { return target->HitPoints() == 970; })) return "the heal never came";
    // Forged changes from a peer that is neither master nor owner: hit points and armour.
    relay.rpc(target->ViewId(), "ApplyHelathRPC", platform::relay::RpcTarget::All, {1, 0, -969});
    relay.rpc(target->ViewId(), "SetArmorModRPC", platform::relay::RpcTarget::All, {0.01f});
    relay.setPlayerProperties({{kStep, 2}});
    // The owner raises a shield of armour 2 and hits the target itself.
    if (!Until(relay, scene, [&] { return target->HitPoints() == 870 && target->armorMod == 0.5f; }))
        return "the master's shield and hit never came";
    // A hit through the side zone (armour 1) now takes half.
    target->gameObject().find("Side")->getComponent<BaseDamageZone>()->Damage(Hit(100));
    const std::int32_t shielded = target->HitPoints();
    relay.setPlayerProperties({{kStep, 3}});
    if (!Until(relay, scene, [&] { return StepOf(relay) >= 4; })) return "the master never confirmed";
    return fmt::format("predicted {} before-heal {} shielded {} final {}", predicted, beforeHealArrives, shielded,
                       target->HitPoints());
}

/// The guest's half of the crate test: it breaks the scene's crate and tells whether its own copy went.
std::string BreakCrate(const testing_support::ServerProcess& server) {
    RelayClient relay;
    DamageWorld scene(relay);
    if (std::string failed = JoinAsGuest(relay, scene, server); !failed.empty()) return failed;
    engine::Ref<engine::GameObject> crate(&scene.PlaceCrate());
    auto* handler = crate->getComponent<BaseDamageHandler>();
    if (!Until(relay, scene, [&] { return handler->HitPoints() == 100; })) return "the owner never told the crate's hit points";
    handler->Damage(Hit(100));
    if (!Until(relay, scene, [&] { return !crate; })) return "the crate stayed";
    return "gone";
}

/// The guest's half of the shield test: it comes after the master shielded its target, hits the target, and tells
/// what its own copy shows then.
std::string HitShieldedTarget(const testing_support::ServerProcess& server) {
    RelayClient relay;
    DamageWorld scene(relay);
    if (std::string failed = JoinAsGuest(relay, scene, server); !failed.empty()) return failed;
    BaseDamageHandler* target = FullTargetIn(relay, scene);
    if (!target) return "no target, or not at full hit points";
    const bool shielded = Until(relay, scene, [&] { return target->IsInvulNerability(); }, 3);
    target->gameObject().find("Side")->getComponent<BaseDamageZone>()->Damage(Hit(100));
    // Time for a broadcast from the master, if one were to come.
    Until(relay, scene, [] { return false; }, 0.5);
    return fmt::format("shielded {} hit points {}", shielded, target->HitPoints());
}

/// The guest's half of the early-request test: it makes a target of its own and, before the target has its hit
/// points, takes the master's request for them; then it lets the target start.
std::string OwnTargetAskedEarly(const testing_support::ServerProcess& server) {
    RelayClient relay;
    DamageWorld scene(relay);
    if (std::string failed = JoinAsGuest(relay, scene, server); !failed.empty()) return failed;
    engine::GameObject* made = scene.Spawn();
    if (!made) return "no target";
    // Only the relay runs for a second: the target's set-up waits for the world's next frame.
    for (int i = 0; i < 200; ++i) {
        relay.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto* own = made->getComponent<BaseDamageHandler>();
    if (!Until(relay, scene, [&] { return StepOf(relay) >= 1; })) return "the master never confirmed";
    return fmt::format("own {}", own->HitPoints());
}

/// Runs `guest` in a child process against `server` while `host` runs here; returns the guest's line.
std::string WithGuest(const testing_support::ServerProcess& server,
                      const std::function<std::string(const testing_support::ServerProcess&)>& guest,
                      const std::function<void()>& host) {
    combat_tests::GuestProcess child([&] { return guest(server); });
    host();
    return child.report();
}

TEST(OnlineDamage, ADestroyedSceneObstacleGoesOnEveryPeer) {
    testing_support::ServerProcess server;
    const std::string line = WithGuest(server, BreakCrate, [&] {
        RelayClient relay;
        DamageWorld scene(relay);
        ASSERT_TRUE(MakeRoom(relay, scene, server));
        engine::Ref<engine::GameObject> crate(&scene.PlaceCrate());
        ASSERT_TRUE(Until(relay, scene, [&] { return !crate; }, 20)) << "the guest's hit broke the master's crate";
        // Keep serving the guest until it saw its own copy go.
        Until(relay, scene, [] { return false; }, 1);
    });
    EXPECT_EQ(line, "gone\n") << "the crate went on the guest too";
}

TEST(OnlineDamage, APeerThatComesLaterKnowsOfAShieldRaisedBeforeIt) {
    testing_support::ServerProcess server;
    RelayClient relay;
    DamageWorld scene(relay);
    ASSERT_TRUE(MakeRoom(relay, scene, server));
    ASSERT_NE(scene.Spawn(), nullptr);
    BaseDamageHandler* target = nullptr;
    ASSERT_TRUE(Until(relay, scene, [&] { return (target = TargetIn(scene)) && target->HitPoints() == 1000; }));
    const auto now = static_cast<float>(relay.time());
    target->SetInvulnerabilty(now, now + 3600);
    ASSERT_TRUE(target->IsInvulNerability());
    Until(relay, scene, [] { return false; }, 0.2);

    // Only now does the guest start, so that the shield's call went out before it was in the room.
    combat_tests::GuestProcess guest([&] { return HitShieldedTarget(server); });
    const std::string line = guest.report(60, [&] {
        relay.poll();
        scene.Run();
    });
    EXPECT_EQ(line, "shielded true hit points 1000\n")
        << "the newcomer's copy is shielded as the master's is, and its own hit does not lower it for good";
    EXPECT_EQ(target->HitPoints(), 1000);
}

TEST(OnlineDamage, AnOwnerAskedBeforeItHasItsHitPointsAnswersOnceItHasThem) {
    testing_support::ServerProcess server;
    RelayClient relay;
    DamageWorld scene(relay);
    ASSERT_TRUE(MakeRoom(relay, scene, server));
    combat_tests::GuestProcess guest([&] { return OwnTargetAskedEarly(server); });
    BaseDamageHandler* copy = nullptr;
    const bool full = Until(relay, scene, [&] { return (copy = TargetIn(scene)) && copy->HitPoints() == 1000; }, 15);
    relay.setPlayerProperties({{kStep, 1}});
    const std::string line = guest.report(30, [&] {
        relay.poll();
        scene.Run();
    });
    EXPECT_EQ(line, "own 1000\n");
    EXPECT_TRUE(full) << "the master's copy of the guest's target gets the owner's hit points: "
                      << (copy ? copy->HitPoints() : -1);
}

TEST(OnlineDamage, TwoPeersShowTheSameHitPointsDecidedByTheMaster) {
    testing_support::ServerProcess server;
    combat_tests::GuestProcess guest([&] { return RunGuest(server); });

    RelayClient relay;
    DamageWorld scene(relay);
    ASSERT_TRUE(MakeRoom(relay, scene, server));
    ASSERT_TRUE(relay.isMasterClient());
    ASSERT_NE(scene.Spawn(), nullptr);
    BaseDamageHandler* target = nullptr;
    ASSERT_TRUE(Until(relay, scene, [&] { return (target = TargetIn(scene)) && target->HitPoints() == 1000; }));

    ASSERT_TRUE(Until(
        relay, scene, [&] { return StepOf(relay) >= 1 && target->HitPoints() == 970; }, 20))
        << "the guest's hit and heal reached the master: " << target->HitPoints();
    ASSERT_TRUE(Until(relay, scene, [&] { return StepOf(relay) >= 2; }));
    EXPECT_EQ(target->HitPoints(), 970) << "a forged change of hit points from a guest is ignored";
    EXPECT_EQ(target->armorMod, 1) << "so is a forged change of armour";
    target->SetArmorMod(0.5f);
    target->Damage(Hit(100));
    EXPECT_EQ(target->HitPoints(), 870) << "a request that bypasses the zones is not shielded";
    ASSERT_TRUE(Until(relay, scene, [&] { return StepOf(relay) >= 3 && target->HitPoints() == 820; }))
        << "the guest's shielded hit reached the master: " << target->HitPoints();
    relay.setPlayerProperties({{kStep, 4}});

    const std::string line = guest.report(60, [&] {
        relay.poll();
        scene.Run();
    });
    EXPECT_EQ(line, "predicted 920 before-heal 920 shielded 820 final 820\n")
        << "the guest predicts its own hits, waits for the heal, sees the shield, and ends where the master does";
    EXPECT_EQ(target->HitPoints(), 820);
}

}  // namespace
}  // namespace combat
