/*
 * Checks the progression screens in two ways: pure functions are called with plain numbers, and
 * dialogs are opened inside a running game and driven through the handlers that a finger or button
 * would reach. The scene tests build on one fixture, which opens a dialog by notification, steps
 * frames and hands back its controller. They then read results from the player's tables, the
 * services or the labels on screen. What must survive the end of the game is read after restart(),
 * which makes dialogs, panels and services found earlier stale, so they are looked up again. The
 * leaderboard tests also sign in extra accounts on the back-end before the screen is opened.
 */
#include "../lobby/LobbyFixture.h"

#include "combat/tank/Bulwark_UIDragController.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/MissionTables.h"
#include "data/gamedb/RankTables.h"
#include "data/services/GameOptionsService.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserMissionTables.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "framework/ui/NotificationParams.h"
#include "ui/progression/DailyMissionController.h"
#include "ui/progression/EnterNameDialog.h"
#include "ui/progression/GameOptionsDialog.h"
#include "ui/progression/ProfileDialog.h"
#include "ui/progression/RankListItem.h"
#include "ui/progression/RanksScreenNew.h"
#include "ui/progression/TrophyListItem.h"
#include "ui/progression/TrophyRoadView.h"
#include "ui/progression/UserProfileScreen.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/device/ServerAddresses.h"
#include "platform/social/SandboxSocial.h"
#include "ui/progression/LeaderboardListItem.h"
#include "ui/progression/LeaderboardScreen.h"

#include <chrono>
#include <limits>
#include <thread>

