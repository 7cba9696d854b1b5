// Kills and assists counted into a real offline match's roster by the handlers of dying tanks.

#include "DamageWorld.h"

#include "../../match/MatchFixture.h"

#include "combat/damage/TankDamageHandler.h"

#include <fstream>

namespace combat {
namespace {

using testing::DamageWorld;

/// A tank's hit points in the offline match; the mode is the battle's.
class RosterTank final : public TankDamageHandler {
public:
    static inline match::BaseGameMode* mode = nullptr;
    RosterTank() { startHitPoints = 1000; }

protected:
    match::BaseGameMode* GameMode() const override { return mode; }
};

class KillCredit : public ::testing::Test {
protected:
    KillCredit() : battle(match::GameMode::TeamPointCapture, 8) {
        RosterTank::mode = battle.mode.get();
        std::ofstream(scene.folder / "Targets" / "Plain.yaml") << "name: Plain\n";
    }
    ~KillCredit() override { RosterTank::mode = nullptr; }

    /// A networked object of `side` for roster entry `roster`: a shooter, or with hit points a tank.
    engine::GameObject& Spawn(std::int32_t side, std::int32_t roster) {
        engine::GameObject* made = scene.objects.Instantiate("Targets/Plain", engine::vec3(0), engine::quat(1, 0, 0, 0), 0,
                                                             {1, side, 0, nullptr, protocol::Vector3{0, 0, 0}, roster});
        EXPECT_NE(made, nullptr);
        return *made;
    }
    RosterTank& Tank(std::int32_t side, std::int32_t roster) {
        RosterTank& tank = Spawn(side, roster).addComponent<RosterTank>();
        scene.Run();
        tank.SetInvulnerabilty(0, 0);
        EXPECT_EQ(tank.HitPoints(), 1000);
        return tank;
    }
    std::int32_t Entry(std::int32_t side) { return battle.mode->AddBotGameInfo("Bot", side, 0); }
    match::PlayerGameInfo& Info(std::int32_t id) { return *battle.mode->GetGameInfoById(id); }
    static void Hit(TankDamageHandler& tank, const engine::GameObject& source, int damage) {
        DamageParams params;
        params.damage = damage;
        params.sourceRelayViewId = platform::relay::RelayNetworkView::Of(source)->viewId();
        tank.Damage(params);
    }
    void Wait(double seconds) { scene.Run(static_cast<int>(seconds * 10 + 0.5), 0.1); }

    match::testing::OfflineBattle battle;
    DamageWorld scene{battle.relay};
};

TEST_F(KillCredit, TheKillerGetsTheKillAndEnemiesThatDealtEnoughOrLatelyTheAssists) {
    const std::int32_t victimId = Entry(0), killerId = Entry(1), heavyId = Entry(1), lateId = Entry(1), staleId = Entry(1),
                       allyId = Entry(0);
    RosterTank& victim = Tank(0, victimId);
    const engine::GameObject& killer = Spawn(1, killerId);
    const engine::GameObject& heavy = Spawn(1, heavyId);
    const engine::GameObject& late = Spawn(1, lateId);
    const engine::GameObject& stale = Spawn(1, staleId);
    const engine::GameObject& ally = Spawn(0, allyId);

    Hit(victim, heavy, 350);  // more than 30 % of 1000, long before the kill
    Wait(30);
    Hit(victim, stale, 100);
    Wait(2);
    Hit(victim, late, 100);
    Hit(victim, ally, 100);
    Wait(4);
    Hit(victim, killer, 1000);
    ASSERT_LE(victim.HitPoints(), 0);

    EXPECT_EQ(Info(killerId).killCount, 1);
    EXPECT_EQ(Info(heavyId).assistKillCount, 1) << "350 of 1000, long ago";
    EXPECT_EQ(Info(lateId).assistKillCount, 1) << "100, 4 s before the kill";
    EXPECT_EQ(Info(staleId).assistKillCount, 0) << "100, 6 s before the kill";
    EXPECT_EQ(Info(allyId).assistKillCount, 0) << "an ally's damage earns nothing";
    EXPECT_EQ(Info(killerId).assistKillCount, 0) << "the killer is not its own assist";
}

TEST_F(KillCredit, KillingAnAllyOrItselfEarnsNothing) {
    const std::int32_t firstId = Entry(0), secondId = Entry(0);
    RosterTank& first = Tank(0, firstId);
    RosterTank& second = Tank(0, secondId);
    Hit(first, second.gameObject(), 1000);
    EXPECT_LE(first.HitPoints(), 0);
    EXPECT_EQ(Info(secondId).killCount, 0) << "napalm on an ally is no kill";
    second.DestroySelf();
    EXPECT_LE(second.HitPoints(), 0);
    EXPECT_EQ(Info(secondId).killCount, 0) << "self-destruction is no kill";
}

}  // namespace
}  // namespace combat
