/*
 * Drives capture points in an offline battle and reads back their progress, owner, scores and
 * notifications. Tanks enter and leave through the same RPCs that a tank's owner sends, and battle
 * steps then let the points react; other tests set the progress directly to skip the capture.
 * Progress runs from -20, held by side 0, to 20, held by side 1, and -1 stands for no side.
 */
#include "match/MatchFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace match {
namespace {

using match::testing::OfflineBattle;

/// A networked object that stands for a tank inside the point, reported by its owner.
std::int32_t enter(OfflineBattle& battle, CapturePoint& point, std::int32_t side) {
    // The object carries no spawn data, and StandInSpawner makes no tank from fewer than six
    // values, so the point knows it only by view id and reported side.
    const std::int32_t view = battle.relay.instantiate("Tanks/Light/BotLight", {}, {}, 0, {})->viewId;
    EXPECT_TRUE(point.onRpc("AddCaptureIdRPC", {side, view}, {1, 0}));
    return view;
}

/// Steps of the master's progress, a quarter second each.
void steps(OfflineBattle& battle, int n) {
    for (int i = 0; i < n; ++i) battle.step(0.25f);
}

class Capture : public ::testing::Test {
protected:
    // Progress moves only in the Playing phase, so each test starts there and changes the phase
    // itself if it needs another.
    Capture() { battle.controller->SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills); }
    std::int32_t enter(CapturePoint& p, std::int32_t side) { return match::enter(battle, p, side); }
    void steps(int n) { match::steps(battle, n); }
    CapturePoint& point() { return *battle.points->capturePoints()[0]; }

    OfflineBattle battle{GameMode::TeamPointCapture, 6};
    // The match context points at this same object, so texts set by a test reach the points.
    PointCaptureSettings& settings = battle.settings;
};

TEST(CaptureProgress, StepsTowardsTheMajorityAndGivesTheOwner) {
    struct Case {
        const char* what;
        // The order counts: -20 first makes side 0 the owner, then -12 moves the point off its end
        // without losing that owner, and 8 empty steps bring it back to -20.
        std::vector<std::int32_t> start;  ///< progress values set in order, to reach an owner
        std::vector<std::int32_t> inside;
        int steps;
        std::int32_t progress, owner;
    };
    // Two tanks against one move the progress by 1 a step, no faster than one tank alone: 20 steps
    // take it from 20 to 0, where the owner is lost, and 20 more to -20. Only a neutral point that
    // leans the other way moves by 2, from 6 to 4.
    const Case cases[] = {
        {"one tank of side 1 takes a neutral point in 20 steps", {}, {1}, 20, 20, 1},
        {"two against one: side 1's point falls to neutral", {20}, {0, 0, 1}, 20, 0, -1},
        {"... and then belongs to side 0", {20}, {0, 0, 1}, 40, -20, 0},
        {"a tie holds the progress", {20}, {0, 1}, 10, 20, 1},
        {"an empty neutral point decays to 0", {-7}, {}, 7, 0, -1},
        {"an empty owned point returns to its owner's end", {-20, -12}, {}, 8, -20, 0},
        {"reversing a neutral point moves it by 2", {6}, {0}, 1, 4, -1},
    };
    for (const auto& c : cases) {
        // Each case needs a new battle, since the owner depends on the values the point went
        // through before.
        OfflineBattle battle{GameMode::TeamPointCapture, 6};
        battle.controller->SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills);
        CapturePoint& point = *battle.points->capturePoints()[0];
        for (std::int32_t p : c.start) point.setProgress(p);
        for (std::int32_t side : c.inside) enter(battle, point, side);
        steps(battle, c.steps);
        EXPECT_EQ(point.Progress(), c.progress) << c.what;
        EXPECT_EQ(point.OwnerId(), c.owner) << c.what;
    }
}

TEST_F(Capture, NothingStepsOutsideThePlayingPhase) {
    battle.controller->SetGamePhase(GamePhase::GameEnd, 0, GameEndTypes::Kills);
    enter(point(), 1);
    // In the Playing phase these eight steps would have moved the progress towards side 1.
    steps(8);
    EXPECT_EQ(point().Progress(), 0);
}

TEST_F(Capture, TanksWhoseObjectsAreGoneNoLongerCountAsInside) {
    // The owner who would report the leave has quit; every peer forgets the tank.
    const std::int32_t view = enter(point(), 1);
    enter(point(), 0);
    // One tank of each side is a tie, which reads as -1 just like an empty point.
    ASSERT_EQ(point().Side(), -1);
    battle.relay.destroy(view);
    // No leave RPC arrives here; the step itself must notice that the view id no longer has an
    // object.
    battle.step();
    EXPECT_EQ(point().relayViewIds().size(), 1u);
    EXPECT_EQ(point().Side(), 0);
}

