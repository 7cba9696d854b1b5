/*
 * Drives the battle flow's screens frame by frame and checks what they show as well as what they
 * write to the relay, the player record and the recording services. A test first prepares the
 * roster, room or player record, then opens a view through a notification, advances frames and
 * reads labels and counters. The fixtures derived from FlowTest hold the setup that several tests
 * share: a tank choice, a search and a finished match. Time passes only with the frames a test
 * asks for, at 30 to the second, so frames(45) stands for a second and a half.
 */
#include "FlowFixture.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "framework/ui/ProgressBar.h"
#include "framework/util/MyRandom.h"
#include "match/CapturePoints.h"
#include "ui/battle/flow/BattleScreens.h"
#include "ui/battle/flow/ChooseSideScreen.h"
#include "ui/battle/flow/LookingForOpponentScreen.h"
#include "ui/battle/flow/ResultDialog.h"
#include "ui/battle/flow/StatsScreen.h"
#include "ui/battle/flow/TankChooseCard.h"
#include "ui/battle/flow/TankChooseScreen.h"
#include "ui/battle/flow/VersusScreen.h"
#include "ui/battle/hud/GameScreen.h"
#include "ui/battle/hud/PointCaptureWidget.h"

#include <algorithm>
#include <any>
#include <cmath>

