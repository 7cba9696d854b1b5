/*
 * Plays the lobby's chests through in a running game: a won chest flies to a slot, unlocks by
 * time, payment or a video, and opens into rewards, and the shop sells chests for keys. The tests
 * set state in the user tables and the player service, act through screen methods or
 * notifications, then step frames and check both screens and data. BoxOpenRewardList carries a
 * roll from the grant to the opening screen. Slots filled by hand come before reopenBattleTab, so
 * that the new tab is built from them. Screens are looked up by view name again after steps that
 * may close them.
 */
#include "ui/lobby/LobbyFixture.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/WallClock.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/UISystemSettings.h"
#include "ui/lobby/BattleScreen.h"
#include "ui/shop/chests/CaseOpeningScreen.h"
#include "ui/shop/chests/CasePreviewScreen.h"
#include "ui/shop/chests/CaseShopItemNew.h"
#include "ui/shop/chests/ChestFlyAnimation.h"
#include "ui/shop/chests/ChestRewards.h"
#include "ui/shop/chests/LobbyBoxItem.h"
#include "ui/shop/chests/ShopCasePreviewScreen.h"

#include <map>

namespace ui::chests {
namespace {

using framework::DialogCreationOptions;
using framework::NotificationType;
using framework::ViewName;
using lobby::testing::LobbyGame;

constexpr int kWoodenChest = 100;  // 900 s to open, 10 gems or keys, no gems inside
constexpr int kIronChest = 101;    // 3600 s, 25

/// The lobby of a player past the tutorial, with the chest screens at hand.
class Chests : public LobbyGame {
protected:
    // The balances cover what the tests spend: 30 keys pay for one iron chest at 25, or for two
    // wooden ones at 10 (30, 20, 10).
    std::vector<std::string> playerWrites() const override {
        return {"completeTutorialStages=4", "playerName=Scout", "gems=1000", "coins=5000", "keys=30"};
    }

    data::UserTable& users() { return *data->user().user; }
    data::IPlayerDataService& player() { return *service<data::IPlayerDataService>(); }
    data::ChestRecord* chest(int id) { return data->game().chestTable->GetRecordById(id); }

    lobby::BattleScreen* battleTab() { return open<lobby::BattleScreen>(ViewName::BattleScreen); }
    /// The battle tab made anew, as on every return to the lobby.
    lobby::BattleScreen& reopenBattleTab() {
        // The close gets a frame of its own before the show, so that a new tab is built instead of
        // the old one being found again. References to the old tab, its slots or its flight must
        // not be used afterwards.
        dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::BattleScreen, true));
        frames(1);
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(ViewName::BattleScreen, DialogCreationOptions::NoShroud));
        frames(1);
        return *battleTab();
    }
    // Searches the current tab on each call, so it stays right after a reopen. The tab must be
    // open, and at() throws for an index past the last box.
    LobbyBoxItem& slot(int index) {
        return *battleTab()->gameObject().getComponentsInChildren<LobbyBoxItem>().at(static_cast<std::size_t>(index));
    }
    /// Leaves a won chest as the battle's settlement does.
    void winChest(int id) {
        // A negative result means that every slot is taken: nothing is stored, and a null reward
        // with slot -1 is parked. Otherwise the chest is both in its slot and parked, so the
        // landing must not store it a second time.
        const int free = users().GetFreeChestSlot();
        if (free >= 0) users().SetChestToSlot(free, id);
        player().BattleChestReward = free >= 0 ? chest(id) : nullptr;
        player().BattleChestRewardSlot = free;
    }
    /// Puts a chest in the slot that started unlocking `secondsAgo`.
    void unlocking(int slot, int id, double secondsAgo) {
        users().SetChestToSlot(slot, id);
        // The start is moved back and the clock left alone: 1000 s ago makes the 900 s wooden
        // chest ready, while 60 s ago leaves the iron one 3540 of its 3600 s.
        users().Current().ChestStartTime(slot) = data->user().UtcNow().AddSeconds(-secondsAgo);
        users().Current().Save();
    }
    int coinsIn(const std::vector<data::ItemData>& rewards) {
        int coins = 0;
        // An entry with a positive idItem is an item such as a card. The others are currencies,
        // told apart by moneyType, so gems do not get into the sum.
        for (const data::ItemData& r : rewards)
            if (r.idItem <= 0 && r.moneyType == data::MoneyType::Coins) coins += r.count;
        return coins;
    }
    CaseOpeningScreen* opening() { return open<CaseOpeningScreen>(ViewName::CaseOpeningScreen); }
    bool waitForOpening() {
        // Gives true as soon as the screen is there and false when the limit runs out. Tests
        // assert it before they use opening(), which is null until then.
        return until([this] { return opening() != nullptr; }, 4);
    }
    // One handler serves every tap, and the screen's state decides what it does: finish a turn,
    // turn the next reward, close the chest or leave. The screen must be open.
    void tapOpening() { opening()->OnCloseButtonClick(); }
};