namespace ui::progression {
namespace {

using framework::NotificationType;
using framework::ViewName;
using State = data::UserRaitingRewardTable::RaitingRewardStates;

// ---- rules that need no scene ----

TEST(RanksSnap, ALiftMovesOneRankFromWhereTheFingerLandedUnlessTheDragWasLong) {
    // Five ranks: positions 0, 0.25, 0.5, 0.75, 1.
    struct Case {
        // By the rows below, p is where the list stands at the lift and s where it stood when the
        // finger landed. From 0.5 to 0.55 is a short drag up, so the target is one step of 0.25
        // above the start, 0.75, although 0.5 is nearer. From 0.25 to 0.95 is a long one, and the
        // rank nearest to 0.95 is 1.
        float p, s;
        bool rightHalf;
        // Empty means that no snap is wanted, which differs from a snap to the position the list
        // already has.
        std::optional<float> target;
        const char* what;
    };
    // With p equal to s the lift counts as a tap, and only then does rightHalf decide. The two
    // short drags carry the opposite half on purpose, so a result that followed the half instead
    // of the direction would fail.
    for (const Case& c : {Case{0.5f, 0.5f, true, 0.75f, "a tap on the right goes up"},
                          Case{0.5f, 0.5f, false, 0.25f, "a tap on the left goes down"},
                          Case{1.f, 1.f, true, std::nullopt, "a tap right of the last rank does nothing"},
                          Case{0.f, 0.f, false, std::nullopt, "a tap left of the first rank does nothing"},
                          Case{0.55f, 0.5f, false, 0.75f, "a short drag up ends one rank up"},
                          Case{0.3f, 0.5f, true, 0.25f, "a short drag down ends one rank down, nearest or not"},
                          Case{0.95f, 0.25f, false, 1.f, "a long drag ends on the nearest rank"}})
        EXPECT_EQ(RanksScreenNew::SnapTarget(c.p, c.s, 5, c.rightHalf), c.target) << c.what;
}

TEST(ResultRoad, TheBarsShowTheRatingBeforeAndAfterTheMatch) {
    // The arguments are the rating after the match, its change, and the two ends of the road. Here
    // 80 - 20 gives 60 before; the road is 50 long, so the win bar reaches (80 - 60) / 50 = 0.4
    // and the current bar stays at 0.
    const ResultRoadBars win = ComputeResultRoadBars(true, 80, 20, 60, 110);
    EXPECT_EQ(win.before, 60);
    EXPECT_FLOAT_EQ(win.current, 0.f);
    EXPECT_FLOAT_EQ(win.win, 0.4f);
    EXPECT_FLOAT_EQ(win.lose, 0.f);
    EXPECT_FLOAT_EQ(win.labelAt, 0.f);
    // On a loss the rating before is the higher one: 70 + 10 = 80. The current bar stops at the
    // new rating, (70 - 60) / 50 = 0.2, and the lose bar reaches the old one, (80 - 60) / 50 =
    // 0.4. In both cases the label stands at the end of the current bar.
    const ResultRoadBars loss = ComputeResultRoadBars(false, 70, -10, 60, 110);
    EXPECT_EQ(loss.before, 80);
    EXPECT_FLOAT_EQ(loss.current, 0.2f);
    EXPECT_FLOAT_EQ(loss.lose, 0.4f);
    EXPECT_FLOAT_EQ(loss.labelAt, 0.2f);
}

TEST(MissionCountdown, HoursRunPastADay) {
    // Hours are not wrapped into days, so 93784 seconds read 26:03:04. Fractions are dropped, not
    // rounded, so 59.9 does not become a full minute, and a time already past shows zero instead
    // of a minus sign.
    for (auto [seconds, text] : {std::pair{26 * 3600.0 + 3 * 60 + 4, "26:03:04"}, {59.9, "00:00:59"}, {-5.0, "00:00:00"}})
        EXPECT_EQ(DailyMissionController::FormatCountdown(seconds), text) << seconds;
}

TEST(ContactMail, SpacesBecomePercentTwentyAndAPlusStaysAPlus) {
    // A literal plus has to be escaped, because many readers of a query turn a bare plus into a
    // space.
    EXPECT_EQ(GameOptionsDialog::EscapeURL("a b+c"), "a%20b%2Bc");
    // Escaping works on UTF-8 bytes, so one letter outside ASCII gives two escapes here.
    EXPECT_EQ(GameOptionsDialog::EscapeURL("ü"), "%C3%BC");
}

TEST(Profile, TheBestPlaceAndTheBarHaveAnAnswerWithoutAPlaceOrANextLevel) {
    // The largest int32 stands for no place yet. Real places count from 0, so 0 is shown as 1.
    EXPECT_EQ(ProfileDialog::BestPlaceText(std::numeric_limits<std::int32_t>::max()), "-");
    EXPECT_EQ(ProfileDialog::BestPlaceText(0), "1");
    // Without a next level both bounds are equal and the share would be 0 / 0, so the flag must
    // decide first and give a full bar. With a next level the fill is (150 - 100) / (200 - 100) =
    // 0.5.
    EXPECT_FLOAT_EQ(ProfileDialog::LevelFill(500, 500, 500, false), 1.f);
    EXPECT_FLOAT_EQ(ProfileDialog::LevelFill(150, 100, 200, true), 0.5f);
}

TEST(LeaderboardAvatar, OnlyAWebAddressIsFetched) {
    for (auto [address, fetched] : {std::pair{"https://pictures.example/a.png", true},
                                    {"HTTP://pictures.example/a.png", true},
                                    {"http://", false},
                                    {"file:///etc/passwd", false},
                                    {"ftp://pictures.example/a.png", false},
                                    {"javascript:alert(1)", false},
                                    {"", false}})
        EXPECT_EQ(LeaderboardListItem::IsFetchableAddress(address), fetched) << address;
}

TEST(NameEntry, ANameIsCutByCharactersNotBytes) {
    EXPECT_EQ(EnterNameDialog::Truncate("Kommandant", 4), "Komm");
    // Each Cyrillic letter takes two bytes in UTF-8, so six characters are twelve bytes. A cut
    // after six bytes would leave only three letters.
    EXPECT_EQ(EnterNameDialog::Truncate("ТанкистИван", 6), "Танкис");
    EXPECT_EQ(EnterNameDialog::Truncate("Ace", 15), "Ace");
}

// ---- the screens in the running game ----

class Progression : public lobby::testing::LobbyGame {
protected:
    // The frames give the dialog time to be created and set up before it is looked up. The
    // reference is good only while that dialog stays open, so tests that close it or restart call
    // this again.
    template <class T>
    T& show(ViewName view, std::any data = {}) {
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(view, framework::DialogCreationOptions::None, std::move(data)));
        frames(12);
        T* dialog = open<T>(view);
        // A fatal ASSERT needs a function that returns void, so a missing dialog is reported by an
        // exception, which ends the test.
        if (!dialog) throw std::runtime_error("the dialog did not open");
        return *dialog;
    }
    // Fetched at each call and not kept, so the same expression works after restart(). The service
    // must be registered, because the pointer is dereferenced unchecked.
    data::IPlayerDataService& player() { return *service<data::IPlayerDataService>(); }
    data::UserDBManager& user() { return data->user(); }
    // Only the position is filled in, the centre of the target's rectangle on screen, so the
    // target must already be laid out.
    static engine::Finger FingerOn(engine::Component& target) {
        engine::Finger finger;
        finger.screenPosition = target.getComponent<engine::RectTransform>()->screenRect().center();
        return finger;
    }
    /// Every target of the daily mission reached, as matches would.
    void completeDailyMission() {
        data::UserMissionTable& missions = *user().userMissionTable;
        const data::MissionRecord* mission = missions.GetMissionByGroup(1);
        ASSERT_NE(mission, nullptr);
        const auto goals = data->game().missionTargetTable->GetMissionTargets(mission->id);
        // Progress is set to exactly the value the goal asks for, matched by the goal's id. Save()
        // matters for the tests that restart: without it the completed mission would live only in
        // memory.
        for (data::UserMissionTargetRecord* target : user().userMissionTargetTable->GetMissionTargets(mission->id)) {
            for (const data::MissionTargetRecord* goal : goals)
                if (goal->id == target->idMissionTarget) target->completeParam = goal->param;
            target->Save();
        }
        ASSERT_TRUE(missions.IsMissionCompleteByGroup(1));
    }
};

/// The game ends the moment a grant has saved its coins: an exception thrown from there stands for the kill.
class GameEndsAtTheCoins {
public:
    // The event is static and shared by the whole process, so the handler stays registered until
    // the destructor removes it. It counts before it throws, which lets a test tell that the coins
    // were really reached.
    GameEndsAtTheCoins()
        : _handle(data::UserTable::onAddUserCoins.Add([this](int, data::IncomeMoneyReasons) {
              ++ended;
              throw std::runtime_error("the game ends here");
          })) {}
    ~GameEndsAtTheCoins() { data::UserTable::onAddUserCoins.Remove(_handle); }
    // The handler holds this object's address, and a copy would remove the same handle a second
    // time.
    GameEndsAtTheCoins(const GameEndsAtTheCoins&) = delete;
    GameEndsAtTheCoins& operator=(const GameEndsAtTheCoins&) = delete;