TEST_F(Capture, ATankThatDisappearsAfterAnotherLeftTakesItsOwnSideAlong) {
    const std::int32_t first = enter(point(), 0);
    enter(point(), 1);
    const std::int32_t third = enter(point(), 0);
    // Side 0 is inside twice, so the side removed must be the one stored with this view id. If the
    // first 0 went instead, the ids first and second would be left paired with sides 1 and 0, and
    // destroying first would wrongly leave side 0.
    ASSERT_TRUE(point().onRpc("RemoveCaptureIdRPC", {0, third}, {1, 0}));
    battle.relay.destroy(first);
    battle.step();
    EXPECT_EQ(point().relayViewIds().size(), 1u);
    EXPECT_EQ(point().Side(), 1) << "the tank of side 1 is the one left inside";
}

TEST_F(Capture, ANewControllerReportsTheLeaveOfABotRecordedInsideBeforeIt) {
    // A bot that the old master reported inside, now this peer's, has driven out before the switch.
    const protocol::ValueList data{11, 1, 0, nullptr, protocol::Vector3{30, 0, 30}, -1};
    const auto bot = battle.relay.instantiate("Tanks/Light/BotLight", {30, 0, 30}, {}, 0, data, true);
    ASSERT_TRUE(bot);
    // Gives this peer a tank for the view id, so there is a position to compare with the point.
    battle.spawner.SpawnTank(bot->viewId, "Tanks/Light/BotLight", {30, 0, 30}, 0, data);
    ASSERT_TRUE(point().onRpc("AddCaptureIdRPC", {1, bot->viewId}, {1, 0}));
    battle.step();
    battle.step();
    EXPECT_TRUE(point().relayViewIds().empty()) << "the bot does not count as inside for ever";
    EXPECT_EQ(point().Side(), -1);
}

TEST_F(Capture, ScoresGrowByTheSquareOfThePointsHeldAndEachKillCountsOnce) {
    auto points = battle.points->capturePoints();
    // Side 0 holds two points and side 1 holds one, so their scores grow by 4 and 1 a second:
    // after 10 scoring seconds, 40 and 10.
    points[0]->setProgress(-20);
    points[1]->setProgress(-20);
    points[2]->setProgress(20);
    std::array<std::int32_t, 2> heard{};
    struct Listen {
        std::array<std::int32_t, 2>* into;
        void on(framework::NotificationType, const framework::NotificationParams& p) {
            *into = framework::ParamAs<std::array<std::int32_t, 2>>(p);
        }
    } listen{&heard};
    battle.bus.subscribe(framework::NotificationType::UpdatePlayerScore, framework::NotificationHandler(&listen, &Listen::on));
    for (int i = 0; i < 200; ++i) battle.step(0.05f);  // 10 seconds: 10 or 11 scoring seconds from the first frame
    const auto s = battle.points->playerScores();
    EXPECT_EQ(s[0] % 4, 0);
    EXPECT_EQ(s[0] / 4, s[1]) << "two points give 4 a second, one gives 1";
    EXPECT_GE(s[1], 10);
    // The argument is the side that lost the tank, so the 50 points go to the other side, 0.
    battle.points->OnTankDestroyed(1);
    EXPECT_EQ(battle.points->playerScores()[0], s[0] + 50);
    // The last notification must carry the totals with the kill already added.
    EXPECT_EQ(heard, battle.points->playerScores());
    battle.points->OnTankDestroyed(3);
    EXPECT_EQ(battle.points->playerScores()[0], s[0] + 50) << "no such side";
}

TEST_F(Capture, LettersFollowTheOrderOfThePoints) {
    auto points = battle.points->capturePoints();
    EXPECT_STREQ(points[0]->letter(), "C");
    EXPECT_STREQ(points[1]->letter(), "B");
    EXPECT_STREQ(points[2]->letter(), "A");
    // GetPointIndex gives back the position in the list, so index 2 belongs to letter A.
    EXPECT_EQ(battle.points->GetPointIndex(points[2]), 2);
}

/// Records what the points tell the battle screen.
struct Heard {
    std::vector<std::string> messages;
    std::vector<std::vector<std::any>> indicators;
    void message(framework::NotificationType, const framework::NotificationParams& p) {
        messages.push_back(framework::ParamAs<std::string>(p));
    }
    void indicator(framework::NotificationType, const framework::NotificationParams& p) {
        indicators.push_back(framework::ParamAs<std::vector<std::any>>(p));
    }
};