TEST_F(Chests, AWonChestFliesIntoTheSlotItWasStoredInAndIsThereOnce) {
    winChest(kIronChest);
    lobby::BattleScreen& tab = reopenBattleTab();
    ChestFlyAnimation* flight = tab.ChestFlyAnimation();
    ASSERT_NE(flight, nullptr);
    // All four slots were free, so the first one took the chest.
    EXPECT_EQ(flight->FlyingToSlot(), 0);
    // Until it lands, its slot shows empty.
    EXPECT_EQ(slot(0).State(), BoxItemState::None);
    ASSERT_TRUE(until([&] { return !flight->IsFlying(); }, 4));
    EXPECT_EQ(users().GetChestInSlot(0), kIronChest);
    // Three of four are free: the landing found the chest already in slot 0 and put no copy into
    // another slot.
    EXPECT_EQ(users().GetFreeChestSlotCount(), 3);
    EXPECT_EQ(users().GetChestTimerInSlot(0), 0) << "it waits, not yet unlocking";
    // Landing clears the parked reward. If it stayed, the next tab would fly the same chest again.
    EXPECT_EQ(player().BattleChestReward, nullptr);
    EXPECT_EQ(player().BattleChestRewardSlot, -1);
    EXPECT_EQ(slot(0).State(), BoxItemState::Closed);
    // The next tab has nothing to fly, and its wait ends at once.
    ChestFlyAnimation* next = reopenBattleTab().ChestFlyAnimation();
    EXPECT_FALSE(next->IsFlying());
    EXPECT_FALSE(next->gameObject().activeSelf());
    // No frame runs between this start and the check, so the routine has to end within
    // startRoutine itself.
    engine::RoutineHandle wait = battleTab()->startRoutine(next->WaitForComplete());
    EXPECT_FALSE(wait.running());
    EXPECT_EQ(users().GetFreeChestSlotCount(), 3);
}

TEST_F(Chests, WithEverySlotFullNothingFlies) {
    // With all four taken, GetFreeChestSlot finds none and winChest parks null and -1.
    for (int i = 0; i < 4; ++i) users().SetChestToSlot(i, kWoodenChest);
    winChest(kIronChest);
    EXPECT_EQ(player().BattleChestRewardSlot, -1);
    ChestFlyAnimation* flight = reopenBattleTab().ChestFlyAnimation();
    EXPECT_FALSE(flight->IsFlying());
    EXPECT_FALSE(flight->gameObject().activeSelf());
    // The won iron chest must not replace one that was there.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(users().GetChestInSlot(i), kWoodenChest);
}

TEST_F(Chests, LeavingTheTabMidFlightLandsTheChestAndAnEmptySlotTakesIt) {
    // A parked chest that its slot does not yet hold is stored on landing, also when the tab goes first.
    player().BattleChestReward = chest(kIronChest);
    // Unlike winChest, this does not call SetChestToSlot, so slot 2 is really empty during the
    // flight. Slots 0 and 1 are free as well, which shows that the landing keeps to the parked
    // number and does not look for the first free slot.
    player().BattleChestRewardSlot = 2;
    ChestFlyAnimation* flight = reopenBattleTab().ChestFlyAnimation();
    ASSERT_TRUE(flight->IsFlying());
    dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::BattleScreen, true));
    frames(2);
    EXPECT_EQ(users().GetChestInSlot(2), kIronChest);
    EXPECT_EQ(users().GetFreeChestSlotCount(), 3);
    EXPECT_EQ(player().BattleChestReward, nullptr);
}

