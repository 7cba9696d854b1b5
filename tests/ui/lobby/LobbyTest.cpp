/*
 * Plays the lobby from its start through the ways a player moves about in it: tabs, the battle
 * button, the offer to rejoin, a chest opening, the tutorial and the first naming. The tests drive
 * the real game by notifications, direct clicks on the controllers or simulated presses, then run
 * frames and read the result from open dialogs, services and labels. Frames have to pass between
 * an action and its check wherever the change is made by the running game. A second fixture starts
 * with a player who has no name, where the lobby's panels must stay closed until one is entered.
 */
#include "LobbyFixture.h"

#include "data/gamedb/DBManager.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Label.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "framework/ui/AlertDialog.h"
#include "framework/ui/NotificationParams.h"
#include "services/tutorial/ITutorialService.h"
#include "ui/lobby/BattleScreen.h"
#include "ui/lobby/MainMenu.h"
#include "ui/lobby/MainMenuPanel.h"
#include "ui/lobby/TopPanel.h"

namespace ui::lobby::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

std::string Text(engine::GameObject* object) {
    auto* label = object ? object->getComponent<engine::Label>() : nullptr;
    return label ? label->text() : "<none>";
}

using LobbyStart = LobbyGame;

TEST_F(LobbyStart, OpensTheBattleTabUnderTheBarAndThePanelWithTheTankOfSlotZero) {
    auto* bar = open<MainMenuPanel>(ViewName::MainMenuPanel);
    auto* panel = open<TopPanel>(ViewName::TopPanel);
    auto* battle = open<BattleScreen>(ViewName::BattleScreen);
    ASSERT_TRUE(bar && panel && battle);
    auto* player = service<data::IPlayerDataService>();
    EXPECT_EQ(player->mainMenuTab, data::MainMenuTab::Lobby);
    MainMenuPanelItem* current = bar->GetMainMenuPanelItemByTab(data::MainMenuTab::Lobby);
    ASSERT_NE(current, nullptr);
    // The current tab's button is expected to be disabled, which is how the bar keeps it from
    // being pressed twice.
    EXPECT_FALSE(current->IsButtonEnabled()) << "the current tab cannot be pressed again";

    auto* lobby = find<MainMenu>();
    ASSERT_NE(lobby, nullptr);
    engine::GameObject* tank = lobby->tankModel(0);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->name(), "Lobby" + player->TankRecordsDataList().front()->tankPrefab);
    EXPECT_TRUE(tank->activeSelf());
    // The lobby camera alone draws.
    const auto& cameras = engine::Camera::all();
    // This has to be an assertion that stops the test, since the next line reads the first camera
    // of the list.
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras.front()->gameObject().name(), "LobbyCamera");
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::LoadingScreen), nullptr);

    EXPECT_EQ(Text(panel->gameObject().find("Bar/Right/Coins/Amount")), std::to_string(player->Coins()));
    EXPECT_EQ(Text(panel->gameObject().find("Bar/Player/Name")), "Scout");
    // The opening animation needs these frames to finish before its flag is read.
    seconds(0.5);
    EXPECT_FALSE(battle->IsAnimationPlay) << "the opening has ended";
    EXPECT_EQ(Text(battle->gameObject().find("Crew/Value")),
              std::to_string(player->CrewCount()) + "/" + std::to_string(player->MaxCrewCount()));
}

TEST_F(LobbyStart, TheBattleButtonDrawsAnOpenArenaAndJoinsARoomOnIt) {
    auto* battle = open<BattleScreen>(ViewName::BattleScreen);
    ASSERT_NE(battle, nullptr);
    auto* player = service<data::IPlayerDataService>();
    auto* multiplayer = service<match::ITandemMultiplayerService>();
    ASSERT_NE(multiplayer, nullptr);
    // Sets a level id for the click to replace. If the click drew no arena, SelectedIdLevel would
    // still be 99 when it is looked up among the arenas open to the player's rank.
    player->SetSelectedIdLevel(99);
    try {
        battle->OnToBattleButtonClick();
    } catch (const std::runtime_error&) {
        // The looking-for-opponent screen is not part of the lobby; its view may have no template yet.
    }
    // The open arenas are asked for by the player's own rank, so the check holds for whichever of
    // them the draw picked.
    const std::vector<int> open = data->game().gameArenaPlayerRankTable->GetAllGameArenasByPlayerRank(player->Rank());
    EXPECT_NE(std::find(open.begin(), open.end(), player->SelectedIdLevel()), open.end()) << player->SelectedIdLevel();
    // The search starts once the relay is ready, offline at once, after its moment's wait.
    EXPECT_EQ(multiplayer->TargetGameLevel(), -1);
    // The target is -1 until the search begins, so any value from 0 up ends the wait.
    ASSERT_TRUE(until([&] { return multiplayer->TargetGameLevel() >= 0; }, 3));
    // The multiplayer service is given the scene id of the arena's record, not the record's own
    // id, hence the lookup.
    EXPECT_EQ(multiplayer->TargetGameLevel(), data->game().gameArenaTable->GetRecordById(player->SelectedIdLevel())->idScene);
}

