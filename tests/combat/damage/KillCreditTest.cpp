// Kills and assists counted into a real offline match's roster by the handlers of dying tanks.

#include "DamageWorld.h"

#include "../../match/MatchFixture.h"

#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"
#include "framework/core/App.h"

#include <any>
#include <array>
#include <fstream>

namespace combat {
namespace {

using testing::DamageWorld;

/// A tank's hit points in the offline match; the mode is the battle's.
class RosterTank final : public TankDamageHandler {
public:
    // Shared by all tanks because addComponent creates them without arguments. The fixture sets it
    // before any tank exists and clears it at the end of each test.
    static inline match::BaseGameMode* mode = nullptr;
    RosterTank() { startHitPoints = 1000; }
    /// What each tank said of itself as it first took its leave, in order.
    struct Farewell {
        // Whether the path controller was still on the object when the tank took its leave. This
        // tells a death, where the object is still whole, from a removal that has already begun to
        // take it apart.
        bool withDrive = false;
        std::int32_t side = -1, rosterId = -1;
        bool operator==(const Farewell&) const = default;
    };
    // Outlives the tanks, so a test can read it after they are gone. Being static it also outlives
    // the test, which is why the fixture empties it.
    static inline std::vector<Farewell> farewells;

protected:
    match::BaseGameMode* GameMode() const override { return mode; }
    void OnCustomDestroy() override {
        // Only the first call is recorded, so a tank counts once however often this runs. The
        // entry is written before the base class does its own work, while the components and ids
        // are as the caller left them.
        if (!_leftOnce)
            farewells.push_back({gameObject().getComponent<PathTankController>() != nullptr, pathIndex(), playerGameInfoId()});
        _leftOnce = true;
        TankDamageHandler::OnCustomDestroy();
    }

private:
    bool _leftOnce = false;
};

class KillCredit : public ::testing::Test {
protected:
    // The members are built before this body runs, battle before scene, because scene takes its
    // relay client from battle. The mode is then ready to be lent to the tanks, and the scratch
    // folder exists for the extra template.
    KillCredit() : battle(match::GameMode::TeamPointCapture, 8) {
        RosterTank::mode = battle.mode.get();
        RosterTank::farewells.clear();
        std::ofstream(scene.folder / "Targets" / "Plain.yaml") << "name: Plain\n";
    }
    // This body runs before the members are destroyed, so tanks still alive when the scene is torn
    // down get a null mode from GameMode().
    ~KillCredit() override { RosterTank::mode = nullptr; }

    /// A networked object of `side` for roster entry `roster`: a shooter, or with hit points a tank.
    engine::GameObject& Spawn(std::int32_t side, std::int32_t roster) {
        // The instantiation data is positional: the second value is the side and the sixth the
        // roster id. A handler added to the object later reports these as its own side and entry.
        engine::GameObject* made = scene.objects.Instantiate("Targets/Plain", engine::vec3(0), engine::quat(1, 0, 0, 0), 0,
                                                             {1, side, 0, nullptr, protocol::Vector3{0, 0, 0}, roster});
        EXPECT_NE(made, nullptr);
        return *made;
    }
    RosterTank& Tank(std::int32_t side, std::int32_t roster) {
        // The frame lets the new component start before it is used. Invulnerability is then set to
        // nothing, since an invulnerable tank takes 0 from a hit and the later damage sums would
        // not add up.
        RosterTank& tank = Spawn(side, roster).addComponent<RosterTank>();
        scene.Run();
        tank.SetInvulnerabilty(0, 0);
        EXPECT_EQ(tank.HitPoints(), 1000);
        return tank;
    }
    std::int32_t Entry(std::int32_t side) { return battle.mode->AddBotGameInfo("Bot", side, 0); }
    match::PlayerGameInfo& Info(std::int32_t id) { return *battle.mode->GetGameInfoById(id); }
    // The attacker is named only by its relay view id, so a source must be a networked object made
    // by Spawn. The handler has to work out its side and roster entry from that id.
    static void Hit(TankDamageHandler& tank, const engine::GameObject& source, int damage) {
        DamageParams params;
        params.damage = damage;
        params.sourceRelayViewId = platform::relay::RelayNetworkView::Of(source)->viewId();
        tank.Damage(params);
    }
    // Time passes in frames of 0.1 s, so Wait(2) runs 20 of them. The added 0.5 rounds to the
    // nearest frame count instead of cutting off a product that falls just short.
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