TEST_F(Chests, AChestUnlocksOverTimeAtAFallingPriceAndAVideoHastensIt) {
    users().SetChestToSlot(0, kIronChest);
    reopenBattleTab();
    EXPECT_EQ(slot(0).State(), BoxItemState::Closed);
    slot(0).OnItemClick();
    frames(2);
    auto* preview = open<CasePreviewScreen>(ViewName::CasePreviewScreen);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->StartUnlockButton()->activeSelf());
    preview->OnStartUnlockButtonClick();
    frames(2);
    EXPECT_EQ(slot(0).State(), BoxItemState::Opening);
    // Half of the 3600 s passes in one jump, and the frames that follow let the game take it in.
    engine::WallClock::advance(1800);
    seconds(1.2);
    // Half the time left: half the price.
    slot(0).OnItemClick();
    frames(2);
    preview = open<CasePreviewScreen>(ViewName::CasePreviewScreen);
    ASSERT_NE(preview, nullptr);
    // 25 * 1800 / 3600 = 12.5, less a little for the time that ran on. The tolerance of 1 accepts
    // rounding either way.
    EXPECT_NEAR(preview->UnlockNowPrice(), 12, 1);
    preview->OnDecreaseChestTimeButtonClick();
    // The sandbox video plays to its end on its own.
    ASSERT_TRUE(until([&] { return users().IsChestReadyInSlot(0); }, 10));
    seconds(1);
    EXPECT_EQ(open<CasePreviewScreen>(ViewName::CasePreviewScreen), nullptr) << "a ready chest needs no preview";
    EXPECT_EQ(slot(0).State(), BoxItemState::Open);
    // Ready does not mean opened: the chest stays in its slot until it is tapped.
    EXPECT_EQ(users().GetChestInSlot(0), kIronChest);
}

TEST_F(Chests, AnotherUnlockingSlotLeavesOnlyOpenNowAtTheFullPrice) {
    // This slot is already unlocking, which is what hides the start button for slot 0 below.
    unlocking(1, kIronChest, 60);
    users().SetChestToSlot(0, kWoodenChest);
    reopenBattleTab();
    slot(0).OnItemClick();
    frames(2);
    auto* preview = open<CasePreviewScreen>(ViewName::CasePreviewScreen);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->StartUnlockButton()->activeSelf());
    // The wooden chest has not begun to unlock, so no time has been taken off its price of 10.
    EXPECT_EQ(preview->UnlockNowPrice(), 10);
    // Read before the click, since payment and grant are both done by the time the opening shows.
    const int gems = player().Gems();
    preview->OnUnlockNowButtonClick();
    ASSERT_TRUE(waitForOpening());
    EXPECT_EQ(player().Gems(), gems - 10) << "a wooden chest holds no gems";
    EXPECT_EQ(users().GetChestInSlot(0), 0);
    EXPECT_EQ(users().GetChestInSlot(1), kIronChest) << "the other slot goes on unlocking";
}