    // Declared before the handle, so it is already zero when the handler is registered.
    int ended = 0;

private:
    int _handle;
};

class ProgressionWithRating : public Progression {
protected:
    // Rank 2 begins at 60, where a reward lies on both roads that meet there.
    std::vector<std::string> playerWrites() const override {
        // 65 lies just past the threshold of 60: the reward at 60 can be claimed, while those
        // above 65 on the same road cannot.
        return {"completeTutorialStages=4", "playerName=Scout", "playerRaiting=65", "playerRank=2"};
    }
    void SetUp() override {
        // The base has to run first, because the user tables belong to the game it starts.
        Progression::SetUp();
        // As a settled match does: every reward up to the rating becomes claimable.
        user().userRaitingReward->CheckRaiting(65);
    }
};

TEST_F(ProgressionWithRating, ARewardOnTwoRoadsIsTakenOnce) {
    auto& ranks = show<RanksScreenNew>(ViewName::RanksScreen);
    ASSERT_NE(ranks.CurrentItem(), nullptr);
    EXPECT_EQ(ranks.CurrentItem()->Rank(), 2);
    std::vector<TrophyRoadView*> roads = ranks.CurrentItem()->gameObject().getComponentsInChildren<TrophyRoadView>();
    ASSERT_EQ(roads.size(), 2u);
    std::vector<TrophyListItem*> atThreshold;
    // A road can hold empty places, hence the check before the record is read.
    for (TrophyRoadView* road : roads)
        for (const auto& trophy : road->Trophies())
            if (trophy && trophy->RaitingRewardRecord()->raiting == 60) atThreshold.push_back(trophy.getOrNull());
    ASSERT_EQ(atThreshold.size(), 2u) << "the reward at the rank's threshold ends one road and starts the next";
    const int id = atThreshold[0]->RaitingRewardRecord()->id;
    // The state names mislead: NotComplete means reached and waiting to be claimed, Complete means
    // taken, and NotFound is what a reward not yet reached reports.
    ASSERT_EQ(user().userRaitingReward->GetState(id), State::NotComplete);
    // Emptied so that whatever is in the list afterwards comes from the taps below.
    player().BoxOpenRewardList.clear();

    // Both looks of the reward are tapped before the chest opening takes the screen away.
    roads[0]->OnFingerDown(FingerOn(*atThreshold[0]));
    // No frame runs between the two taps, so this one still reaches a live road although the first
    // has already claimed the reward.
    roads[1]->OnFingerDown(FingerOn(*atThreshold[1]));
    EXPECT_EQ(user().userRaitingReward->GetState(id), State::Complete);
    EXPECT_FALSE(player().BoxOpenRewardList.empty()) << "the chest was rolled and granted";
    frames(3);
    EXPECT_EQ(open<RanksScreenNew>(ViewName::RanksScreen), nullptr) << "a chest closes the ranks for its opening";

    // Opened again, both roads show the reward taken, and a tap on it grants nothing.
    player().BoxOpenRewardList.clear();
    // The first screen has closed, so its roads and trophies must not be used any more. The new
    // ones are built from the stored state.
    auto& again = show<RanksScreenNew>(ViewName::RanksScreen);
    for (TrophyRoadView* road : again.CurrentItem()->gameObject().getComponentsInChildren<TrophyRoadView>())
        for (const auto& trophy : road->Trophies())
            if (trophy && trophy->RaitingRewardRecord()->id == id) {
                EXPECT_EQ(trophy->GetState(), State::Complete);
                road->OnFingerDown(FingerOn(*trophy));
            }
    EXPECT_TRUE(player().BoxOpenRewardList.empty());
    EXPECT_NE(open<RanksScreenNew>(ViewName::RanksScreen), nullptr);
}

TEST_F(ProgressionWithRating, AnUnreachedRewardGrantsNothing) {
    auto& ranks = show<RanksScreenNew>(ViewName::RanksScreen);
    TrophyRoadView* next = nullptr;
    // Two roads meet at 60, one ending there and one starting. The lower bound picks the one that
    // leads onward, where the unreached rewards lie.
    for (TrophyRoadView* road : ranks.CurrentItem()->gameObject().getComponentsInChildren<TrophyRoadView>())
        if (road->MinRating() == 60) next = road;
    ASSERT_NE(next, nullptr);
    for (const auto& trophy : next->Trophies()) {
        // Rewards up to 65 are claimable for this player and would rightly pay, so only the higher
        // ones are tapped.
        if (!trophy || trophy->RaitingRewardRecord()->raiting <= 65) continue;
        const int coins = player().Coins(), gems = player().Gems();
        next->OnFingerDown(FingerOn(*trophy));
        EXPECT_EQ(player().Coins(), coins);
        EXPECT_EQ(player().Gems(), gems);
        EXPECT_EQ(trophy->GetState(), State::NotFound);
    }
}

TEST_F(Progression, TheDailyMissionPaysOnceAndThenWaitsForTheNextDay) {
    auto* panel = find<DailyMissionController>();
    ASSERT_NE(panel, nullptr) << "the battle tab shows the daily mission";
    data::UserMissionTable& missions = *user().userMissionTable;
    completeDailyMission();
    // The panel does not follow direct changes to the tables, so Init() is called to make it read
    // the mission again.
    panel->Init();
    EXPECT_TRUE(panel->gameObject().find("Completed")->activeSelf());

    player().BoxOpenRewardList.clear();
    panel->GetReward();
    EXPECT_FALSE(player().BoxOpenRewardList.empty()) << "the mission's chest was rolled and granted";
    player().BoxOpenRewardList.clear();
    // The claim itself closes the mission, so the second call has nothing to pay. The list was
    // cleared in between, or the first chest would hide that.
    panel->GetReward();
    EXPECT_TRUE(player().BoxOpenRewardList.empty()) << "a second claim pays nothing";
    EXPECT_FALSE(missions.IsMissionCompleteByGroup(1));
}

TEST_F(Progression, ADailyMissionPanelWithoutAMissionHidesItselfAndPaysNothing) {
    auto* panel = find<DailyMissionController>();
    ASSERT_NE(panel, nullptr);
    data::UserMissionTable& missions = *user().userMissionTable;
    const data::UserMissionRecord* record = missions.GetRecordByGroup(1);
    ASSERT_NE(record, nullptr);
    // Both keys are read from the record before it goes; the pointer is not used after this.
    missions.RemoveRecord(record->id, record->idMission);
    ASSERT_EQ(missions.GetMissionByGroup(1), nullptr);
    panel->Init();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    player().BoxOpenRewardList.clear();
    const int coins = player().Coins();
    // Called directly although the panel is hidden: the claim has to cope with a missing mission
    // by itself and not rely on the button being out of reach.
    panel->GetReward();
    EXPECT_EQ(player().Coins(), coins);
    EXPECT_TRUE(player().BoxOpenRewardList.empty());
}

TEST_F(ProgressionWithRating, AClaimCutShortByTheEndOfTheGameIsNeitherPaidNorTaken) {
    const int coins = player().Coins();
    // Kept as a value, because the record it comes from does not outlive the restart below.
    const data::DateTime freeChestTaken = user().user->Current().shopFreeChestOpenDate;

    // The trophy at the rank's threshold pays a chest with coins in it.
    auto& ranks = show<RanksScreenNew>(ViewName::RanksScreen);
    // Two trophies stand at 60 and the loop keeps the last it meets. The road is kept along with
    // it, since the tap is handled by the road that holds the trophy.
    TrophyRoadView* road = nullptr;
    TrophyListItem* trophy = nullptr;
    for (TrophyRoadView* each : ranks.CurrentItem()->gameObject().getComponentsInChildren<TrophyRoadView>())
        for (const auto& item : each->Trophies())
            if (item && item->RaitingRewardRecord()->raiting == 60) road = each, trophy = item.getOrNull();
    ASSERT_NE(trophy, nullptr);
    const int reward = trophy->RaitingRewardRecord()->id;
    {
        // The inner block takes the handler off before restart(), so the exception can strike only
        // during the claim.
        GameEndsAtTheCoins end;
        EXPECT_THROW(road->OnFingerDown(FingerOn(*trophy)), std::runtime_error);
        ASSERT_EQ(end.ended, 1) << "the chest paid coins";
    }
    restart();
    // The exception left the claim after the coins were granted but before it finished. That the
    // old values come back shows that the reward's state and its payment are stored together or
    // not at all.
    EXPECT_EQ(player().Coins(), coins) << "nothing of the chest was kept";
    EXPECT_EQ(user().userRaitingReward->GetState(reward), State::NotComplete) << "the trophy can still be claimed";
    EXPECT_EQ(user().user->Current().shopFreeChestOpenDate.ms, freeChestTaken.ms) << "the free chest's timer did not restart";

    // The daily mission likewise.
    completeDailyMission();
    // The restart built a new lobby, so the panel is looked up afresh, and it reads the mission
    // completed just above through Init().
    auto* panel = find<DailyMissionController>();
    ASSERT_NE(panel, nullptr);
    panel->Init();
    {
        GameEndsAtTheCoins end;
        EXPECT_THROW(panel->GetReward(), std::runtime_error);
        ASSERT_EQ(end.ended, 1) << "the mission's chest paid coins";
    }
    restart();
    EXPECT_EQ(player().Coins(), coins);
    EXPECT_TRUE(user().userMissionTable->IsMissionCompleteByGroup(1)) << "the mission waits to be claimed again";

    // Claimed in full, each pays once.
    player().BoxOpenRewardList.clear();
    // With no handler in the way the same claim now runs to its end, which shows that the
    // interrupted one left nothing behind to block it.
    find<DailyMissionController>()->GetReward();
    EXPECT_GT(player().Coins(), coins);
    EXPECT_FALSE(user().userMissionTable->IsMissionCompleteByGroup(1));
}

TEST_F(Progression, TheQualityNamesFollowALanguageChosenInTheOpenOptions) {
    auto& options = show<GameOptionsDialog>(ViewName::GameOptionsDialog);
    auto* graphics = options.gameObject().find("Panel/Right/Graphics/Dropdown")->getComponent<engine::Dropdown>();
    auto* languages = options.gameObject().find("Panel/Right/Language/Dropdown")->getComponent<engine::Dropdown>();
    ASSERT_TRUE(graphics && languages);
    const auto& names = languages->options();
    const auto german = std::find(names.begin(), names.end(), "German");
    ASSERT_NE(german, names.end());
    // The handler takes the position in the dropdown's list, not the name. The other dropdown must
    // change at once, without the dialog being opened again.
    options.OnLanguageChanged(static_cast<int>(german - names.begin()));
    EXPECT_EQ(graphics->options(), (std::vector<std::string>{"Niedrig", "Mittel", "Hoch"}));
}

TEST_F(Progression, EveryOptionTakesEffectAndSurvivesARestart) {
    auto& options = show<GameOptionsDialog>(ViewName::GameOptionsDialog);
    options.OnMusicVolumeChanged(0.5f);
    options.OnSoundOn();  // the sound's on indicator mutes it
    options.OnSensetivityChanged(2.25f);
    options.OnGraphicsQualityChanged(0);
    // The argument is the index of the choice, not a rate: index 0 gives 30 frames per second.
    options.OnFramerateChanged(0);
    options.OnAimOn();  // the assist's on indicator turns it off
    EXPECT_EQ(world().time().targetFrameRate(), 30);
    EXPECT_TRUE(me().disableMagnetAim);
    // Closing takes some frames, so the test waits until the dialog is gone before it restarts.
    options.OnCloseButtonClick();
    frames(15);
    ASSERT_EQ(open<GameOptionsDialog>(ViewName::GameOptionsDialog), nullptr);

    restart();
    auto* saved = service<data::IGameOptionsService>();
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->MusicVolume(), 0.5f);
    // Muting is stored as a volume of zero, and the indicators checked below are drawn from that.
    EXPECT_FLOAT_EQ(saved->SoundVolume(), 0.f);
    EXPECT_FLOAT_EQ(saved->Sensetivity(), 2.25f);
    EXPECT_EQ(saved->GraphicsQuality(), 0);
    EXPECT_EQ(saved->Framerate(), 0);
    EXPECT_EQ(world().time().targetFrameRate(), 30);
    EXPECT_TRUE(me().disableMagnetAim);
    // The dialog opens on what was stored, with the mute shown on the sound's indicator.
    auto& again = show<GameOptionsDialog>(ViewName::GameOptionsDialog);
    EXPECT_TRUE(again.gameObject().find("Panel/Left/Sound/Off")->activeSelf());
    EXPECT_FALSE(again.gameObject().find("Panel/Left/Sound/On")->activeSelf());
    EXPECT_TRUE(again.gameObject().find("Panel/Left/Aim/Off")->activeSelf());

