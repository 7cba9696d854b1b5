// Two peers in two processes over the real relay server: the host's tank is already in the room when the guest
// joins, so the guest's copy asks for its weapons; then the host fires and the guest plays the shot and sees the
// host's shell, and the host's tank moves and the guest's copy follows it; then the host's tank fires each special
// shell of its abilities and the guest sees each one fly.

#include "combat/abilities/AbilityController.h"
#include "combat/abilities/BaseActiveAbility.h"
#include "combat/abilities/WeaponActiveAbility.h"
#include "combat/weapons/BaseBulletMotor.h"
#include "combat/weapons/BaseWeaponController.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "platform/relay/RelayClient.h"
#include "platform/relay/RelayNetworkView.h"
#include "platform/relay/RelayObjects.h"
#include "server/ServerProcess.h"

#include "../GuestProcess.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace combat {
namespace {

using platform::relay::RelayClient;

constexpr const char* kRoom = "weapons";
constexpr const char* kStep = "step";

/// One peer's battle: the shipped templates on flat ground, its objects made through its relay client.
class Battle {
public:
    explicit Battle(RelayClient& relay) : assets(TREADLINE_SOURCE_DIR "/assets"), objects(world, &relay), _relay(relay) {
        engine::World::setCurrent(&world);
        engine::Assets::setCurrent(&assets);
        platform::relay::RelayNetworkView::SetClient(&relay);
        engine::GameObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -1, 0});
        ground.addComponent<engine::BoxCollider>().setSize({400, 2, 400});
    }
    ~Battle() {
        world.destroyAll();
        platform::relay::RelayNetworkView::SetClient(nullptr);
        engine::Assets::setCurrent(nullptr);
        engine::World::setCurrent(nullptr);
    }
    /// Polls the relay and steps the world until `done` holds; false after `seconds`.
    bool Until(const std::function<bool()>& done, double seconds = 15) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            _relay.poll();
            world.frame(1.0 / 30, false);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    BaseWeaponController* Tank() const {
        for (engine::GameObject* root : world.roots())
            if (auto* weapons = root->getComponent<BaseWeaponController>()) return weapons;
        return nullptr;
    }
    bool ShellFlies() const { return !world.findObjectsOfType<BaseBulletMotor>().empty(); }
    std::int32_t StepOfOther() const {
        for (const auto* player : _relay.players())
            if (!player->isLocal)
                if (auto it = player->properties.find(kStep); it != player->properties.end())
                    if (const auto* step = it->second.get<std::int32_t>()) return *step;
        return 0;
    }

    engine::World world;
    engine::Assets assets;
    platform::relay::RelayObjects objects;

private:
    RelayClient& _relay;
};