TEST_F(Chests, AReadyChestOpensOnceAndAKillDuringTheOpeningLosesAndDoublesNothing) {
    unlocking(0, kWoodenChest, 1000);
    reopenBattleTab();
    LobbyBoxItem& box = slot(0);
    ASSERT_EQ(box.State(), BoxItemState::Open);
    const int coins = player().Coins();
    box.OnItemClick();
    // A copy, taken in the frame of the tap: the list is already filled before the opening screen
    // is waited for, and the checks after the restart must not depend on the live one.
    const std::vector<data::ItemData> rewards = player().BoxOpenRewardList;
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(users().GetChestInSlot(0), 0);
    // The coins are paid out at the tap, not card by card: with 40 rolled, 5000 becomes 5040
    // before the opening has shown anything.
    EXPECT_EQ(player().Coins(), coins + coinsIn(rewards));
    // A second tap in the same frame finds an empty slot.
    box.OnItemClick();
    EXPECT_EQ(player().Coins(), coins + coinsIn(rewards));
    // Holds the totals after the grant, not the amounts rolled, keyed by item so that a card
    // rolled twice has one entry. Comparing them after the restart catches a lost grant as well as
    // a repeated one.
    std::map<int, int> cards;
    for (const data::ItemData& r : rewards)
        if (r.idItem > 0) cards[r.idItem] = data->user().userInventory->GetItemCount(r.idItem);
    ASSERT_TRUE(waitForOpening());
    tapOpening();
    // The game ends in the middle of the opening and comes back.
    restart();
    EXPECT_EQ(users().GetChestInSlot(0), 0);
    EXPECT_EQ(player().Coins(), coins + coinsIn(rewards));
    for (auto [item, count] : cards) EXPECT_EQ(data->user().userInventory->GetItemCount(item), count) << "item " << item;
}

TEST_F(Chests, AGrantCutShortAfterThePaymentLeavesTheKeysAndTheSlotAsTheyWere) {
    users().SetChestToSlot(1, kIronChest);
    const int keys = player().Keys();
    const data::ItemRecord* item = data->game().itemTable->GetRecordById(chest(kIronChest)->idItem);
    try {
        // Payment and grant both run in this transaction's scope. The throw leaves the scope
        // before anything has marked the work as complete, so neither may last.
        ChestGrantTransaction transaction(data->context());
        // Takes 25 of the 30 keys, so a payment that lasted would show as 5 at the end.
        ASSERT_TRUE(users().BuyItem(item->id, 25, 0, data::MoneyType::Keys, 1, data::OutcomeMoneyReasons::ShopChestUnlockNow));
        ASSERT_TRUE(users().GetItemsFromChestInSlot(1));
        throw std::runtime_error("the game ends here");
    } catch (const std::runtime_error&) {
    }
    // After a restart the checks read what was stored, not what was left in memory.
    restart();
    EXPECT_EQ(player().Keys(), keys);
    EXPECT_EQ(users().GetChestInSlot(1), kIronChest);
}

TEST_F(Chests, TheOpeningTurnsCurrenciesFirstAndATapDuringATurnOnlyFinishesIt) {
    const int card = data->game().tankTable->GetRecordByIndex(0)->idItem;
    // Cards stand first and last with the currencies between them, so the order on screen cannot
    // come from the list as it is. The same card appears twice to show whether entries are merged.
    player().BoxOpenRewardList = {{card, data::MoneyType::None, 3},
                                  {0, data::MoneyType::Gems, 5},
                                  {0, data::MoneyType::Coins, 120},
                                  {card, data::MoneyType::None, 2}};
    dispatch(NotificationType::OpenContainerFromLobby, chest(kIronChest));
    ASSERT_TRUE(waitForOpening());
    // Of the four rewards the first is already turning, so three are left.
    EXPECT_EQ(opening()->RewardsLeft(), 3u);
    engine::GameObject& screen = opening()->gameObject();
    // Which of the two currencies leads is left open; it must just not be a card.
    EXPECT_TRUE(screen.find("Card/Faces/Gems")->activeSelf() || screen.find("Card/Faces/Coins")->activeSelf());
    EXPECT_FALSE(screen.find("Card/Faces/Tank")->activeSelf());
    tapOpening();  // during the turn: finishes it
    frames(2);
    EXPECT_EQ(opening()->RewardsLeft(), 3u);
    // The tap before ended the first turn, so this one starts the second reward and the count goes
    // from 3 to 2.
    tapOpening();
    EXPECT_EQ(opening()->RewardsLeft(), 2u);
    EXPECT_FALSE(screen.find("Card/Faces/Tank")->activeSelf()) << "the second currency";
    // A second is enough for a turn to end by itself, so each tap here starts a new one: 2, 1, 0.
    for (int i = 0; i < 2; ++i) {
        seconds(1);
        tapOpening();
    }
    EXPECT_EQ(opening()->RewardsLeft(), 0u);
    EXPECT_TRUE(screen.find("Card/Faces/Tank")->activeSelf());
    seconds(1);
    tapOpening();
    // With no reward left, a tap starts the closing of the chest in place of a turn.
    EXPECT_TRUE(opening()->IsCaseOpeningAnimationNextStepStart());
    tapOpening();  // ignored while the chest closes
    ASSERT_TRUE(until([this] { return opening()->CanClose(); }, 3));
    // The row has one entry for each reward: the 3 and the 2 of the same card are not merged into
    // 5.
    EXPECT_EQ(screen.find("List/Row")->children().size(), 4u);
    tapOpening();
    // Waits for both conditions, as the opening must be gone and the battle tab back before the
    // tab bar is checked.
    ASSERT_TRUE(until([this] { return opening() == nullptr && battleTab(); }, 3));
    EXPECT_NE(dialogs->GetOpenedDialogByName(ViewName::MainMenuPanel), nullptr) << "the tab bar is back";
}