TEST_F(LobbyStart, RefusingToRejoinAnInterruptedBattleForgetsItsRoom) {
    auto* multiplayer = service<match::ITandemMultiplayerService>();
    ASSERT_NE(multiplayer, nullptr);
    // The token is set when the battle tab is already open, so the tab has to be left and opened
    // again before it can ask.
    multiplayer->setRoomToken("room-7");
    // The battle tab asks when it opens: back from the hangar tab.
    auto* bar = open<MainMenuPanel>(ViewName::MainMenuPanel);
    ASSERT_NE(bar, nullptr);
    // Each tab change gets three frames, so that the old screen can go and the new one can open
    // before the next click.
    bar->OnClickAction(*bar->GetMainMenuPanelItemByTab(data::MainMenuTab::Hangar), true);
    frames(3);
    bar->OnClickAction(*bar->GetMainMenuPanelItemByTab(data::MainMenuTab::Lobby), true);
    frames(3);
    ASSERT_NE(open<BattleScreen>(ViewName::BattleScreen), nullptr);
    auto* alert = dynamic_cast<framework::AlertDialog*>(dialogs->GetOpenedDialogByName(ViewName::Alert));
    ASSERT_NE(alert, nullptr) << "the tab offers the way back";
    alert->OnNegativeClick();
    frames(3);
    // An empty token means there is no room to go back to.
    EXPECT_EQ(multiplayer->RoomToken(), "");
}

TEST_F(LobbyStart, MarksATabWhereASkillCanBeBoughtButNeverTheCurrentOne) {
    auto* bar = open<MainMenuPanel>(ViewName::MainMenuPanel);
    ASSERT_NE(bar, nullptr);
    MainMenuPanelItem* mastery = bar->GetMainMenuPanelItemByTab(data::MainMenuTab::Mastery);
    ASSERT_NE(mastery, nullptr);
    bar->CheckNotifyIcons();
    EXPECT_FALSE(mastery->NotifyIconShown()) << "no skill points yet";
    // This is a reference to the service's own list, so the codes inserted below are the ones the
    // bar reads at its next check.
    std::vector<std::string>& codes = service<data::IPlayerDataService>()->AvailableSkillsList;
    EXPECT_FALSE(codes.empty()) << "read from the skill-tree template";
    // A decorative node has no code, and so no tree to look up.
    codes.insert(codes.begin(), {"", "NoSuchTree"});
    // With points to spend, the bar has to get past the two codes without a tree at the front of
    // the list and still find a skill that can be bought.
    me().skillPoints = 50;
    bar->CheckNotifyIcons();
    EXPECT_TRUE(mastery->NotifyIconShown());
    bar->OnClickAction(*mastery, true);
    frames(3);
    EXPECT_FALSE(mastery->NotifyIconShown()) << "the current tab shows no mark";
}

TEST_F(LobbyStart, AChestOpeningTakesTheTabsAwayAndTheReturnBringsThemBackWithInputHeldBriefly) {
    auto* player = service<data::IPlayerDataService>();
    // Counts the notifications it is subscribed to; both parameters are ignored, as only the
    // number of calls matters.
    struct Started final : framework::DIBehaviour {
        int count = 0;
        void On(NotificationType, const framework::NotificationParams&) { ++count; }
    };
    auto& started = world().createObject("Started").addComponent<Started>();
    started.subscribe(NotificationType::CaseOpeningAnimationStart, &Started::On);
    // The cast gives the null pointer the type ChestRecord*, so the notification carries a chest
    // pointer that names no chest.
    dispatch(NotificationType::OpenContainerFromShop, static_cast<data::ChestRecord*>(nullptr));
    frames(2);
    EXPECT_EQ(started.count, 1);
    EXPECT_EQ(player->mainMenuTab, data::MainMenuTab::Shop);
    EXPECT_EQ(player->shopTab, data::ShopTab::Chests);
    // All three lobby views must be gone, not just covered, while the chest is being opened.
    for (ViewName view : {ViewName::MainMenuPanel, ViewName::TopPanel, ViewName::BattleScreen})
        EXPECT_EQ(dialogs->GetOpenedDialogByName(view), nullptr) << engine::EnumName(view);
    ASSERT_EQ(engine::Camera::all().size(), 1u);
    EXPECT_EQ(engine::Camera::all().front()->gameObject().name(), "OpenCaseCamera");

    dispatch(NotificationType::MainMenuReturnFromCaseOpening);
    // Read before any frame runs: the return blocks input at once, within the dispatch. The count
    // must be back at 0 after three frames and a further half second.
    EXPECT_EQ(dialogs->blockingOperationsCount(), 1u);
    frames(3);
    EXPECT_NE(open<MainMenuPanel>(ViewName::MainMenuPanel), nullptr);
    EXPECT_NE(open<TopPanel>(ViewName::TopPanel), nullptr);
    // The bar opens the tab the chest came from; the shop's opaque ground covers the chest's camera, still on.
    EXPECT_NE(dialogs->GetOpenedDialogByName(ViewName::ShopScreen), nullptr);
    seconds(0.5);
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);
    EXPECT_EQ(engine::Camera::all().front()->gameObject().name(), "OpenCaseCamera");
}