    // The aiming drag takes the stored sensitivity as a factor.
    auto& drag = world().createObject("AimingDrag").addComponent<combat::Bulwark_UIDragController>();
    drag.accelerationMovementX = drag.accelerationMovementY = 0.01f;
    // Both values are taken at the stored 2.25 before the sensitivity is set to 1. Dividing out
    // the drag's other factors this way leaves only the sensitivity to compare.
    const float stored = drag.GetHorizontalMovement(false);
    const float zoomed = drag.GetVerticalMovement(true);
    saved->SetSensetivity(1.0f);
    EXPECT_NEAR(stored, 2.25f * drag.GetHorizontalMovement(false), 1e-6f);
    EXPECT_NEAR(zoomed, 2.25f * drag.GetVerticalMovement(true), 1e-6f);
    // Needed because zero equals 2.25 times zero, so a drag that never moves would pass the two
    // checks above.
    EXPECT_NE(stored, 0.f);
}

TEST_F(Progression, TheProgressChoiceKeepsTheSideThatWasConfirmed) {
    int keptHere = 0, keptServer = 0;
    data::UserProfileChoice choice;
    choice.oldProgressUser = {{"playerName", "Veteran"}, {"playerLevel", 7}, {"playerRaiting", 410}};
    choice.oldProgressInventory = nlohmann::json::array({{{"itemId", 999999}}});
    // The callbacks write to locals of this test, so the counters have to outlive the screen that
    // calls them.
    choice.OnSelectNewProgress = [&] { ++keptHere; };
    choice.OnSelectOldProgress = [&] { ++keptServer; };
    std::optional<framework::ShowAlertNotificationParams> alert;
    struct Catcher final : framework::DIBehaviour {
        std::optional<framework::ShowAlertNotificationParams>* into = nullptr;
        void On(NotificationType, const framework::NotificationParams& p) {
            *into = std::any_cast<framework::ShowAlertNotificationParams>(p);
        }
    };
    // The alert is caught from its notification, so the test can answer it through closeDelegate
    // without pressing a button on it.
    auto& catcher = world().createObject("Catcher").addComponent<Catcher>();
    catcher.into = &alert;
    catcher.subscribe(NotificationType::ShowAlert, &Catcher::On);

    auto& screen = show<UserProfileScreen>(ViewName::UserProfileScreen, choice);
    auto text = [&](const char* path) { return screen.gameObject().find(path)->getComponent<engine::Label>()->text(); };
    EXPECT_EQ(text("Panel/Old/Name"), "Veteran");
    EXPECT_EQ(text("Panel/Old/Rows/Rating/Value"), "410");
    EXPECT_EQ(text("Panel/Old/Rows/Coins/Value"), "") << "a key the copy lacks shows nothing";
    EXPECT_EQ(text("Panel/Old/Rows/Tanks/Value"), "0") << "an unknown item is no tank";
    // The new side is filled from the running game's player, not from the choice passed in.
    EXPECT_EQ(text("Panel/New/Name"), "Scout");

    // The press only asks for confirmation. Neither callback may run before the alert is answered,
    // and a Negative answer leaves the screen as it was.
    screen.OnSelectOldPeogress();
    ASSERT_TRUE(alert);
    alert->closeDelegate(framework::AlertCloseResult::Negative, {});
    frames(3);
    EXPECT_EQ(keptServer + keptHere, 0) << "no keeps the dialog open";
    ASSERT_NE(open<UserProfileScreen>(ViewName::UserProfileScreen), nullptr);

    screen.OnSelectOldPeogress();
    alert->closeDelegate(framework::AlertCloseResult::Positive, {});
    frames(15);
    EXPECT_EQ(keptServer, 1);
    EXPECT_EQ(keptHere, 0);
    EXPECT_EQ(open<UserProfileScreen>(ViewName::UserProfileScreen), nullptr);
}