namespace ui::battle::testing {
namespace {

using framework::ViewName;

// Reads back the tank published for the local player. A missing property and a stored 0 both come
// back as 0, which the tests take as no choice made yet.
std::int32_t ChosenTank(platform::relay::RelayClient& relay) {
    const auto& properties = relay.localPlayer().properties;
    const auto it = properties.find(match::keys::ChosenTank);
    return it == properties.end() ? 0 : *it->second.get<std::int32_t>();
}

// A running match in which the player owns several tanks and owned[0] is already destroyed, so a
// test can tell allowed cards from the locked one.
class TankChoice : public FlowTest {
protected:
    void SetUp() override {
        startMatch();
        // Two more tanks than the starter.
        int added = 0;
        for (const data::TankRecord& tank : data.game->tankTable->Rows()) {
            const auto levels = data.game->tankUpgradeTable->GetAllUpgradesForTank(tank.id);
            // Passes over tanks without upgrades, tanks the player already has and, once two were
            // added, the rest of the table.
            if (levels.empty() || dbData.IsTankUpgradeInInventoryByItemId(levels[0]->idItem) || added == 2) continue;
            data.user->userInventory->AddItem(levels[0]->idItem, 1, data::IncomeItemReasons::Cheat);
            ++added;
        }
        // Read after the additions so that the new tanks are in it. These are upgrade ids, the
        // same kind the roster entry and the published property hold, not tank ids.
        owned = data.game->tankUpgradeTable->GetAllUserTankUpgrades(false);
        ASSERT_GE(owned.size(), 2u) << "a new player owns the starter tanks";
        // The entry holds the player's own tanks; the first has been destroyed in this match.
        match::PlayerGameInfo& entry = localEntry();
        // The started match has filled this entry already; its tanks are replaced so that they
        // agree exactly with the owned list.
        entry.playerTankInfos.clear();
        for (int id : owned) entry.playerTankInfos.push_back({id, false});
        entry.playerTankInfos[0].isDead = true;
        entry.lifeCount = 3;
        entry.deathCount = 1;
        // Cleared so that a value other than 0 can only come from the screen under test.
        battle.relay.setPlayerProperties({{match::keys::ChosenTank, 0}});
    }
    TankChooseScreen& openScreen() {
        BattleScreens(framework::App::SharedNotificationDispatcher()).ShowTankChooseScreen(std::nullopt);
        auto* screen = dynamic_cast<TankChooseScreen*>(dialogs->GetOpenedDialogByName(ViewName::TankChooseScreen));
        // Throws because a fatal gtest assertion can't be used in a function that returns a value.
        if (!screen) throw std::runtime_error("no tank choice");
        return *screen;
    }
    std::vector<int> owned;
};

TEST_F(TankChoice, ListsOwnedTanksStrongestFirstWithTheDestroyedOneGreyedAndLocked) {
    TankChooseScreen& screen = openScreen();
    frames(4);
    EXPECT_EQ(text(screen.gameObject(), "Panel/Crews/Value"), "2") << "3 lives, 1 death";
    ASSERT_EQ(screen.items().size(), owned.size());
    // The bound starts at 1073741824 so that the first card passes the comparison; after that each
    // card is held against the one before it.
    int lastPower = 1 << 30, destroyed = 0;
    for (const auto& card : screen.items()) {
        const data::TankUpgradeRecord* upgrade = data.game->tankUpgradeTable->GetCurrentTankUpgradeRecord(card->tank()->id);
        const int power = dbData.GetTankPower(*upgrade, *dbData.GetWeaponRecordByUpgradeId(upgrade->id), *card->tank());
        EXPECT_LE(power, lastPower) << "strongest first";
        lastPower = power;
        // The destroyed tank is sorted by power like the others, so its card is known by its
        // upgrade id and not by its position.
        const bool dead = upgrade->id == owned[0];
        EXPECT_EQ(card->gameObject().find("Destroyed")->activeSelf(), dead);
        EXPECT_EQ(card->HasClickHandler(), !dead);
        destroyed += dead;
    }
    EXPECT_EQ(destroyed, 1);
    frames(10);
    EXPECT_FLOAT_EQ(engine::RectOf(*screen.gameObject().find("Panel/List/Content"))->anchoredPosition().x, 0)
        << "the row rests at its first card";
}

TEST_F(TankChoice, ATapPublishesTheTankAfterTheFadeAndLaterTapsAndTheCountdownChangeNothing) {
    TankChooseScreen& screen = openScreen();
    frames(2);
    // A card without a click handler belongs to a destroyed tank, so the first card with one can
    // be chosen.
    const auto alive = std::ranges::find_if(screen.items(), [](const auto& card) { return card->HasClickHandler(); });
    ASSERT_NE(alive, screen.items().end());
    const data::TankRecord& chosen = *(*alive)->tank();
    frames(280);  // 9.3 s of the 10 s countdown
    (*alive)->Click();
    // Presses every card, the chosen one included, while the first choice is still fading out.
    // None of these may replace it.
    for (const auto& card : screen.items()) card->Click();
    frames(6);
    EXPECT_EQ(ChosenTank(battle.relay), 0) << "published only after the fade";
    // 2 + 280 + 6 + 30 makes 318 frames, or 10.6 s, so the 10 s countdown would have run out by
    // now. Its own pick must not overwrite the tapped tank.
    frames(30);
    // What is published is the id of the tank's current upgrade, while the preferred tanks are
    // counted by tank id.
    const int upgrade = data.game->tankUpgradeTable->GetCurrentTankUpgradeRecord(chosen.id)->id;
    EXPECT_EQ(ChosenTank(battle.relay), upgrade);
    EXPECT_FALSE(isOpen(ViewName::TankChooseScreen));
    EXPECT_EQ(data.user->userPreferredTank->GetTanks()[chosen.id], 1) << "the choice is kept among the preferred tanks";
}

TEST_F(TankChoice, TheCountdownPicksAnAliveTankOnItsOwn) {
    // Several seeds are tried because a single random pick could miss the destroyed tank by luck.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        framework::URandom::core().setSeed(seed);
        TankChooseScreen& screen = openScreen();
        // Wipes the pick left by the previous pass, which would otherwise satisfy the checks below
        // without the screen having chosen anything.
        battle.relay.setPlayerProperties({{match::keys::ChosenTank, 0}});
        // 305 frames are about 10.2 s, just beyond the countdown. The 25 that follow leave time
        // for the fade and the closing, which the next pass needs before it opens the screen
        // again.
        frames(305);
        EXPECT_EQ(text(screen.gameObject(), "Panel/Timer/Value"), "0");
        EXPECT_FLOAT_EQ(screen.gameObject().find("Panel/Timer/Value")->getComponent<engine::Label>()->color().a, 0)
            << "the timer goes once it has run out";
        frames(25);
        const std::int32_t picked = ChosenTank(battle.relay);
        EXPECT_NE(picked, 0) << "seed " << seed;
        EXPECT_NE(picked, owned[0]) << "never the destroyed tank, seed " << seed;
        EXPECT_FALSE(isOpen(ViewName::TankChooseScreen));
    }
}

TEST_F(TankChoice, TheFirstTutorialBattleOffersItsOneTankOnly) {
    constexpr int kFirstTutorialTank = 4;  // the upgrade the first tutorial battle is played with
    tutorial.running = true;
    data.Me().completeTutorialStages = 0;
    // Replaces the whole list the match start gave the player, so one card is expected even though
    // the player may own more tanks.
    localEntry().playerTankInfos = {{kFirstTutorialTank, false}};
    TankChooseScreen& screen = openScreen();
    frames(4);
    ASSERT_EQ(screen.items().size(), 1u);
    // Compares pointers: the card must refer to the database's own record.
    EXPECT_EQ(screen.items()[0]->tank(), dbData.GetTankRecordByUpgradeId(kFirstTutorialTank));
    EXPECT_TRUE(screen.items()[0]->HasClickHandler());
}

TEST_F(FlowTest, TankChoiceWithoutARosterEntryClosesAtOnce) {
    // The match is not started here, so the local player has no entry to choose from. The screen
    // has to cope with that by closing, not by waiting for the time it was given.
    BattleScreens(framework::App::SharedNotificationDispatcher()).ShowTankChooseScreen(2.5f);
    frames(2);
    EXPECT_FALSE(isOpen(ViewName::TankChooseScreen));
}

TEST_F(FlowTest, StatsShowTheGivenScoreAtOnceListEveryoneAndCloseAtTheWinScore) {
    startMatch();
    match::PlayerGameInfo& me = localEntry();
    // Two kills make the 200 points expected in the top allied row.
    me.killCount = 2;
    for (const auto& entry : battle.mode->playerGameInfos())
        if (entry.isBot && entry.team != me.team) {
            // The loop sees its entries as const, so the one to change is fetched again by id. One
            // enemy bot is enough, hence the break.
            battle.mode->GetGameInfoById(entry.id)->name = "<color=#FF0000>Red</color>";
            break;
        }
    battle.relay.setRoomProperties({{match::keys::WinScore, 200}});  // the rank's victory points
    // The pair is indexed by team: 120 belongs to team 0 and 60 to team 1.
    auto& stats = open<StatsScreen>(ViewName::StatsScreen, std::array<std::int32_t, 2>{120, 60});
    frames(10);
    const int side = me.team;
    // The screen shows the player's own side first, whichever team that is. For a player in team 1
    // the expected texts are 60/200 for ours and 120/200 for theirs.
    const std::string ours = side == 0 ? "120/200" : "60/200", theirs = side == 0 ? "60/200" : "120/200";
    EXPECT_EQ(text(stats.gameObject(), "Panel/Score/OurScore"), ours);
    EXPECT_EQ(text(stats.gameObject(), "Panel/Score/EnemyScore"), theirs);
    engine::GameObject& allies = *stats.gameObject().find("Panel/Allies/Rows");
    engine::GameObject& enemies = *stats.gameObject().find("Panel/Enemies/Rows");
    // Six places split into two sides of three, with the player counted among the allies.
    ASSERT_EQ(allies.children().size(), 3u);
    ASSERT_EQ(enemies.children().size(), 3u);
    EXPECT_EQ(allies.children()[0]->find("Score")->getComponent<engine::Label>()->text(), "200") << "strongest first";
    // Stays false both when no row carries the name and when the row would interpret its markup,
    // so either mistake fails the test.
    bool literal = false;
    for (engine::GameObject* row : enemies.children()) {
        engine::Label& name = *row->find("Name")->getComponent<engine::Label>();
        if (name.text() == "<color=#FF0000>Red</color>") literal = !name.richText();
    }
    EXPECT_TRUE(literal) << "a player's name is shown as it is written";

    // Each rise takes a second to show, however small.
    auto& ourBar = *stats.gameObject().find("Panel/Score/OurBar")->getComponent<framework::ProgressBar>();
    const float before = ourBar.GetValue();
    // Both teams gain 20 of 200 points, so the bar rises by 0.1 whichever side is ours: from 0.6
    // to 0.7 or from 0.3 to 0.4. After 15 of the 30 frames half of it must be visible.
    dispatch(framework::NotificationType::UpdatePlayerScore, std::array<std::int32_t, 2>{140, 80});
    frames(15);
    EXPECT_NEAR(ourBar.GetValue(), before + 0.05f, 0.01f) << "half of a 0.1 rise after half a second";
    frames(20);
    EXPECT_NEAR(ourBar.GetValue(), before + 0.1f, 0.001f);

    // A tie at 150 is below the win score of 200 and keeps the screen open; the next update lets
    // team 0 reach 200 exactly, which is enough to close it.
    dispatch(framework::NotificationType::UpdatePlayerScore, std::array<std::int32_t, 2>{150, 150});
    frames(10);
    EXPECT_TRUE(isOpen(ViewName::StatsScreen));
    dispatch(framework::NotificationType::UpdatePlayerScore, std::array<std::int32_t, 2>{200, 100});
    frames(10);
    EXPECT_FALSE(isOpen(ViewName::StatsScreen));
}

TEST_F(FlowTest, VersusPlacesAStakeAndShowsThePublishedBotName) {
    // The opponent's name travels as a property of the local player. It holds markup on purpose,
    // to show that the label prints the tags instead of obeying them.
    battle.relay.setPlayerProperties({{match::keys::BotName, "<b>Rival</b>"}, {match::keys::Ready, true}});
    battle.relay.setRoomProperties({{match::keys::Map, 5}});
    frames(1);
    auto& versus = open<VersusScreen>(
        ViewName::VersusScreen, {},
        framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud);
    frames(3);
    // No test code places a bet here, so the stake of 0.5 comes from opening the screen.
    EXPECT_FLOAT_EQ(data.Me().playerBetRaiting, 0.5f);
    engine::Label& enemy = *versus.gameObject().find("Enemy/Name")->getComponent<engine::Label>();
    EXPECT_EQ(enemy.text(), "<b>Rival</b>");
    EXPECT_FALSE(enemy.richText());
    EXPECT_EQ(versus.enemyRank(), versus.playerRank());
    EXPECT_EQ(versus.gameObject().find("Picture")->getComponent<engine::Image>()->sprite(), "Arenas/HarbourDuskLoading")
        << "the arena of the room's scene 5";
    EXPECT_FLOAT_EQ(versus.gameObject().find("Enemy/Ready")->getComponent<engine::CanvasGroup>()->alpha(), 1)
        << "a bot is as ready as its player";
    EXPECT_GT(VersusScreen::showTime, 0);
    EXPECT_TRUE(canvasSystem.sprites().find("Arenas/HarbourDuskLoading").has_value()) << "the loading pictures are JPEG";
}

TEST_F(FlowTest, LeavingTheBattleLosesTheStakeOnceAndLeavesTheRoomOnce) {
    data::UserRecord& me = data.Me();
    me.playerRating = 300;
    // The rank is looked up from the rating so that the two agree, since the loss worked out below
    // depends on the rank's factor.
    me.playerRank = data.game->playerRankTable->GetRecordByRaiting(300)->id;
    me.Save();
    data.user->user->MakeBet();  // as the versus screen places it
    const data::PlayerRankRecord& rank = *data.game->playerRankTable->GetRecordById(me.playerRank);
    auto& screen =
        open<GameScreen>(ViewName::GameScreen, {},
                         framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud);
    frames(2);
    // The leave button is reached through the spectator view, and the assertion below confirms it
    // is really visible before it is pressed.
    dispatch(framework::NotificationType::SpectatorMode);
    frames(1);
    auto* leave = screen.gameObject().find("Spectator/Leave")->getComponent<engine::Button>();
    ASSERT_TRUE(leave->gameObject().activeInHierarchy());
    leave->onClick.invoke();
    // The second press must neither charge the stake again nor leave the room again.
    leave->onClick.invoke();
    EXPECT_EQ(multiplayer.leftRoom, 1);
    // Half of the rank's factor is taken off and rounded, halves going away from zero. A factor of
    // 25 would give lround(-12.5) = -13 and a rating of 287.
    const int lost = 300 + static_cast<int>(std::lround(-rank.formulaKDown * 0.5f));
    // What the player's file holds, read beside the open database that the screens' services still use.
    data::UserDBManager file(data.context, data.folder.path / "persistent", [this] { return data.deviceId; });
    // Reads the saved file instead of the record in memory, so a loss that was applied but not
    // saved would fail here.
    file.LoadNow();
    EXPECT_EQ(file.user->Current().playerRating, lost);
    EXPECT_FLOAT_EQ(file.user->Current().playerBetRaiting, 0) << "the next versus screen has no stake left to settle";
    file.Shutdown();
}

TEST_F(FlowTest, TheKillFeedSkipsPlayersNoLongerInTheRoster) {
    startMatch();
    auto& screen =
        open<GameScreen>(ViewName::GameScreen, {},
                         framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud);
    frames(2);
    engine::GameObject& feed = *screen.gameObject().find("UILayer/PointCaptureWidget/Feed");
    const auto lines = [&feed] {
        // A line object may be present but inactive, so only active ones count as shown.
        return std::ranges::count_if(feed.children(), [](const engine::GameObject* line) { return line->activeSelf(); });
    };
    const std::int32_t known = battle.mode->playerGameInfos()[0].id, gone = 9999;
    // Tries the missing player in each of the two positions, as one unknown id is enough to drop
    // the message.
    for (const auto& ids : {std::vector<std::int32_t>{known, gone}, {gone, known}})
        dispatch(framework::NotificationType::KillMessage, ids);
    // Here the first number is a player and the second the length of the series, unlike the two
    // players of a kill message.
    dispatch(framework::NotificationType::KillSeriesMessage, std::vector<std::int32_t>{gone, 2});
    frames(1);
    EXPECT_EQ(lines(), 0);
    // The counterpart with known ids: without it, a feed that never shows anything would pass the
    // check above.
    dispatch(framework::NotificationType::KillMessage, std::vector<std::int32_t>{known, known});
    dispatch(framework::NotificationType::KillSeriesMessage, std::vector<std::int32_t>{known, 2});
    frames(1);
    EXPECT_EQ(lines(), 2);
}

TEST_F(FlowTest, TheCaptureBarGoesOnceTheTankLeavesThePointOrDiesOnIt) {
    // The camera rig and its target are in place before the match starts and the screen opens.
    engine::GameObject& rig = world.createObject("MainCamera");
    rig.createChild("pivot").addComponent<engine::Camera>();
    rig.addComponent<combat::Bulwark_MainCamera>().SetTarget(world.createObject("Tank"));
    startMatch();
    auto& screen =
        open<GameScreen>(ViewName::GameScreen, {},
                         framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud);
    frames(2);
    ASSERT_TRUE(battle.points);
    match::CapturePoint* point = battle.points->capturePoints()[1];
    const std::int32_t team = battle.mode->GetGameInfoById(battle.mode->localActor())->team;
    engine::GameObject& bar = *screen.gameObject().find("UILayer/PointCaptureWidget/Capture");
    auto* countdown = bar.find("Time")->getComponent<engine::Label>();
    // Sends what a capture point reports when a tank enters or leaves. std::any keeps the exact
    // type, so the pointer, the bool and the std::int32_t must be passed in this order and with
    // these types.
    const auto report = [&](bool entered, std::int32_t side) {
        dispatch(framework::NotificationType::UpdateCapturePoint, std::vector<std::any>{point, entered, side});
        frames(2);
    };
    report(true, team);
    EXPECT_TRUE(bar.activeSelf());
    // Capture progress is signed by side, so the expected countdown is worked out from
    // +maxProgress for team 1 and from -maxProgress for team 0.
    EXPECT_EQ(countdown->text(), CaptureCountdown(team == 1 ? point->maxProgress() : -point->maxProgress()));
    // 1 - team swaps 0 and 1 to name the opposing side.
    report(false, 1 - team);  // the other side's tank leaving says nothing of ours
    EXPECT_TRUE(bar.activeSelf());
    // The point reports a tank of ours that left its zone or was destroyed in it alike.
    report(false, team);
    EXPECT_FALSE(bar.activeSelf()) << "a bar that no longer follows its point would stand still with its countdown";
    // Hiding the bar is not final: entering the point again must bring it back.
    report(true, team);
    EXPECT_TRUE(bar.activeSelf());
}

TEST_F(FlowTest, OnlyTheFirstTutorialBattleLoadsBehindTheTutorialCover) {
    tutorial.running = true;
    // The tutorial keeps running in both passes, so only the number of battles fought decides: 0
    // shows the cover, 1 does not.
    for (auto [battles, covered] : {std::pair{0, true}, {1, false}}) {
        data.Me().tutorialBattleCount = battles;
        auto& versus = open<VersusScreen>(
            ViewName::VersusScreen, {},
            framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud);
        frames(2);
        EXPECT_EQ(versus.gameObject().find("TutorialCover")->activeSelf(), covered) << battles << " tutorial battles";
        // Closed before the count changes, so that the next pass opens the view afresh with the
        // new number.
        dialogs->closeDialogByName(ViewName::VersusScreen, true);
        frames(2);
    }
}

TEST_F(FlowTest, ASideIsChosenOnceAndTheChoiceGoesASecondAfterTheMatchBegins) {
    // Collects each side announced, which shows both the value and how often it was sent.
    struct Heard {
        std::vector<int> sides;
        void On(framework::NotificationType, const framework::NotificationParams& p) { sides.push_back(std::any_cast<int>(p)); }
    } heard;
    framework::App::SharedNotificationDispatcher().subscribe(framework::NotificationType::StartGameWithSide,
                                                             framework::NotificationHandler(&heard, &Heard::On));
    // The fixture registers only the game mode. The controller whose phase changes below has to be
    // registered too, before the screen opens.
    matches.setGameController(battle.controller.get());
    auto& choice = open<ChooseSideScreen>(ViewName::ChooseSideScreen);
    frames(3);
    choice.OnSideClick(1);
    choice.OnSideClick(0);  // a second press changes nothing
    // The dispatcher is shared and outlives this test, while the listener is a local object, so it
    // must be taken off before the test ends. The choice is announced during the click itself, so
    // nothing is missed by stopping here.
    framework::App::SharedNotificationDispatcher().unsubscribe(framework::NotificationType::StartGameWithSide,
                                                               framework::NotificationHandler(&heard, &Heard::On));
    EXPECT_EQ(heard.sides, std::vector<int>{1});
    EXPECT_FALSE(choice.gameObject().find("Panel/Sides/SideA")->getComponent<engine::Button>()->interactable());
    frames(30);
    EXPECT_TRUE(isOpen(ViewName::ChooseSideScreen)) << "the match has not begun";
    // The closing second is counted from this change of phase and not from the click, which is why
    // the 30 frames before it left the screen open.
    battle.controller->SetGamePhase(match::GamePhase::Playing, 0, match::GameEndTypes::Kills);
    frames(15);
    EXPECT_TRUE(isOpen(ViewName::ChooseSideScreen)) << "it stays a second";
    // 15 + 30 frames make 1.5 s since the match began, past the second it stays.
    frames(30);
    EXPECT_FALSE(isOpen(ViewName::ChooseSideScreen));
}

// The wait for an opponent, with a single place and no match started. The rank is saved before the
// screen opens, as it decides how long the wait lasts.
class Search : public FlowTest {
protected:
    Search() : FlowTest(match::GameMode::PointsCapture, 1) {}
    void SetUp() override {
        data::UserRecord& u = data.Me();
        u.playerRank = 5;  // above the bot-only ranks: the full wait
        u.Save();
    }
};

TEST_F(Search, WaitsCountingUpThenHandsOverToTheArenaWithTheQueuePaused) {
    auto& screen = open<LookingForOpponentScreen>(ViewName::LookingForOpponentScreen, {}, framework::DialogCreationOptions::None);
    frames(5);
    EXPECT_EQ(text(screen.gameObject(), "Panel/WaitTimer"), locale->GetString("ids_starting")) << "the first second";
    // 65 frames, or about 2.2 s, have passed. The first second shows the starting text and the
    // count begins after it, so the label reads 1 and not 2.
    frames(60);
    EXPECT_EQ(text(screen.gameObject(), "Panel/WaitTimer"), locale->GetString("ids_waiting") + " 1");
    EXPECT_TRUE(screen.gameObject().find("Panel/Buttons/Exit")->activeSelf());
    // Another 480 frames bring the total to 545, about 18.2 s, by which time the wait has ended
    // and the hand-over is done.
    frames(30 * 16);
    EXPECT_FALSE(battle.relay.isMessageQueueRunning()) << "paused across the arena's load";
    EXPECT_GE(multiplayer.stoppedSearch, 1);
    EXPECT_FALSE(isOpen(ViewName::LookingForOpponentScreen));
    EXPECT_TRUE(isOpen(ViewName::LoadingScreen));
    EXPECT_EQ(levelLoader.loaded, std::vector<int>{multiplayer.targetGameLevel}) << "the arena of the room, once";
    // The recording loader only notes the level and brings up no arena, so the test itself sets
    // the queue running again.
    battle.relay.setMessageQueueRunning(true);
}

TEST_F(Search, AnExitStopsTheWaitAndTheSearchAtOnceAndLeavesTheQueueRunning) {
    auto& screen = open<LookingForOpponentScreen>(ViewName::LookingForOpponentScreen, {}, framework::DialogCreationOptions::None);
    frames(45);
    screen.OnExitButtonClick();
    // A repeated press must be ignored before anything happens: the room, the offline switch and
    // the tap sound are each counted once.
    screen.OnExitButtonClick();
    EXPECT_EQ(multiplayer.leftRoom, 1);
    EXPECT_EQ(multiplayer.switchedOffline, 1);
    EXPECT_EQ(std::ranges::count(sound.played, "UITap"), 1);
    EXPECT_GE(multiplayer.stoppedSearch, 1);
    // 20 s is longer than the whole wait, so a timer that survived the exit would have handed over
    // by now.
    frames(30 * 20);
    EXPECT_TRUE(battle.relay.isMessageQueueRunning());
    EXPECT_FALSE(isOpen(ViewName::LookingForOpponentScreen));
    EXPECT_FALSE(isOpen(ViewName::LoadingScreen)) << "no hand-over after the exit";
    EXPECT_TRUE(levelLoader.loaded.empty());
}

TEST_F(Search, ALostConnectionClosesTheScreenOnceWithoutAHandOver) {
    auto& screen = open<LookingForOpponentScreen>(ViewName::LookingForOpponentScreen, {}, framework::DialogCreationOptions::None);
    frames(45);
    ASSERT_TRUE(battle.relay.isConnected());
    // Turning offline mode off ends the offline connection, which stands for a lost link here. The
    // assertion before it makes sure there was a link to lose.
    battle.relay.setOfflineMode(false);
    frames(2);
    EXPECT_TRUE(screen.ended());
    frames(30 * 20);
    EXPECT_TRUE(battle.relay.isMessageQueueRunning());
    EXPECT_FALSE(isOpen(ViewName::LoadingScreen));
    // With the link gone there is no room to leave, so the screen must end without asking for it.
    EXPECT_EQ(multiplayer.leftRoom, 0);
}

// The link can break in the frame between the lobby's panels closing for the arena and the arena's load: the hand-over
// goes on (the arena's own loss of the link takes the player back), as nothing else would bring the lobby back.
TEST_F(Search, ALinkLostAsTheLobbyClosesForTheArenaStillHandsOver) {
    struct BreakOnLobbyClose {
        platform::relay::RelayClient* relay = nullptr;
        void On(framework::NotificationType, const framework::NotificationParams& p) {
            const auto* params = std::any_cast<framework::CloseDialogNotificationParams>(&p);
            // The pointer form of any_cast gives null for other payloads, so they are skipped. The
            // connection check makes the break happen once even if the panel is closed repeatedly.
            if (params && params->viewName == ViewName::MainMenuPanel && relay->isConnected()) relay->setOfflineMode(false);
        }
    } breaker{&battle.relay};
    framework::App::SharedNotificationDispatcher().subscribe(framework::NotificationType::CloseDialog,
                                                             framework::NotificationHandler(&breaker, &BreakOnLobbyClose::On));
    open<LookingForOpponentScreen>(ViewName::LookingForOpponentScreen, {}, framework::DialogCreationOptions::None);
    frames(30 * 18);
    // The breaker is a local object and must not stay subscribed to the shared dispatcher after
    // the test.
    framework::App::SharedNotificationDispatcher().unsubscribe(framework::NotificationType::CloseDialog,
                                                               framework::NotificationHandler(&breaker, &BreakOnLobbyClose::On));
    // Also proves that the breaker was triggered; if the link had held, the checks below would
    // only repeat the ordinary hand-over.
    ASSERT_FALSE(battle.relay.isConnected()) << "the lobby closed for the arena";
    EXPECT_FALSE(isOpen(ViewName::LookingForOpponentScreen));
    EXPECT_TRUE(isOpen(ViewName::LoadingScreen));
    EXPECT_EQ(levelLoader.loaded, std::vector<int>{multiplayer.targetGameLevel});
    battle.relay.setMessageQueueRunning(true);
}

// A match in progress with a stake placed, as a result needs one to settle. The rating is noted
// beforehand so that the tests can measure the change.
class Result : public FlowTest {
protected:
    void SetUp() override {
        startMatch();
        data.user->user->MakeBet();
        before = data.Me().playerRating;
    }
    // Ends the match on paper and opens the result. The outcome and the kills must be set first,
    // because the settlement is made as the dialog opens; the three kills also earn the player the
    // MVP title on a win.
    ResultDialog& finish(bool win) {
        battle.mode->winnerState = win;
        localEntry().killCount = 3;
        return open<ResultDialog>(ViewName::ResultScreen);
    }
    int before = 0;
};

TEST_F(Result, AWinSettlesOnceHoldsTheAnimationAndLeavesOnTheSecondPress) {
    ResultDialog& result = finish(true);
    const Settlement& s = result.settlement();
    EXPECT_TRUE(s.isWinner);
    // Checked before a single frame has passed: the rating is settled on opening, and the
    // animation merely shows it afterwards.
    EXPECT_EQ(data.Me().playerRating, before + s.incomingRatingPoints);
    EXPECT_EQ(data.Me().playerBetRaiting, 0);
    EXPECT_TRUE(s.isMvp);
    frames(3);
    result.OnButtonExit();
    EXPECT_EQ(multiplayer.leftRoom, 0) << "the first press only ends the hold";
    // 63 frames, about 2.1 s, after opening the counter has climbed to the final rating; the
    // rewards get two more seconds to appear.
    frames(60);
    EXPECT_EQ(text(result.gameObject(), "Content/Column/Rewards/Progress/Rating/Value/Current"),
              std::to_string(before + s.incomingRatingPoints));
    frames(60);
    EXPECT_FLOAT_EQ(result.gameObject().find("Content/Column/Rewards/Won")->getComponent<engine::CanvasGroup>()->alpha(), 1)
        << "the rewards show once the animation ends";
    EXPECT_TRUE(result.gameObject().find("Content/Column/Rewards/Won/Chest")->activeSelf());
    result.OnButtonExit();
    // The room is left by the press before this one, and this one must not leave it again.
    result.OnButtonExit();
    EXPECT_EQ(multiplayer.leftRoom, 1);
    EXPECT_TRUE(multiplayer.clearedToken);
    EXPECT_EQ(data.Me().playerRating, before + s.incomingRatingPoints) << "nothing is settled twice";
}

TEST_F(Result, ALossShowsItsOwnMinusSignAndNoChest) {
    data::UserRecord& me = data.Me();
    // The rating noted in the setup is replaced along with the player's, since the expected loss
    // is measured from it. The rank is set to match.
    me.playerRating = before = 300;
    me.playerRank = data.game->playerRankTable->GetRecordByRaiting(300)->id;
    me.Save();
    ResultDialog& result = finish(false);
    // 270 frames, or 9 s, let the animation finish without a press.
    frames(30 * 9);
    // A negative number already brings its sign, so a loss of 15 must read "-15" and not gain a
    // second one.
    EXPECT_EQ(text(result.gameObject(), "Content/Column/Rewards/Progress/Rating/Value/Change"),
              std::to_string(result.settlement().incomingRatingPoints));
    EXPECT_LT(result.settlement().incomingRatingPoints, 0);
    EXPECT_EQ(me.playerRating, before + result.settlement().incomingRatingPoints);
    EXPECT_FALSE(result.gameObject().find("Content/Column/Rewards/Won/Chest")->activeSelf());
    EXPECT_FALSE(result.gameObject().find("Content/Column/Buttons/Double")->activeSelf());
    // The tabs exclude each other: showing the team hides the rewards.
    result.OnTabButtonClick(ResultDialog::ResultTab::Team);
    frames(2);
    EXPECT_EQ(result.gameObject().find("Content/Column/Team/Allies/Rows")->children().size(), 3u);
    EXPECT_TRUE(result.gameObject().find("Content/Column/Team")->activeSelf());
    EXPECT_FALSE(result.gameObject().find("Content/Column/Rewards")->activeSelf());
}

/// Counts the dialogs asked for by name, with their data.
struct ShowRequests {
    void onShow(framework::NotificationType, const framework::NotificationParams& params) {
        // Other payloads yield null and are skipped; a request is copied, so it can be examined
        // after the dispatch is over.
        if (const auto* show = std::any_cast<framework::ShowDialogNotificationParams>(&params)) requests.push_back(*show);
    }
    std::vector<framework::ShowDialogNotificationParams> requests;
};

TEST_F(Result, AChestWonWithEverySlotFullIsBoughtOpenWithGemsWithoutTouchingTheFreeChestWait) {
    data::UserRecord& u = data.Me();
    // Fills all four slots, leaving nowhere to put the chest that is won. The settlement then
    // reports slot -1 and a price for opening it at once.
    for (int slot = 0; slot < 4; ++slot) u.ChestSlot(slot) = 101;
    u.gems = 0;
    // A copy, taken before anything is opened, to compare with at the end.
    const data::DateTime freeChestOpened = u.shopFreeChestOpenDate;
    u.Save();
    // The shop's dialog is not part of these screens: an alert stands in for its template.
    uiSettings->Data._names.push_back(ViewName::NotEnoughGoldDialog);
    uiSettings->Data._prefabs.push_back(assets.load<engine::Template>("UI/Alert"));
    ResultDialog& result = finish(true);
    const Settlement& s = result.settlement();
    ASSERT_NE(s.chest, nullptr);
    ASSERT_EQ(s.chestSlot, -1);
    ASSERT_GT(s.unlockNowPrice, 0);
    frames(30 * 9);
    EXPECT_TRUE(result.gameObject().find("Content/Column/Rewards/Won/Chest/OpenNow")->activeSelf());
    EXPECT_TRUE(result.gameObject().find("Content/Column/Rewards/Won/Chest/Full")->activeSelf());

    ShowRequests shown;
    // Kept in a variable so that the same handler is given to subscribe and unsubscribe.
    // Subscribing after the result has opened keeps its own request out of the list.
    framework::NotificationHandler handler(&shown, &ShowRequests::onShow);
    framework::App::SharedNotificationDispatcher().subscribe(framework::NotificationType::ShowDialog, handler);
    // Three gems short of the price, so the purchase must stop and pass 3 to the dialog.
    u.gems = s.unlockNowPrice - 3;
    u.Save();
    result.OnOpenCaseButtonClick();
    ASSERT_EQ(shown.requests.size(), 1u);
    EXPECT_EQ(shown.requests[0].viewName, ViewName::NotEnoughGoldDialog);
    EXPECT_EQ(std::any_cast<int>(shown.requests[0].data), 3) << "the shortfall";
    EXPECT_EQ(multiplayer.leftRoom, 0);

    u.gems = s.unlockNowPrice + 7;
    u.Save();
    // Resumes the purchase that was halted for lack of gems, now with 7 more than the price.
    dispatch(framework::NotificationType::ContinueToPurchasingResultDialogCase);
    framework::App::SharedNotificationDispatcher().unsubscribe(framework::NotificationType::ShowDialog, handler);
    // The price leaves 7 gems, but the chest may hold gems itself and these are added. At a price
    // of 20, a balance of 27 and 5 gems in the chest, 12 remain.
    EXPECT_EQ(
        data.Me().gems, 7 + [&] {
            int gems = 0;
            // An entry without a positive item id is money and not an item, so only such entries
            // in gems count towards the balance.
            for (const data::ItemData& item : playerData.BoxOpenRewardList)
                if (item.idItem <= 0 && item.moneyType == data::MoneyType::Gems) gems += item.count;
            return gems;
        }());
    EXPECT_EQ(playerData.BattleChestUnlockedNowReward, s.chest);
    EXPECT_FALSE(playerData.BoxOpenRewardList.empty());
    EXPECT_EQ(data.Me().shopFreeChestOpenDate, freeChestOpened) << "the shop's free chest keeps its wait";
    EXPECT_EQ(multiplayer.leftRoom, 1) << "bought open, the result is left";
}

}  // namespace
}  // namespace ui::battle::testing