TEST_F(Capture, EachPointAnswersTheRequestForIndicatorsOnceTheMatchPlays) {
    Heard heard;
    battle.bus.subscribe(framework::NotificationType::AttachCapturePointIndicator,
                         framework::NotificationHandler(&heard, &Heard::indicator));
    // The fixture has already begun to play, so the phase is set back before the request goes out.
    battle.controller->SetGamePhase(GamePhase::NotStarted, 0, GameEndTypes::Kills);
    battle.bus.dispatch(framework::NotificationType::RequestAttachCapturePointIndicator);
    battle.step();
    EXPECT_TRUE(heard.indicators.empty()) << "no badges before the match plays";
    battle.controller->SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills);
    // The request was sent once, before play, and must stay pending until now; the second step
    // shows that it is not answered again.
    battle.step();
    battle.step();
    ASSERT_EQ(heard.indicators.size(), 3u) << "one answer per point, once";
    const auto points = battle.points->capturePoints();
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& answer = heard.indicators[i];
        ASSERT_EQ(answer.size(), 3u);
        // The order and exact types form the contract with the listener: any_cast throws on
        // another type, so the letter must travel as a std::string, not as a character pointer.
        EXPECT_EQ(std::any_cast<glm::vec3>(answer[0]), points[i]->centre());
        EXPECT_EQ(std::any_cast<CapturePoint*>(answer[1]), points[i]);
        EXPECT_EQ(std::any_cast<std::string>(answer[2]), points[i]->letter());
    }
}

TEST_F(Capture, TheOtherSidesCapturesAreAnnouncedAndTheOwnAreNot) {
    settings.messageOnEnemyBeginCapturePoint = "enemy capturing";
    settings.messageOnEnemyCapturedPoint = "enemy captured";
    Heard heard;
    battle.bus.subscribe(framework::NotificationType::UniversalNotification,
                         framework::NotificationHandler(&heard, &Heard::message));
    ASSERT_TRUE(battle.manager->ActivateGameMode(GameMode::TeamPointCapture));
    // The side is negative until the match assigns one and may then be 0 or 1, so the progress
    // values below are chosen by side.
    ASSERT_TRUE(battle.runUntil([&] { return battle.mode->OurPlayerPathIndex() >= 0; }, 10)) << "the match gives a side";
    const std::int32_t ours = battle.mode->OurPlayerPathIndex(), theirs = 1 - ours;
    // An own tank alone in a neutral point: nothing to say.
    const std::int32_t own = enter(point(), ours);
    EXPECT_TRUE(heard.messages.empty());
    // An enemy joins, then the own tank leaves it alone there.
    enter(point(), theirs);
    EXPECT_TRUE(heard.messages.empty()) << "the enemy is not alone";
    // The own tank's leave is what triggers the message, as it leaves the enemy alone in a neutral
    // point.
    ASSERT_TRUE(point().onRpc("RemoveCaptureIdRPC", {ours, own}, {1, 0}));
    EXPECT_EQ(heard.messages, std::vector<std::string>{"enemy capturing"});
    heard.messages.clear();
    point().setProgress(theirs == 0 ? -20 : 20);
    EXPECT_EQ(heard.messages, std::vector<std::string>{"enemy captured"});
    heard.messages.clear();
    // Passing through 0 takes the point from the enemy first; neither that loss nor the own
    // capture may send a message.
    point().setProgress(0);
    point().setProgress(ours == 0 ? -20 : 20);
    EXPECT_TRUE(heard.messages.empty()) << "the own side's capture has a banner of its own";
}

TEST_F(Capture, AnEnemyAloneInAPointItAlreadyHoldsIsNoNews) {
    settings.messageOnEnemyBeginCapturePoint = "enemy capturing";
    Heard heard;
    battle.bus.subscribe(framework::NotificationType::UniversalNotification,
                         framework::NotificationHandler(&heard, &Heard::message));
    ASSERT_TRUE(battle.manager->ActivateGameMode(GameMode::TeamPointCapture));
    ASSERT_TRUE(battle.runUntil([&] { return battle.mode->OurPlayerPathIndex() >= 0; }, 10)) << "the match gives a side";
    const std::int32_t theirs = 1 - battle.mode->OurPlayerPathIndex();
    point().setProgress(theirs == 0 ? -20 : 20);
    // Drops anything announced by the capture itself, so that only the tank's entry is judged.
    heard.messages.clear();
    enter(point(), theirs);
    EXPECT_TRUE(heard.messages.empty());
}

}  // namespace
}  // namespace match