TEST_F(Progression, ATypedNameIsKeptWithItsSpacesAndCutToTheLimit) {
    auto& dialog = show<EnterNameDialog>(ViewName::EnterNameDialog);
    auto* field = dialog.gameObject().find("Panel/Field")->getComponent<engine::InputField>();
    // A name of spaces is not empty by length, so a check for an empty string alone would let it
    // through.
    field->setText("    ");
    dialog.OnOkButtonClick();
    EXPECT_EQ(player().PlayerName(), "Scout") << "a name of spaces is refused";
    field->setText("  Ace  of  the  Steppe  ");
    dialog.OnOkButtonClick();
    EXPECT_EQ(player().PlayerName(), EnterNameDialog::Truncate("  Ace  of  the  Steppe  ", data->settings().NameMaxChars));
    // The check above compares with Truncate() and would not notice if that trimmed the name. This
    // one pins the two leading spaces themselves.
    EXPECT_EQ(player().PlayerName().rfind("  Ace", 0), 0u);
}

/// Other players' accounts on the game's own back-end, made as their games would make them.
class LeaderboardOfAccounts : public Progression {
protected:
    // Polls the client, and the social side when given, until done() holds. The limit is 2000
    // rounds with a 2 ms sleep, so a missing answer fails after about four seconds or a little
    // more. A failed ASSERT leaves only this helper.
    void poll(platform::BackendClient& client, const std::function<bool()>& done, platform::SandboxSocial* social = nullptr) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            client.poll();
            if (social) social->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done());
    }
    // Uses a client of its own, so the player's session in the game is untouched. Callbacks set
    // locals by reference, so each group of requests is awaited before the function goes on or
    // returns.
    void account(const std::string& device, const std::string& name, int rating, bool friendOfMine) {
        const std::string address = service<platform::ServerAddresses>()->backend;
        platform::HttpBackendClient client{address};
        bool in = false, rated = false, named = false;
        // Set only by a successful login, so a refused one runs into the limit of poll(). The
        // flags below are set by any answer.
        client.login("treadline", device, true, [&](const auto& r) { in = r.ok(); });
        poll(client, [&] { return in; });
        client.updateStatistics({{"Rating", rating}}, [&](const auto&) { rated = true; });
        client.setDisplayName(name, [&](const auto&) { named = true; });
        poll(client, [&] { return rated && named; });
        if (!friendOfMine) return;
        // The file carries the device's name, so that accounts do not share one stored sign-in.
        platform::SandboxSocial social{client, folder / (device + "-social.json"), address};
        bool ready = false;
        social.initialize([&] { ready = true; });
        poll(client, [&] { return ready; }, &social);
        std::optional<platform::SocialLoginResult> login;
        social.logIn({"public_profile", "user_friends"}, [&](const auto& r) { login = r; });
        // Answers the sign-in sheet in place of a person; only then is a result awaited, and it
        // may still lack a token.
        social.confirm();
        poll(client, [&] { return login.has_value(); }, &social);
        ASSERT_TRUE(login->token);
        bool linked = false, pictured = false;
        client.linkSocialAccount(login->token->tokenString, true, [&](const auto&) { linked = true; });
        client.setAvatarUrl(social.pictureAddress(login->token->userId), [&](const auto&) { pictured = true; });
        poll(client, [&] { return linked && pictured; }, &social);
    }
    std::vector<LeaderboardListItem*> rows(LeaderboardScreen& screen) {
        return screen.gameObject().find("Panel/List/Content")->getComponentsInChildren<LeaderboardListItem>();
    }
    static std::string Text(engine::Component& row, const char* path) {
        return row.gameObject().find(path)->getComponent<engine::Label>()->text();
    }
};