    // Counted from this hit, the stale one lands at 30 s, the late and allied ones at 32 s and the
    // kill at 36 s. That makes stale 6 s old and late 4 s old, on either side of the 5 s limit.
    Hit(victim, heavy, 350);  // more than 30 % of 1000, long before the kill
    Wait(30);
    Hit(victim, stale, 100);
    Wait(2);
    Hit(victim, late, 100);
    Hit(victim, ally, 100);
    Wait(4);
    // The earlier hits took 350 + 100 + 100 + 100, so 350 hit points are left and 1000 surely
    // kills.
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
    // Both tanks are on side 0, so the death is real but must not be credited. The second tank
    // then survives to test the other case, its own destruction.
    Hit(first, second.gameObject(), 1000);
    EXPECT_LE(first.HitPoints(), 0);
    EXPECT_EQ(Info(secondId).killCount, 0) << "napalm on an ally is no kill";
    second.DestroySelf();
    EXPECT_LE(second.HitPoints(), 0);
    EXPECT_EQ(Info(secondId).killCount, 0) << "self-destruction is no kill";
}

/// What the dying tanks announce on the bus: [side, roster id] of each kill message and the side of each destroyed tank.
struct Farewells {
    std::vector<std::vector<std::int32_t>> kills;
    std::vector<std::int32_t> enemiesDestroyed, ownDestroyed;
    // One list drives both subscribing and unsubscribing, so a type added here is also released
    // again.
    static constexpr std::array kTypes{framework::NotificationType::KillMessage, framework::NotificationType::EnemyTankDestroyed,
                                       framework::NotificationType::PlayerTankDestroyed};
    Farewells() {
        for (auto type : kTypes) Bus().subscribe(type, framework::NotificationHandler(this, &Farewells::On));
    }
    // The dispatcher is shared by the whole program and the handlers point at this object. Without
    // this, a later message would call into a destroyed listener.
    ~Farewells() {
        for (auto type : kTypes) Bus().unsubscribe(type, framework::NotificationHandler(this, &Farewells::On));
    }
    static framework::INotificationDispatcher& Bus() { return framework::App::SharedNotificationDispatcher(); }
    // Each type carries its own payload, and any_cast throws unless the type matches exactly. An
    // enemy's destruction arrives as a list of any values with the side first, the other two as
    // plain lists of integers.
    void On(framework::NotificationType type, const framework::NotificationParams& params) {
        if (type == framework::NotificationType::KillMessage)
            kills.push_back(std::any_cast<std::vector<std::int32_t>>(params));
        else if (type == framework::NotificationType::EnemyTankDestroyed)
            enemiesDestroyed.push_back(std::any_cast<std::int32_t>(std::any_cast<std::vector<std::any>>(params).at(0)));
        else
            ownDestroyed.push_back(std::any_cast<std::vector<std::int32_t>>(params).at(0));
    }
};

TEST_F(KillCredit, ADestroyedTankStillSaysWhichSideAndEntryItWasAsItGoes) {
    // Side 1 is the one a tank that had lost its drive would no longer name.
    const std::int32_t ours = 0, theirs = 1;
    const std::int32_t victimId = Entry(theirs), killerId = Entry(ours), leaverId = Entry(theirs);
    // Unlike Tank, this gives the object a path controller, which a farewell can then find or
    // miss. The side is checked at once, so that a later mismatch can only come from the tank's
    // departure.
    auto withDrive = [&](std::int32_t side, std::int32_t roster) -> RosterTank& {
        engine::GameObject& object = Spawn(side, roster);
        object.addComponent<PathTankController>();
        RosterTank& tank = object.addComponent<RosterTank>();
        scene.Run();
        tank.SetInvulnerabilty(0, 0);
        EXPECT_EQ(tank.pathIndex(), side);
        return tank;
    };
    RosterTank& victim = withDrive(theirs, victimId);
    RosterTank& leaver = withDrive(theirs, leaverId);
    const engine::GameObject& killer = Spawn(ours, killerId);
    // Counted while victim and leaver are both registered. The killer is a bare object without a
    // handler, so each departure must lower the number by exactly one.
    const std::size_t registered = battle.mode->DamageHandlers().size();

    Farewells heard;
    Hit(victim, killer, 1000);
    // The Ref turns false once the tank is destroyed, which the plain reference cannot show. From
    // the end of the wait on, victim must not be touched.
    const engine::Ref<RosterTank> dying(&victim);
    Wait(2);  // past the destroy delay
    EXPECT_FALSE(dying);
    EXPECT_EQ(battle.mode->DamageHandlers().size(), registered - 1);
    ASSERT_EQ(heard.kills.size(), 1U);
    EXPECT_EQ(heard.kills[0], (std::vector<std::int32_t>{killerId, victimId}));
    EXPECT_EQ(heard.enemiesDestroyed, std::vector<std::int32_t>{theirs}) << "by its own side";
    EXPECT_TRUE(heard.ownDestroyed.empty());

    // A tank taken away alive (its room object handed to a newcomer) has lost its drive by the time it leaves.
    const std::int32_t view = platform::relay::RelayNetworkView::Of(leaver.gameObject())->viewId();
    // Removing the object through the relay skips the death, so this tank never drops to 0 hit
    // points. It must still leave the mode's list of handlers.
    ASSERT_TRUE(scene.objects.Destroy(view));
    scene.Run();
    EXPECT_EQ(battle.mode->DamageHandlers().size(), registered - 2);
    using Farewell = RosterTank::Farewell;
    // The victim's entry has its drive and the leaver's does not, yet both name side 1 and the
    // right roster id. The handler therefore cannot depend on the drive to know its side when it
    // goes.
    EXPECT_EQ(RosterTank::farewells, (std::vector<Farewell>{{true, theirs, victimId}, {false, theirs, leaverId}}))
        << "the wreck and the farewell of a death come before the tank is taken apart; one taken apart alive still knows "
           "who it was";
}

}  // namespace
}  // namespace combat