TEST_F(Chests, AnEmptyRollTurnsNothingAndTheFirstTapClosesTheChest) {
    // Rewards left in the list would give the screen something to turn.
    player().BoxOpenRewardList.clear();
    dispatch(NotificationType::OpenContainerFromLobby, chest(kWoodenChest));
    ASSERT_TRUE(waitForOpening());
    EXPECT_FALSE(opening()->IsCaseOpeningAnimationNextStepStart());
    tapOpening();
    EXPECT_TRUE(opening()->IsCaseOpeningAnimationNextStepStart());
    ASSERT_TRUE(until([this] { return opening()->CanClose(); }, 3));
    tapOpening();
    ASSERT_TRUE(until([this] { return opening() == nullptr && battleTab(); }, 3));
}

TEST_F(Chests, TheShopPreviewSellsForKeysAndTheOpeningReturnsToTheTabItCameFrom) {
    // The lobby round runs first, while the shop tab is not yet on the chests, so that its false
    // is a real check; the shop round then puts it there.
    for (auto [tab, shopped] : {std::pair{data::MainMenuTab::Lobby, false}, {data::MainMenuTab::Shop, true}}) {
        const int keys = player().Keys();
        const data::ItemRecord* item = data->game().itemTable->GetRecordById(chest(kWoodenChest)->idItem);
        // Buying adds the chest's own item to the inventory, so this count tells one purchase from
        // two, as the keys do.
        const int held = data->user().userInventory->GetItemCount(item->id);
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(ViewName::ShopCasePreviewScreen, DialogCreationOptions::None,
                                                              std::vector<std::any>{kWoodenChest, tab}));
        frames(2);
        auto* preview = open<ShopCasePreviewScreen>(ViewName::ShopCasePreviewScreen);
        ASSERT_NE(preview, nullptr);
        preview->OnUnlockNowButtonClick();
        preview->OnUnlockNowButtonClick();  // a second press buys nothing more
        EXPECT_EQ(player().Keys(), keys - item->cost);
        EXPECT_EQ(data->user().userInventory->GetItemCount(item->id), held + 1);
        // The tab passed along with the dialog is stored for the way back before the opening
        // appears.
        EXPECT_EQ(player().mainMenuTab, tab);
        EXPECT_EQ(player().shopTab == data::ShopTab::Chests, shopped);
        ASSERT_TRUE(waitForOpening());
        // The number of rewards is not known here, so taps go on until one closes the screen. The
        // second between them lets a turn or the closing finish.
        while (opening()) {
            tapOpening();
            seconds(1);
        }
        frames(5);
    }
}

