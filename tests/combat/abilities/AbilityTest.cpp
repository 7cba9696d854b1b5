/*
 * Exercises abilities on a tank: how activation, duration, reload and early stop fit together,
 * what healing does, which shell data gets prepared, and whether each kind has its settings and
 * component. All tests but the last share a fixture that opens an offline room, writes a small
 * tank template, spawns the tank and keeps pointers to it and its damage handler. A test attaches
 * abilities as children of that tank, activates them where timing matters, and moves game time by
 * running 0.1 s frames. Results that must come at once are read before the next frame is run.
 */
#include "../damage/DamageWorld.h"

#include "combat/abilities/AbilityController.h"
#include "combat/abilities/ArtilleryActiveAbility.h"
#include "combat/abilities/HideActiveAbility.h"
#include "combat/abilities/IncendiaryShotActiveAbility.h"
#include "combat/abilities/NapalmActiveAbility.h"
#include "combat/abilities/RepairActiveAbility.h"
#include "combat/abilities/ShieldActiveAbility.h"
#include "combat/abilities/StunShotActiveAbility.h"
#include "combat/aim/BaseTankAnimation.h"
#include "combat/damage/BotTankDamageHandler.h"
#include "engine/core/Log.h"

#include <fstream>

namespace combat {
namespace {

using testing::DamageWorld;

/// Abilities on a bare tank alone on the offline relay, stepped in fixed frames of 0.1 s.
class Abilities : public ::testing::Test {
protected:
    Abilities() {
        relay.setOfflineMode(true);
        relay.createRoom({});
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before Spawn loads it. The template has no BaseTankAnimation; the test that counts
        // hiding adds one itself.
        std::ofstream(scene.folder / "Targets" / "Tank.yaml") << "name: Tank\n"
                                                                 "components:\n"
                                                                 "  BotTankDamageHandler: {startHitPoints: 1000}\n";
        tank = scene.Spawn("Targets/Tank");
        handler = tank->getComponent<TankDamageHandler>();
        // The handler needs a frame to set itself up, so its protection window is cleared after
        // that frame and not before it.
        scene.Run(1, kStep);
        handler->SetInvulnerabilty(0, 0);  // no spawn protection here
    }

    // Gives each ability its own child object, so one tank can carry several. The settings are
    // shared, not copied, on the way in: a test that keeps its pointer can read back what
    // InitSettings wrote into them.
    template <class Kind>
    Kind& Add(std::shared_ptr<ActiveAbilitySettings> settings) {
        auto& kind = tank->createChild("Ability").addComponent<Kind>();
        kind.InitSettings(std::move(settings));
        return kind;
    }
    static std::shared_ptr<ActiveAbilitySettings> Timed(float duration, float reload) {
        auto settings = std::make_shared<ActiveAbilitySettings>();
        settings->durationTime = duration;
        settings->reloadTime = reload;
        return settings;
    }
    // Adding 0.5 rounds to the nearest whole frame, where a bare cast could drop one to
    // floating-point error. For example, 5.1 s gives 51 frames, and 1.05 s gives 11 frames, which
    // is 1.1 s of game time.
    void RunSeconds(double seconds) { scene.Run(static_cast<int>(seconds / kStep + 0.5), kStep); }

