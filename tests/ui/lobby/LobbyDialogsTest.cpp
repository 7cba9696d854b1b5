/*
 * Plays the lobby's dialogs in the running game: hiring crew, picking an arena, levelling up, and
 * the coins, gems and cards that fly across the screen. The player's data changes at once, while
 * the numbers on screen wait for an animation, so the tests compare the two before and after
 * stepping time. Button handlers are called directly, twice without a frame between where a double
 * tap matters. Notifications are tallied by a Counter that has to subscribe before the action it
 * watches.
 */
#include "LobbyFixture.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Label.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/ChooseLevelScreen.h"
#include "ui/lobby/CrewInfoScreen.h"
#include "ui/lobby/LevelUpScreen.h"
#include "ui/lobby/TopPanel.h"
#include "ui/shop/TankItemPurchaseItem.h"

namespace ui::lobby::testing {
namespace {

using framework::NotificationType;
using framework::ShowDialogNotificationParams;
using framework::ViewName;

std::string Text(engine::GameObject* object) {
    auto* label = object ? object->getComponent<engine::Label>() : nullptr;
    return label ? label->text() : "<none>";
}

/// Counts one kind of notification.
struct Counter final : framework::DIBehaviour {
    int count = 0;
    // Ignores the type and the payload; what is counted depends on the subscription made in
    // count().
    void On(NotificationType, const framework::NotificationParams&) { ++count; }
};

class LobbyDialogs : public LobbyGame {
protected:
    // Opens the view by notification and runs 12 frames, or 0.4 seconds, so that its opening can
    // play before the test acts. It throws because a fatal gtest assertion can be used only in a
    // function that returns void, and this one returns a reference.
    template <class T>
    T& show(ViewName view) {
        dispatch(NotificationType::ShowDialog, ShowDialogNotificationParams::Get(view));
        frames(12);
        T* dialog = open<T>(view);
        if (!dialog) throw std::runtime_error("the dialog did not open");
        return *dialog;
    }
    // Notifications sent before this call are missed. The counter lives in the game's world, so
    // the reference is dead after restart().
    Counter& count(NotificationType type) {
        auto& counter = world().createObject("Counter").addComponent<Counter>();
        counter.subscribe(type, &Counter::On);
        return counter;
    }
    data::IPlayerDataService& player() { return *service<data::IPlayerDataService>(); }
};

TEST_F(LobbyDialogs, ACrewMemberIsBoughtOnceForGemsAndTheInputStaysLockedUntilTheCrewUpEnds) {
    auto& crew = show<CrewInfoScreen>(ViewName::CrewInfoScreen);
    const int before = player().CrewCount(), gems = player().Gems();
    const data::ItemRecord* next = player().ItemCrew();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Text(crew.gameObject().find("Panel/Buy/Price/Amount")), std::to_string(next->cost));
    auto& updates = count(NotificationType::UpdateCrewInfo);

    crew.OnBuyButtonClick();
    // No frame has passed, so this call meets the state the first one left: one member hired, one
    // payment, one update and one blocking operation.
    crew.OnBuyButtonClick();  // a double tap
    EXPECT_EQ(player().CrewCount(), before + 1);
    EXPECT_EQ(player().Gems(), gems - next->cost);
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(dialogs->blockingOperationsCount(), 1u);
    // The data has already risen while the label lags behind. With 3 of 10 hired it reads 3/10
    // here and 4/10 once the animation is over.
    EXPECT_EQ(Text(crew.gameObject().find("Panel/Crew/Count")),
              std::to_string(before) + "/" + std::to_string(player().MaxCrewCount()))
        << "the new count shows midway through the crew-up";
    seconds(2);
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);
    EXPECT_EQ(Text(crew.gameObject().find("Panel/Crew/Count")),
              std::to_string(before + 1) + "/" + std::to_string(player().MaxCrewCount()));
}

TEST_F(LobbyDialogs, AHiredCrewMemberAndAPickedArenaAreStillThereAfterARestart) {
    auto& crew = show<CrewInfoScreen>(ViewName::CrewInfoScreen);
    const int before = player().CrewCount(), gems = player().Gems();
    crew.OnBuyButtonClick();
    seconds(2);
    auto& choose = show<ChooseLevelScreen>(ViewName::ChooseLevelScreen);
    choose.OnSelectLevel(4);
    seconds(1);
    // Covers everything spent up to now, so gems - spent is the balance held just before the
    // restart.
    const int spent = gems - player().Gems();
    // The game is destroyed and built anew, so crew and choose must not be used below; the plain
    // numbers survive. The new start writes no player fields, so the values checked next come from
    // what was saved in the folder.
    restart();
    EXPECT_EQ(player().CrewCount(), before + 1);
    EXPECT_EQ(player().Gems(), gems - spent);
    EXPECT_EQ(player().SelectedIdLevel(), 4);
    auto* panel = open<TopPanel>(ViewName::TopPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shownGems(), player().Gems()) << "the top panel equals the player's data";
    EXPECT_EQ(panel->shownCoins(), player().Coins());
}