TEST_F(Chests, TooFewKeysBuyNothingAndKeepThePreviewOpen) {
    // Too few keys lead to the instant shop, which comes with the shop.
    if (!service<framework::UISystemSettings>()->getDialogPrefabForName(ViewName::InstantShopScreen))
        GTEST_SKIP() << "this build has no instant shop";
    // 3 keys are fewer than the 25 an iron chest costs, so the press must neither charge nor open
    // anything.
    me().keys = 3;
    me().Save();
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(ViewName::ShopCasePreviewScreen, DialogCreationOptions::None,
                                                          std::vector<std::any>{kIronChest, data::MainMenuTab::Lobby}));
    frames(2);
    auto* preview = open<ShopCasePreviewScreen>(ViewName::ShopCasePreviewScreen);
    ASSERT_NE(preview, nullptr);
    preview->OnUnlockNowButtonClick();
    frames(2);
    EXPECT_EQ(player().Keys(), 3);
    EXPECT_NE(open<ShopCasePreviewScreen>(ViewName::ShopCasePreviewScreen), nullptr);
    EXPECT_EQ(opening(), nullptr);
}

TEST_F(Chests, ATileCountsTheChestsTheKeysBuyAndTheFreeTileWaitsForItsTime) {
    std::shared_ptr<engine::Template> prefab = engine::Assets::current()->load<engine::Template>(CaseShopItemNew::kTemplate);
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* layer = dialogs->getBottomDialogsRootTransform();
    // Makes a new tile for each case. What it shows is checked right after InitWithData with no
    // frame between, so InitWithData has to set it all itself.
    auto tile = [&](int chestId, bool free) -> CaseShopItemNew& {
        CaseShopItemNew& made = *prefab->instantiate(world(), layer).getComponent<CaseShopItemNew>();
        made.InitWithData(chestId, free);
        return made;
    };
    const auto shown = [](CaseShopItemNew& t, const char* path) { return t.gameObject().find(path)->activeSelf(); };
    // At 10 keys a chest, 25 keys buy two with 5 left over, and 9 buy none. At zero both the count
    // and the glow are hidden, so the text is read for the first case alone.
    for (auto [keys, count] : {std::pair{25, 2}, {9, 0}}) {
        me().keys = keys;
        me().Save();
        CaseShopItemNew& paid = tile(kWoodenChest, false);
        EXPECT_EQ(shown(paid, "Count"), count > 0) << keys << " keys";
        EXPECT_EQ(shown(paid, "Glow"), count > 0) << keys << " keys";
        if (count > 0) {
            EXPECT_EQ(paid.gameObject().find("Count/Text")->getComponent<engine::Label>()->text(), "2");
        }
    }
    // No chest (id 0 is "none") makes no tile.
    EXPECT_FALSE(tile(0, false).gameObject().activeSelf());

    const double wait = data->settings().shopChestFreeTimeInSeconds;
    // The free chest is due at this date plus the wait: now + 0.5 - wait + wait, half a second
    // from now.
    me().shopFreeChestOpenDate = data->user().UtcNow().AddSeconds(0.5 - wait);
    me().Save();
    CaseShopItemNew& free = tile(kWoodenChest, true);
    int taken = 0;
    // The tile reports a press through this callback, which counts the calls in place of a real
    // purchase.
    free.OnBuyItem = [&](CaseShopItemNew&) { ++taken; };
    frames(1);
    EXPECT_FALSE(shown(free, "Take")) << "until the wait is over it counts down";
    EXPECT_TRUE(shown(free, "TakeDimmed"));
    const std::string timer = free.gameObject().find("Timer")->getComponent<engine::Label>()->text();
    // Half a second shows as zero whole seconds while the tile is still dimmed, so the button goes
    // by the exact time and not by the text.
    EXPECT_TRUE(timer.ends_with("\n00:00:00")) << timer;
    // 1.5 s is more than the half second left, and one frame then lets the tile swap its buttons.
    engine::WallClock::advance(1.5);
    frames(1);
    EXPECT_TRUE(shown(free, "Take"));
    free.OnBuyButtonClick();
    EXPECT_EQ(taken, 1);
}

}  // namespace
}  // namespace ui::chests