TEST_F(LobbyStart, AStageThatWaitsForTheLobbyStartsTheTutorialUnlessItRunsAlready) {
    struct Started final : framework::DIBehaviour {
        int count = 0;
        void On(NotificationType, const framework::NotificationParams&) { ++count; }
    };
    engine::GameObject& holder = world().createObject("Started");
    // The lobby scene is loaded again for each case below, and the listener has to outlive those
    // loads to count what they send.
    world().dontDestroyOnLoad(holder);
    auto& started = holder.addComponent<Started>();
    started.subscribe(NotificationType::StartMainMenuTutorial, &Started::On);
    auto* tutorial = service<services::ITutorialService>();
    ASSERT_NE(tutorial, nullptr);
    me().completeTutorialStages = 3;
    auto enterLobby = [this] {
        world().system<engine::SceneManager>()->loadScene(kLobbyScene);
        seconds(1);
    };
    // Each pair holds whether the tutorial is running and how many starts are expected: a running
    // one gives 0, none running gives 1. The same listener serves both cases, so its count is set
    // back to 0 first.
    for (auto [running, starts] : {std::pair{true, 0}, {false, 1}}) {
        started.count = 0;
        // The flag is set before the scene loads, because the lobby decides about the tutorial
        // while it starts.
        tutorial->setIsTutorialRun(running);
        enterLobby();
        EXPECT_EQ(started.count, starts) << (running ? "while the tutorial runs" : "with no tutorial running");
    }
}

TEST_F(LobbyStart, AnEmptyFirstSlotShowsNoTankOnTheTurntable) {
    auto* lobby = find<MainMenu>();
    ASSERT_NE(lobby, nullptr);
    auto* player = service<data::IPlayerDataService>();
    // Both arguments are 0: the first slot is left with no tank.
    player->SetPlayerTankToSlot(0, 0);
    // Two notifications lead to a redraw: one names the slot, here 0, and the other carries
    // nothing. Both must leave the model hidden.
    for (NotificationType redraw : {NotificationType::ChangePlayerTankForSlot, NotificationType::RedrawTankModels}) {
        if (redraw == NotificationType::ChangePlayerTankForSlot)
            dispatch(redraw, 0);
        else
            dispatch(redraw);
        frames(1);
        engine::GameObject* model = lobby->tankModel(0);
        // The model object is still there for an empty slot; only its active flag tells that
        // nothing is shown.
        ASSERT_NE(model, nullptr) << engine::EnumName(redraw);
        EXPECT_FALSE(model->activeSelf()) << "the placeholder stands hidden";
    }
}

/// A player who has not yet named himself.
class NamelessLobby : public LobbyGame {
protected:
    // This list takes the place of the base's instead of adding to it, and it writes no name.
    std::vector<std::string> playerWrites() const override { return {"completeTutorialStages=4"}; }
    // The name dialog is the sign to wait for here, because the main menu panel stays closed until
    // a name is given. The service is checked for null first, as it may not exist yet in the early
    // frames.
    bool started() override {
        auto* service = framework::App::get<framework::DialogsService>();
        return world().activeScene() == kLobbyScene && service && service->GetOpenedDialogByName(ViewName::EnterNameDialog);
    }
};

TEST_F(NamelessLobby, TheFirstNameCannotBeWavedAwayAndTheLobbyOpensOnceItIsGiven) {
    auto* name = open<framework::BaseDialogController>(ViewName::EnterNameDialog);
    ASSERT_NE(name, nullptr);
    frames(3);
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::LoadingScreen), nullptr) << "the loading screen has closed";
    name->OnShroudClicked();
    seconds(1);
    // Comparing with the first pointer shows that the same dialog stayed open, not that it closed
    // and another took its place.
    EXPECT_EQ(open<framework::BaseDialogController>(ViewName::EnterNameDialog), name) << "a tap beside it leaves it open";
    EXPECT_EQ(open<MainMenuPanel>(ViewName::MainMenuPanel), nullptr) << "nothing of the lobby before a name";

    // The text is put straight into the field, but Ok is pressed like a button, so the dialog's
    // own handling saves the name.
    name->gameObject().find("Panel/Field")->getComponent<engine::InputField>()->setText("Scout");
    press(*name->gameObject().find("Panel/Ok"));
    seconds(1);
    EXPECT_EQ(service<data::IPlayerDataService>()->PlayerName(), "Scout");
    EXPECT_NE(open<MainMenuPanel>(ViewName::MainMenuPanel), nullptr);
    EXPECT_NE(open<TopPanel>(ViewName::TopPanel), nullptr);
}

}  // namespace
}  // namespace ui::lobby::testing