TEST_F(LobbyDialogs, TooFewGemsBuyNoCrew) {
    // Written into the record before the screen opens, so the screen starts with an empty balance.
    data->user().user->Current().gems = 0;
    auto& crew = show<CrewInfoScreen>(ViewName::CrewInfoScreen);
    const int before = player().CrewCount();
    try {
        // Another type of exception would still fail the test. The checks after the block apply
        // whether or not the shop opened.
        crew.OnBuyButtonClick();
    } catch (const std::runtime_error&) {
        // The instant shop is another screen's; it may have no template yet.
    }
    EXPECT_EQ(player().CrewCount(), before);
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);
}

TEST_F(LobbyDialogs, TheArenaPickIsStoredAndAnnouncedAndTheBackButtonKeepsTheOldOne) {
    auto& announced = count(NotificationType::ChangedSelectedLevelId);
    auto& choose = show<ChooseLevelScreen>(ViewName::ChooseLevelScreen);
    // Starts from arena 1, so that picking 3 is a real change. The counter is already listening,
    // so this setter is covered by the total of one announcement.
    player().SetSelectedIdLevel(1);
    choose.OnSelectLevel(3);
    // Follows without a frame between and must be ignored: arena 3 stays selected and nothing more
    // is announced.
    choose.OnSelectLevel(2);
    EXPECT_EQ(player().SelectedIdLevel(), 3);
    EXPECT_EQ(announced.count, 1);
    seconds(0.5);
    EXPECT_EQ(open<ChooseLevelScreen>(ViewName::ChooseLevelScreen), nullptr);

    // The first dialog has closed, so a new one is opened and the old reference is left alone.
    // Going back must neither store nor announce anything.
    auto& again = show<ChooseLevelScreen>(ViewName::ChooseLevelScreen);
    again.OnBackButtonClick();
    seconds(0.5);
    EXPECT_EQ(player().SelectedIdLevel(), 3);
    EXPECT_EQ(announced.count, 1);
}

TEST_F(LobbyDialogs, ALevelUpFliesItsRewardsOnceAndATapDuringItsOpeningOnlySkipsIt) {
    const data::PlayerLevelRecord* level = data->game().playerLevelTable->GetRecordById(player().PlayerLevel());
    ASSERT_NE(level, nullptr);
    auto& coins = count(NotificationType::StartFlyCoins);
    // Dispatched by hand because show() would run 12 frames, and the first tap has to arrive while
    // the opening still plays. Two frames are enough for the screen to exist.
    dispatch(NotificationType::ShowDialog, ShowDialogNotificationParams::Get(ViewName::LevelUpScreen));
    frames(2);
    auto* screen = open<LevelUpScreen>(ViewName::LevelUpScreen);
    ASSERT_NE(screen, nullptr);
    screen->OnCloseButtonClick();
    EXPECT_EQ(coins.count, 0) << "the first tap only skips the opening";
    EXPECT_NE(open<LevelUpScreen>(ViewName::LevelUpScreen), nullptr);
    frames(2);
    screen->OnCloseButtonClick();
    // The tap before this one sends the rewards and starts the closing, so this one must not send
    // them again. A level without coins sends no flight at all, hence the condition below.
    screen->OnCloseButtonClick();
    EXPECT_EQ(coins.count, level->addCoins > 0 ? 1 : 0);
    seconds(1);
    EXPECT_EQ(open<LevelUpScreen>(ViewName::LevelUpScreen), nullptr);
}