TEST_F(LeaderboardOfAccounts, AFailedLoadStopsTheWheelAndFreesTheTabs) {
    auto* client = dynamic_cast<platform::HttpBackendClient*>(service<platform::BackendClient>());
    ASSERT_NE(client, nullptr);
    // Set before the screen opens, because it loads its board on opening. Only the leaderboard
    // call fails; an empty result lets every other call through.
    client->setFault([](const std::string& call) -> std::optional<platform::BackendError> {
        if (call == "leaderboard") return platform::BackendError{0, "ConnectionFailed", "made to fail"};
        return std::nullopt;
    });
    auto& screen = show<LeaderboardScreen>(ViewName::LeaderboardScreen);
    ASSERT_TRUE(until([&] { return !screen.Loading(); }, 10)) << "the wheel stops";
    EXPECT_TRUE(rows(screen).empty());
    EXPECT_FALSE(screen.gameObject().find("Panel/Own")->activeSelf()) << "no own row without an answer";
    for (const char* tab : {"Panel/Tabs/Local", "Panel/Tabs/Friends"})
        EXPECT_TRUE(screen.gameObject().find(tab)->getComponent<engine::Button>()->interactable()) << tab;
    client->setFault({});
}

TEST_F(LeaderboardOfAccounts, TheBoardShowsTheAccountsWithPlacesAndFriendsWithTheirPictures) {
    account("device-steelhart", "Steelhart", 300, true);
    account("device-dozer", "<b>Dozer</b>", 120, false);
    account("device-nameless", "", 60, true);
    // The player's own name reaches the back-end as a name entry sends it.
    dispatch(NotificationType::BackendUpdateName, std::string("Scout"));
    seconds(1);
    auto& screen = show<LeaderboardScreen>(ViewName::LeaderboardScreen);
    ASSERT_TRUE(until([&] { return !screen.Loading(); }, 10));
    std::vector<LeaderboardListItem*> board = rows(screen);
    // The three accounts made above and the player, who has the lowest rating and so comes fourth.
    ASSERT_EQ(board.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"1", "Steelhart"}, {"2", "<b>Dozer</b>"}, {"3", LeaderboardListItem::kNoName}, {"4", "Scout"}};
    for (std::size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(Text(*board[i], "Place/Number"), expected[i].first);
        EXPECT_EQ(Text(*board[i], "Name"), expected[i].second) << "names are shown as typed";
        EXPECT_EQ(board[i]->gameObject().find("Place/Medal")->activeSelf(), i < 3) << "medals for the first three";
        EXPECT_FALSE(board[i]->gameObject().find("Avatar")->activeSelf()) << "the global board shows no pictures";
    }
    EXPECT_EQ(Text(*screen.gameObject().find("Panel/Own")->getComponent<LeaderboardListItem>(), "Place/Number"), "4");
    // Fourth place is stored as 3, the same counting from 0 that the profile turns back into a
    // place.
    EXPECT_EQ(me().maxLeaderBoardPosition, 3) << "the best place, counted from 0";

    // Friends: the sign-in comes first, then the friends who signed in the same way, with their pictures.
    screen.OnTabButtonClick(data::LeaderboardTab::Friends);
    frames(2);
    ASSERT_TRUE(screen.gameObject().find("Panel/Social")->activeSelf());
    screen.OnSocialButtonClick();
    frames(2);
    auto* sheet = service<platform::SignInSheet>();
    ASSERT_TRUE(sheet && sheet->pendingSignIn());
    sheet->confirm();
    // The row count is part of the wait, since a screen whose load has not begun yet also reports
    // that it is not loading.
    ASSERT_TRUE(until([&] { return !screen.Loading() && rows(screen).size() >= 3; }, 10));
    std::vector<LeaderboardListItem*> friends = rows(screen);
    ASSERT_EQ(friends.size(), 3u) << "the two friends and the player";
    ASSERT_TRUE(until(
        [&] {
            // The rows are collected anew on each try, so a list rebuilt during the wait leaves no
            // stale pointers.
            for (LeaderboardListItem* row : rows(screen)) {
                auto* avatar = row->gameObject().find("Avatar")->getComponent<engine::Image>();
                if (Text(*row, "Name") == "Steelhart" && avatar->sprite().rfind("Avatars/", 0) == 0) return true;
            }
            return false;
        },
        10))
        << "a friend's picture is downloaded and shown";
    // Among friends the player is third, which would count as 2 and beat the stored 3 if that
    // board were allowed to update it.
    EXPECT_EQ(me().maxLeaderBoardPosition, 3) << "a place among friends is not a place among everyone";
}

}  // namespace
}  // namespace ui::progression