/// The guest's half, in the child process: what it saw, as a line for the parent.
std::string RunGuest(const testing_support::ServerProcess& server) {
    RelayClient relay;
    Battle battle(relay);
    relay.connect({"127.0.0.1", server.port(), "1.0", server.ticket("guest"), 10'000});
    if (!battle.Until([&] { return relay.isConnected(); })) return "no link";
    if (!battle.Until([&] { return relay.room() || (relay.joinRoom(kRoom), false); })) return "no room";
    BaseWeaponController* tank = nullptr;
    if (!battle.Until([&] { return (tank = battle.Tank()) && tank->WeaponLoadComplete(); })) return "no weapons on the copy";
    const BaseWeaponMotor& motor = *tank->WeaponSlots().front().baseWeaponMotor;
    const std::string loaded = motor.gameObject().name();
    const bool mine = tank->isMine();
    relay.setPlayerProperties({{kStep, 1}});
    if (!battle.Until([&] { return motor.Capacity() == motor.maxCapacity - 1; })) return "the shot never came";
    if (!battle.Until([&] { return battle.ShellFlies(); })) return "no shell";
    const std::size_t shells = battle.world.findObjectsOfType<BaseBulletMotor>().size();
    const bool followed = battle.Until([&] { return tank->transform().position().x > 9; });
    return fmt::format("loaded {} mine {} shells {} followed {}", loaded, mine, shells, followed);
}

/// The abilities that fire a special shell, each with the shell template its shipped settings name.
const std::vector<std::string>& ShellAbilities() {
    static const std::vector<std::string> codes{"ThroughShot", "SmokeBullet", "AreaBullet",     "AutoAimBullet",
                                                "Artillery",   "StunShot",    "IncendiaryShot", "Napalm"};
    return codes;
}

std::string ShellOf(engine::Assets& assets, const std::string& code) {
    const auto settings = std::dynamic_pointer_cast<SpecialShellSettings>(AbilityController::LoadSettings(assets, code));
    return settings ? settings->specialBullet.bulletPrefab : std::string();
}

/// The guest's half of the shell test: each shell it saw fly, in the order the host fired them.
std::string WatchShells(const testing_support::ServerProcess& server) {
    RelayClient relay;
    Battle battle(relay);
    relay.connect({"127.0.0.1", server.port(), "1.0", server.ticket("guest"), 10'000});
    if (!battle.Until([&] { return relay.isConnected(); })) return "no link";
    if (!battle.Until([&] { return relay.room() || (relay.joinRoom(kRoom), false); })) return "no room";
    if (!battle.Until([&] { return battle.Tank() && battle.Tank()->WeaponLoadComplete(); })) return "no weapons on the copy";
    relay.setPlayerProperties({{kStep, 1}});
    std::string seen;
    for (std::size_t i = 0; i < ShellAbilities().size(); ++i) {
        const std::string shell = ShellOf(battle.assets, ShellAbilities()[i]);
        const bool flew = battle.Until(
            [&] {
                for (const BaseBulletMotor* motor : battle.world.findObjectsOfType<BaseBulletMotor>())
                    if (motor->gameObject().name() == shell) return true;
                return false;
            },
            30);
        seen += fmt::format("{}{} {}", i ? ", " : "", shell, flew ? "flew" : "never came");
        // The host holds its game time until each shell has been seen here.
        relay.setPlayerProperties({{kStep, static_cast<std::int32_t>(i) + 2}});
    }
    return seen;
}

TEST(OnlineWeapons, TheOtherPeerSeesEverySpecialShellOfTheOwnersAbilitiesFly) {
    testing_support::ServerProcess server;
    combat_tests::GuestProcess guest([&] { return WatchShells(server); });
    RelayClient relay;
    Battle battle(relay);
    ASSERT_TRUE(relay.connect({"127.0.0.1", server.port(), "1.0", server.ticket("host"), 10'000}));
    ASSERT_TRUE(battle.Until([&] { return relay.isConnected(); }));
    platform::relay::RoomOptions options;
    options.name = kRoom;
    ASSERT_TRUE(relay.createRoom(options));
    ASSERT_TRUE(battle.Until([&] { return relay.room() != nullptr; }));
    const protocol::ValueList spawn{1, 0, 0, nullptr, protocol::Vector3{0, 0.05f, 0}, relay.localPlayer().actor};
    ASSERT_TRUE(
        battle.objects.Instantiate("Tanks/HornetTank/PlayerHornetTank", {0, 0.05f, 0}, engine::quat(1, 0, 0, 0), 0, spawn));
    BaseWeaponController* tank = nullptr;
    ASSERT_TRUE(battle.Until([&] { return (tank = battle.Tank()) && tank->CanControl(); }));
    ASSERT_TRUE(battle.Until([&] { return battle.StepOfOther() >= 1; }, 30)) << "the guest loaded its copy's weapons";

    std::string expected;
    for (std::size_t i = 0; i < ShellAbilities().size(); ++i) {
        const std::string& code = ShellAbilities()[i];
        const auto settings = AbilityController::LoadSettings(battle.assets, code);
        ASSERT_TRUE(settings) << code;
        expected += fmt::format("{}{} flew", i ? ", " : "", ShellOf(battle.assets, code));
        BaseActiveAbility& ability =
            AbilityController::AddAbility(tank->gameObject().createChild("Ability" + code), settings->abilityType);
        ability.InitSettings(settings);
        // A shell that waits for the gun's reload fires once the gun is ready.
        ASSERT_TRUE(battle.Until([&] { return ability.ActivateAbility(); }, 30)) << code;
        // Only the relay is served until the guest has seen the shell, or has finished and is writing its report.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (battle.StepOfOther() < static_cast<std::int32_t>(i) + 2 && std::chrono::steady_clock::now() < until) {
            relay.poll();
            if (guest.reporting()) break;
        }
    }

    const std::string line = guest.report(60, [&] { relay.poll(); });
    EXPECT_EQ(line, expected + "\n");
}

TEST(OnlineWeapons, ALateCopyAsksForItsWeaponsAndPlaysTheOwnersShots) {
    testing_support::ServerProcess server;
    RelayClient relay;
    Battle battle(relay);
    ASSERT_TRUE(relay.connect({"127.0.0.1", server.port(), "1.0", server.ticket("host"), 10'000}));
    ASSERT_TRUE(battle.Until([&] { return relay.isConnected(); }));
    platform::relay::RoomOptions options;
    options.name = kRoom;
    ASSERT_TRUE(relay.createRoom(options));
    ASSERT_TRUE(battle.Until([&] { return relay.room() != nullptr; }));
    const protocol::ValueList spawn{1, 0, 0, nullptr, protocol::Vector3{0, 0.05f, 0}, relay.localPlayer().actor};
    ASSERT_TRUE(
        battle.objects.Instantiate("Tanks/HornetTank/PlayerHornetTank", {0, 0.05f, 0}, engine::quat(1, 0, 0, 0), 0, spawn));
    BaseWeaponController* tank = nullptr;
    ASSERT_TRUE(battle.Until([&] { return (tank = battle.Tank()) && tank->CanControl(); }));

    combat_tests::GuestProcess guest([&] { return RunGuest(server); });
    ASSERT_TRUE(battle.Until([&] { return battle.StepOfOther() >= 1; }, 30)) << "the guest loaded its copy's weapons";
    tank->Fire(WeaponActivationTypes::Primary);
    EXPECT_TRUE(battle.ShellFlies()) << "the owner's shell exists before the others play the shot";
    tank->transform().setPosition({10, 0.05f, 0});

    const std::string line = guest.report(60, [&] { battle.Until([] { return true; }); });
    EXPECT_EQ(line, "loaded HornetTankGun mine false shells 1 followed true\n")
        << "the copy loads the owner's gun, plays its shot without a shell of its own, sees the owner's, and follows the "
           "tank where its owner moves it";
}

}  // namespace
}  // namespace combat