TEST_F(LobbyDialogs, AFlightRaisesItsCounterByItsAmountButNeverPastTheRealBalance) {
    auto* panel = open<TopPanel>(ViewName::TopPanel);
    ASSERT_NE(panel, nullptr);
    auto& ended = count(NotificationType::FlyResourcesAnimationEnd);
    const int shown = panel->shownCoins();
    // The real balance rises by 100 here, and the panel keeps the old number until a flight
    // delivers it.
    player().AddCoins(100, data::IncomeMoneyReasons::IapShop);
    player().UpdatePlayerData(false);
    seconds(1);
    EXPECT_EQ(panel->shownCoins(), shown) << "an increase waits for its flight";

    // The two flights carry 120 against an increase of 100, so the second can add no more than 40.
    // Each shows 20 icons for its 60 coins, which makes the 40 counted below.
    dispatch(NotificationType::StartFlyCoins, FlyResourcesVO{{}, 60, 0});
    dispatch(NotificationType::StartFlyCoins, FlyResourcesVO{{}, 60, 0});
    frames(2);
    EXPECT_EQ(panel->flyingCount(), 40u) << "at most 20 icons a flight";
    seconds(3);
    EXPECT_EQ(panel->shownCoins(), shown + 100) << "two flights of 60 stop at the real balance";
    EXPECT_EQ(panel->flyingCount(), 0u);
    // The end is announced once per flight, not once per icon.
    EXPECT_EQ(ended.count, 2);

    // No flight is sent for the gems, so the panel has to take the lower number from the data
    // update alone.
    data->user().user->Current().gems -= 40;
    player().UpdatePlayerData(false);
    seconds(1);
    EXPECT_EQ(panel->shownGems(), player().Gems()) << "a decrease runs down at once";
}

TEST_F(LobbyDialogs, ALevelsCoinsAreTakenOffTheRealBalanceUntilTheirFlightBringsThemBack) {
    auto* panel = open<TopPanel>(ViewName::TopPanel);
    ASSERT_NE(panel, nullptr);
    me().playerLevel = 2;
    const data::PlayerLevelRecord* level = data->game().playerLevelTable->GetRecordById(2);
    // A level that brings no coins would make the checks below pass without testing anything.
    ASSERT_TRUE(level && level->addCoins > 0);
    // The level's coins came with an upgrade that cost less than they bring: the shown balance never held them.
    const int shown = panel->shownCoins();
    // The extra 30 keeps the two balances apart. With 5000 shown and a level worth 100, the real
    // balance becomes 5130, the decrement shows 5030, and the flight of 100 brings it to 5130.
    player().AddCoins(level->addCoins + 30, data::IncomeMoneyReasons::IapShop);
    player().UpdatePlayerData(false);
    frames(2);
    ASSERT_EQ(panel->shownCoins(), shown);
    dispatch(NotificationType::DecrementCoinsInTopPanelForLevel);
    EXPECT_EQ(panel->shownCoins(), player().Coins() - level->addCoins);
    dispatch(NotificationType::StartFlyCoins, FlyResourcesVO{{}, level->addCoins, 0});
    seconds(3);
    EXPECT_EQ(panel->shownCoins(), player().Coins()) << "the flight ends on the real balance";
}

TEST_F(LobbyDialogs, CardsWithNoTabBarToLandOnAreTakenAway) {
    ASSERT_NE(open<TopPanel>(ViewName::TopPanel), nullptr);
    // The main menu panel holds the tab bar the cards would fly to, so closing it leaves them
    // without a target.
    dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::MainMenuPanel, true));
    frames(2);
    ASSERT_EQ(dialogs->GetOpenedDialogByName(ViewName::MainMenuPanel), nullptr);
    const int cardId = data->game().tankTable->GetRecordByIndex(2)->idItem;
    // The last two values are the amount and the item id, so three cards of one tank are launched.
    dispatch(NotificationType::StartFlyCards, FlyResourcesVO{{}, 3, cardId});
    frames(1);
    engine::GameObject& layer = *dialogs->getTopDialogsRootTransform();
    EXPECT_EQ(layer.getComponentsInChildren<shop::TankItemPurchaseItem>().size(), 3u);
    seconds(2);
    EXPECT_TRUE(layer.getComponentsInChildren<shop::TankItemPurchaseItem>().empty()) << "no card is left standing";
}

TEST_F(LobbyDialogs, ClosingThePanelTakesItsFlyingIconsAndLeavesTheRestOfTheTopLayer) {
    // The loading screen puts something in the top layer that does not belong to the panel, so the
    // test can tell clearing the icons from clearing the whole layer.
    dispatch(NotificationType::ShowDialog,
             ShowDialogNotificationParams::Get(ViewName::LoadingScreen, framework::DialogCreationOptions::NoShroud));
    frames(2);
    dispatch(NotificationType::StartFlyGems, FlyResourcesVO{{}, 5, 0});
    frames(2);
    auto* panel = open<TopPanel>(ViewName::TopPanel);
    ASSERT_NE(panel, nullptr);
    // Five gems stay below the limit of 20, so there is one icon for each, and all are still in
    // the air when the panel closes.
    ASSERT_EQ(panel->flyingCount(), 5u);
    dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::TopPanel, true));
    frames(2);
    ASSERT_NE(dialogs->getTopDialogsRootTransform(), nullptr);
    const auto left = dialogs->getTopDialogsRootTransform()->children();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(open<framework::BaseDialogController>(ViewName::LoadingScreen), nullptr);
}

}  // namespace
}  // namespace ui::lobby::testing
