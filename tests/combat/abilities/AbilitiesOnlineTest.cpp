// Two peers in two processes over the real relay server: the master's tank uses the abilities whose work the other
// peer must see (hiding, the shield, the repair, the hold of the repair and the siege, the turret, the effects of the
// boost and the x-ray), and the guest watches each of them start and end on its own copy.

#include "../GuestProcess.h"
#include "../damage/DamageWorld.h"

#include "combat/abilities/AutoTurretActiveAbility.h"
#include "combat/abilities/ForsageActiveAbility.h"
#include "combat/abilities/HideActiveAbility.h"
#include "combat/abilities/RepairActiveAbility.h"
#include "combat/abilities/ShieldActiveAbility.h"
#include "combat/abilities/StationaryModeActiveAbility.h"
#include "combat/abilities/XrayActiveAbility.h"
#include "combat/aim/BaseTankAnimation.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"

#include "server/ServerProcess.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace combat {
namespace {

using platform::relay::RelayClient;
using testing::DamageWorld;

constexpr const char* kRoom = "abilities";
constexpr const char* kStep = "step";

/// A tank with what the abilities act on, and the turret that one of them places.
void WriteTemplates(const DamageWorld& scene) {
    std::ofstream(scene.folder / "Targets" / "Tank.yaml") << "name: Tank\n"
                                                             "components:\n"
                                                             "  PathTankController: {}\n"
                                                             "  BotTankDamageHandler: {startHitPoints: 1000}\n"
                                                             "  BaseTankAnimation: {}\n";
    std::filesystem::create_directories(scene.folder / "Modules" / "Turret");
    std::ofstream(scene.folder / "Modules" / "Turret" / "Turret.yaml") << "name: Turret\n";
    // The battle's effects manager, with a plain effect for every kind but the boost's and the x-ray's.
    std::filesystem::create_directories(scene.folder / "FX");
    std::ofstream(scene.folder / "FX" / "Plain.yaml") << "name: Plain\n";
    std::ofstream(scene.folder / "FX" / "Boost.yaml") << "name: Boost\n";
    std::ofstream(scene.folder / "FX" / "Xray.yaml") << "name: Xray\n";
    std::ofstream effects(scene.folder / "Targets" / "Effects.yaml");
    effects << "name: Effects\ncomponents:\n  RelayNetworkView: {viewId: 600}\n  ManagerFX:\n    effectList:\n";
    for (int kind = 0; kind < kEffectTypeCount; ++kind)
        effects << "      - FX/"
                << (kind == static_cast<int>(EffectTypes::Forsage) ? "Boost"
                    : kind == static_cast<int>(EffectTypes::XRay)  ? "Xray"
                                                                   : "Plain")
                << "\n";
}

/// The scene's effects manager, placed as a scene loads it, the same on every peer.
void PlaceEffects(DamageWorld& scene) { scene.assets.load<engine::Template>("Targets/Effects")->instantiate(scene.world); }

/// Polls the relay and steps the world until `done` holds; false after `seconds` of real time.
bool Until(RelayClient& relay, DamageWorld& scene, const std::function<bool()>& done, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        relay.poll();
        scene.Run();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

engine::GameObject* RootNamed(DamageWorld& scene, std::string_view name) {
    for (engine::GameObject* root : scene.world.roots())
        if (root->name() == name) return root;
    return nullptr;
}

std::int32_t StepOf(const RelayClient& relay) {
    for (const auto* player : relay.players())
        if (!player->isLocal)
            if (auto it = player->properties.find(kStep); it != player->properties.end())
                if (const auto* step = it->second.get<std::int32_t>()) return *step;
    return 0;
}

/// What the guest's copy of the tank shows now.
struct Seen {
    bool boost = false, xray = false;
    int hidden = 0;
    float armour = 1;
    bool held = false;
    bool turret = false;
    std::int32_t hitPoints = 0;
};

/// Whether an effect of that name is shown: an instance out of its pool and active.
bool Shown(DamageWorld& scene, std::string_view name) {
    const engine::GameObject* shown = RootNamed(scene, name);
    return shown && shown->activeInHierarchy();
}

Seen Look(DamageWorld& scene, engine::GameObject& tank) {
    return {Shown(scene, "Boost"),
            Shown(scene, "Xray"),
            tank.getComponent<BaseTankAnimation>()->HideCount(),
            tank.getComponent<TankDamageHandler>()->armorMod,
            tank.getComponent<PathTankController>()->BlockController() > 0,
            RootNamed(scene, "Turret") != nullptr,
            tank.getComponent<TankDamageHandler>()->HitPoints()};
}

std::string Describe(const Seen& seen) {
    return fmt::format("boost {} x-ray {} hidden {} armour {} held {} turret {} hit points {}", seen.boost, seen.xray,
                       seen.hidden, seen.armour, seen.held, seen.turret, seen.hitPoints);
}

/// The guest's half, in the child process: what it saw while the abilities ran and after they ended.
std::string RunGuest(const testing_support::ServerProcess& server) {
    RelayClient relay;
    DamageWorld scene(relay);
    WriteTemplates(scene);
    PlaceEffects(scene);
    relay.connect({"127.0.0.1", server.port(), "1.0", server.ticket("guest"), 10'000});
    if (!Until(relay, scene, [&] { return relay.isConnected(); })) return "no link";
    if (!Until(relay, scene, [&] { return relay.room() || (relay.joinRoom(kRoom), false); })) return "no room";
    engine::Ref<engine::GameObject> tank;
    if (!Until(relay, scene, [&] {
            tank = RootNamed(scene, "Tank");
            return tank && tank->getComponent<TankDamageHandler>()->HitPoints() == 700;
        }))
        return "no damaged tank";
    relay.setPlayerProperties({{kStep, 1}});
    std::string started = "nothing";
    if (Until(relay, scene, [&] {
            const Seen seen = Look(scene, *tank);
            return seen.boost && seen.xray && seen.hidden == 1 && seen.armour == 0.5f && seen.held && seen.turret &&
                   seen.hitPoints > 700;
        }))
        started = "all";
    else
        started = Describe(Look(scene, *tank));
    // The owner holds its game time until this peer has seen them all start, however slow the machine.
    relay.setPlayerProperties({{kStep, 2}});
    const bool ended = Until(relay, scene, [&] {
        const Seen seen = Look(scene, *tank);
        return !seen.boost && !seen.xray && seen.hidden == 0 && seen.armour == 1 && !seen.held && !seen.turret &&
               seen.hitPoints == 1000;
    });
    return fmt::format("started {}; ended {}", started, ended ? "all" : Describe(Look(scene, *tank)));
}

template <class Kind, class Settings = ActiveAbilitySettings>
Kind& AddAbility(engine::GameObject& tank, float duration, const std::function<void(Settings&)>& tune = {}) {
    auto settings = std::make_shared<Settings>();
    settings->durationTime = duration;
    settings->reloadTime = 30;
    if (tune) tune(*settings);
    auto& ability = tank.createChild("Ability").addComponent<Kind>();
    ability.InitSettings(settings);
    return ability;
}

TEST(OnlineAbilities, TheOtherPeerSeesEachAbilityOfTheOwnersTankStartAndEnd) {
    testing_support::ServerProcess server;
    combat_tests::GuestProcess guest([&] { return RunGuest(server); });

    RelayClient relay;
    DamageWorld scene(relay);
    WriteTemplates(scene);
    PlaceEffects(scene);
    ASSERT_TRUE(relay.connect({"127.0.0.1", server.port(), "1.0", server.ticket("host"), 10'000}));
    ASSERT_TRUE(Until(relay, scene, [&] { return relay.isConnected(); }));
    platform::relay::RoomOptions options;
    options.name = kRoom;
    ASSERT_TRUE(relay.createRoom(options));
    ASSERT_TRUE(Until(relay, scene, [&] { return relay.room() != nullptr; }));
    engine::GameObject* tank = scene.Spawn("Targets/Tank");
    ASSERT_NE(tank, nullptr);
    auto* handler = tank->getComponent<TankDamageHandler>();
    ASSERT_TRUE(Until(relay, scene, [&] { return handler->HitPoints() == 1000; }));
    handler->SetInvulnerabilty(0, 0);  // no spawn protection here
    DamageParams hit;
    hit.damage = 300;
    handler->Damage(hit);
    ASSERT_EQ(handler->HitPoints(), 700);
    ASSERT_TRUE(Until(relay, scene, [&] { return StepOf(relay) >= 1; })) << "the guest saw the damaged tank";

    constexpr float kSeconds = 8;
    std::vector<BaseActiveAbility*> abilities{
        &AddAbility<ForsageActiveAbility, ForsageActiveSettings>(
            *tank, kSeconds, [](ForsageActiveSettings& s) { s.effectType = EffectTypes::Forsage; }),
        &AddAbility<XrayActiveAbility, XrayActiveSettings>(*tank, kSeconds,
                                                           [](XrayActiveSettings& s) { s.effectType = EffectTypes::XRay; }),
        &AddAbility<HideActiveAbility>(*tank, kSeconds),
        &AddAbility<ShieldActiveAbility, ShieldActiveSettings>(*tank, kSeconds),
        &AddAbility<StationaryModeActiveAbility, StationaryModeActiveSettings>(*tank, kSeconds),
        &AddAbility<RepairActiveAbility, RepairActiveSettings>(*tank, kSeconds,
                                                               [](RepairActiveSettings& s) { s.hpPerSecond = 100; }),
        &AddAbility<AutoTurretActiveAbility, AutoTurretActiveSettings>(
            *tank, kSeconds, [](AutoTurretActiveSettings& s) { s.turretPrefab = "Turret"; }),
    };
    for (BaseActiveAbility* ability : abilities) EXPECT_TRUE(ability->ActivateAbility()) << ability->typeName();
    // Game time stands here until the guest has seen them all start: only the relay is served meanwhile.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         StepOf(relay) < 2 && std::chrono::steady_clock::now() < until;) {
        relay.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    const std::string line = guest.report(90, [&] {
        relay.poll();
        scene.Run();
    });
    EXPECT_EQ(line, "started all; ended all\n")
        << "boosting, x-raying, hidden, shielded, held, repairing and beside its turret on the guest too, and all of it over "
           "when it ends";
    EXPECT_EQ(handler->HitPoints(), 1000);
}

}  // namespace
}  // namespace combat