    static constexpr double kStep = 0.1;
    platform::relay::RelayClient relay;
    // Built from the relay, so it must stay declared after it; destruction in reverse order then
    // takes the scene down while the relay still exists.
    DamageWorld scene{relay};
    engine::GameObject* tank = nullptr;
    TankDamageHandler* handler = nullptr;
};

TEST_F(Abilities, AreActiveForTheirDurationAndReadyAgainAfterTheirReload) {
    auto& hide = Add<HideActiveAbility>(Timed(10, 30));
    EXPECT_FLOAT_EQ(hide.GetReloadingProgress(), 1);
    ASSERT_TRUE(hide.ActivateAbility());
    EXPECT_FALSE(hide.ActivateAbility()) << "reloading";
    EXPECT_NEAR(hide.GetReloadingRemainedTime(), 30, 1e-4) << "the countdown starts at the full reload";
    RunSeconds(5);
    EXPECT_NEAR(hide.GetRemainedTime(), 5, 1e-3);
    EXPECT_NEAR(hide.GetReloadingProgress(), 5.0 / 30, 1e-3);
    // The steps stay a frame away from the limits, so rounding in the summed time can't decide the
    // result: 5 + 5.1 = 10.1 s is just past the duration, 19.8 more makes 29.9 s, just short of
    // the reload, and 0.2 more makes 30.1 s.
    RunSeconds(5.1);
    EXPECT_FLOAT_EQ(hide.GetRemainedTime(), 0);
    RunSeconds(19.8);
    EXPECT_FALSE(hide.ActivateAbility()) << "29.9 s after activation";
    RunSeconds(0.2);
    EXPECT_TRUE(hide.ActivateAbility()) << "30 s after activation";
}

TEST_F(Abilities, StoppedEarlyTheyReloadAsMuchEarlier) {
    auto& hide = Add<HideActiveAbility>(Timed(10, 30));
    ASSERT_TRUE(hide.ActivateAbility());
    RunSeconds(4);
    // Stopping at 4 s leaves 6 of the 10 s unused, and the reload is shortened by those 6 s: 30 -
    // 4 - 6 = 20 s remain.
    hide.StopAbility();
    EXPECT_FLOAT_EQ(hide.GetRemainedTime(), 0);
    EXPECT_NEAR(hide.GetReloadingRemainedTime(), 20, 1e-3) << "ready 24 s after activation";
}

TEST_F(Abilities, ATankThatGoesWhileHiddenAndShieldedCallsNoViewAlreadyGone) {
    auto& look = tank->addComponent<BaseTankAnimation>();
    scene.Run(1, kStep);
    auto& hide = Add<HideActiveAbility>(Timed(10, 30));
    auto& shield = Add<ShieldActiveAbility>(Timed(10, 30));
    ASSERT_TRUE(hide.ActivateAbility());
    ASSERT_TRUE(shield.ActivateAbility());
    ASSERT_EQ(look.HideCount(), 1);
    std::vector<std::string> warnings;
    // Collects lines of level Warning and above from here on, so that only the tank's removal is
    // judged and not the set-up before it.
    const int listener = engine::Log::addListener([&](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    ASSERT_TRUE(scene.objects.Destroy(platform::relay::RelayNetworkView::Of(*tank)->viewId()));
    // The listener stays on for two frames after the removal, so that warnings raised by late
    // clean-up are caught as well.
    scene.Run(2, kStep);
    engine::Log::removeListener(listener);
    EXPECT_EQ(warnings, std::vector<std::string>{}) << "the abilities end with their tank, sending nothing";
}

TEST_F(Abilities, RepairFillsTheTankThenStops) {
    DamageParams hit;
    hit.damage = 50;
    handler->Damage(hit);
    ASSERT_EQ(handler->HitPoints(), 950);
    auto settings = std::make_shared<RepairActiveSettings>();
    settings->durationTime = 10;
    settings->reloadTime = 30;
    auto& repair = Add<RepairActiveAbility>(settings);
    ASSERT_TRUE(repair.ActivateAbility());
    EXPECT_EQ(handler->HitPoints(), 1000) << "the first heal comes at once";
    // Runs 11 frames, 1.1 s, which takes the repair past its tick at one second. The tank is
    // already full by then, so about 9 of the 10 s are cut and the reload has 30 - 1.1 - 9 = 19.9
    // s left; the tolerance of 0.15 covers a frame either way.
    RunSeconds(1.05);
    EXPECT_FLOAT_EQ(repair.GetRemainedTime(), 0) << "the next tick finds it full and ends it";
    EXPECT_NEAR(repair.GetReloadingRemainedTime(), 30 - 1.1 - 9, 0.15) << "the reload ends the 9 s earlier that were cut";
    EXPECT_FALSE(repair.CanActivateAbility()) << "not at full hit points";
}

TEST_F(Abilities, ShellKindsWriteTheirDataIntoTheSharedShell) {
    auto stun = std::make_shared<StunShotActiveSettings>();
    stun->durationTime = 3;
    stun->effectOnTankHit = EffectTypes::HitTank;
    stun->effectStun = EffectTypes::StunShot;
    // InitSettings alone fills in the shell, so no activation is needed. The ability's own
    // duration becomes 0, while the 3 s set above travel as the first value of the shell's data,
    // followed by the two effects as integers.
    auto& stunShot = Add<StunShotActiveAbility>(stun);
    EXPECT_FLOAT_EQ(stunShot.durationTime, 0) << "its effect lives in the bullet";
    ASSERT_TRUE(stun->specialBullet.data);
    EXPECT_EQ(*stun->specialBullet.data, (protocol::ValueList{3.0f, 13, 14}));

    auto napalm = std::make_shared<NapalmShotActiveSettings>();
    napalm->damageCount = 5;
    napalm->radius = 10;
    Add<NapalmActiveAbility>(napalm);
    // For this shell and the artillery one below, the expected lifetime is one above the value
    // set: 6 from a damageCount of 5, and 7 from a maxDelayTime of 6.
    EXPECT_FLOAT_EQ(napalm->specialBullet.lifeTime, 6);
    EXPECT_EQ(napalm->specialBullet.data->size(), 4u);

    auto artillery = std::make_shared<ArtilleryActiveSettings>();
    artillery->maxDelayTime = 6;
    artillery->artilleryBulletPrefab = "AreaBullet";
    Add<ArtilleryActiveAbility>(artillery);
    EXPECT_FLOAT_EQ(artillery->specialBullet.lifeTime, 7);
    ASSERT_EQ(artillery->specialBullet.data->size(), 9u);
    // The shell's data is a plain list read by index, so moving a value in it changes its meaning;
    // here the prefab's name has to stay at index 6.
    EXPECT_EQ((*artillery->specialBullet.data)[6], protocol::Value("AreaBullet"));

    auto incendiary = std::make_shared<IncendiaryShotActiveSettings>();
    incendiary->durationTime = 4;
    incendiary->damageModOverTime = 0.1f;
    auto& burn = Add<IncendiaryShotActiveAbility>(incendiary);
    EXPECT_FLOAT_EQ(burn.durationTime, 0);
    EXPECT_EQ((*incendiary->specialBullet.data)[0], protocol::Value(4.0f));
    EXPECT_EQ((*incendiary->specialBullet.data)[1], protocol::Value(0.1f));
}

// Ties the enum, the assets and the component classes together: the enum's name for a kind must be
// the code its settings load under and, with "ActiveAbility" added, the type name of its
// component. The loop casts numbers from 0 up to kAbilityTypeCount, so the kinds must be numbered
// without gaps.
TEST(AbilitySettings, EveryKindHasItsFileUnderItsCode) {
    engine::Assets assets(TREADLINE_SOURCE_DIR "/assets");
    for (int kind = 0; kind < data::kAbilityTypeCount; ++kind) {
        const auto type = static_cast<AbilityTypes>(kind);
        const std::string code(engine::EnumName(type));
        const auto settings = AbilityController::LoadSettings(assets, code);
        ASSERT_TRUE(settings) << code;
        EXPECT_EQ(settings->abilityType, type) << code;
        EXPECT_EQ(settings->code, code);
        engine::World world;
        engine::GameObject& holder = world.createObject("Ability");
        EXPECT_EQ(AbilityController::AddAbility(holder, type).typeName(), code + "ActiveAbility") << "the kind's component";
    }
}

}  // namespace
}  // namespace combat
