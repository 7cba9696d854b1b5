/*
 * Opens the first main menu tutorial step over a live lobby and follows it to its end. The fixture
 * shows the dialog by notification, with the step as its data. The test first gives the player
 * other coins, keys and cards, then checks the reset, the chest in the first slot, the shop tile
 * lifted into the dialog, and the press that opens the preview, returns the tile and closes the
 * step. The reset is checked before a frame runs; what needs frames is waited for.
 */
#include "ui/lobby/LobbyFixture.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "engine/core/GameObject.h"
#include "framework/ui/NotificationParams.h"
#include "services/tutorial/TutorialType.h"
#include "ui/lobby/BattleScreen.h"
#include "ui/shop/chests/CaseShopItemNew.h"
#include "ui/shop/chests/LobbyBoxItem.h"
#include "ui/shop/chests/ShopCasePreviewScreen.h"
#include "ui/tutorial/MainMenuTutorialDialog.h"

namespace ui::tutorial {
namespace {

using framework::NotificationType;
using framework::ViewName;
using lobby::testing::LobbyGame;

// The step puts this chest into the first slot, and its contents decide which cards the step takes
// from the player.
constexpr int kTutorialChest = 37;

/// The lobby with the first chest step opened on it by hand.
class FirstChestStep : public LobbyGame {
protected:
    data::UserInventoryTable& inventory() { return *data->user().userInventory; }
    /// The card ids that the tutorial chest rolls.
    std::vector<int> chestCards() {
        std::vector<int> cards;
        // Entries without a positive idItem are currencies and are left out.
        for (const data::ItemData& item : data->game().chestTable->GetChestItems(kTutorialChest))
            if (item.idItem > 0) cards.push_back(item.idItem);
        return cards;
    }
    void openStep() {
        dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(
                                                   ViewName::MainMenuTutorialDialog, framework::DialogCreationOptions::NoShroud,
                                                   services::TutorialType::MainMenuStep1));
    }
};

TEST_F(FirstChestStep, StartsTheLobbyAfreshAndLiftsTheFirstChestTileWhoseTapOpensItsPreview) {
    auto* tab = open<lobby::BattleScreen>(ViewName::BattleScreen);
    ASSERT_NE(tab, nullptr);
    seconds(1);
    const auto& settings = data->settings();
    const int startCard = settings.TanksCardsOnStart.front().cardId;
    const std::vector<int> rolled = chestCards();
    ASSERT_NE(std::find(rolled.begin(), rolled.end(), startCard), rolled.end()) << "the chest holds the start card";
    // This is a second card of the chest, and unheld below is a third. The third may not exist, so
    // its uses are guarded; its search reads *other and so has to follow the assert.
    const auto other = std::find_if(rolled.begin(), rolled.end(), [&](int card) { return card != startCard; });
    ASSERT_NE(other, rolled.end());
    const auto unheld = std::find_if(rolled.begin(), rolled.end(), [&](int card) { return card != startCard && card != *other; });
    // Brings the card to a fixed total whatever the lobby gave: with 1 held, 3 - 1 = 2 are added.
    // The step must then cut these 3 to 1, and the 2 of the other card to 0.
    inventory().AddItem(startCard, 3 - inventory().GetItemCount(startCard), data::IncomeItemReasons::FirstItemOnDataBaseInit);
    inventory().AddItem(*other, 2 - inventory().GetItemCount(*other), data::IncomeItemReasons::FirstItemOnDataBaseInit);
    // Emptied so that the step also meets a chest card with nothing to take away. At zero there is
    // nothing to remove, so the call is skipped.
    if (unheld != rolled.end() && inventory().GetItemCount(*unheld) > 0)
        inventory().RemoveItem(*unheld, inventory().GetItemCount(*unheld));
    // These stand for whatever a battle paid. The step must set the start values and not add to
    // what is there.
    me().coins = 77;
    me().keys = 1;
    me().Save();

    openStep();
    // The start is written at once: a replay of the step gives the same lobby, whatever the battle paid.
    EXPECT_EQ(me().coins, settings.startCoins);
    EXPECT_EQ(me().keys, settings.startKeys);
    EXPECT_EQ(inventory().GetItemCount(startCard), 1) << "the start card is kept once";
    EXPECT_EQ(inventory().GetItemCount(*other), 0) << "another card of the chest goes entirely";
    if (unheld != rolled.end()) {
        EXPECT_EQ(inventory().GetItemCount(*unheld), 0) << "a card not held stays unheld";
    }

    auto* dialog = open<MainMenuTutorialDialog>(ViewName::MainMenuTutorialDialog);
    ASSERT_NE(dialog, nullptr);
    auto lifted = [&]() -> chests::CaseShopItemNew* {
        // The holder may be absent or empty until the step has laid itself out; both give null, so
        // the wait below goes on. The lifted tile is the holder's last child.
        engine::GameObject* holder = dialog->ClickItemHolder();
        if (!holder || holder->childCount() == 0) return nullptr;
        return holder->child(holder->childCount() - 1).getComponent<chests::CaseShopItemNew>();
    };
    ASSERT_TRUE(until([&] { return lifted() != nullptr; }, 5)) << "the step points at a chest tile";
    EXPECT_EQ(me().idChestSlot0, kTutorialChest) << "the chest waits in the first slot";
    auto* slot = tab->gameObject().find("ChestSlots/Slot0")->getComponent<chests::LobbyBoxItem>();
    EXPECT_TRUE(until([&] { return slot->ChestId() == kTutorialChest; }, 1)) << "and shows there at once";
    ASSERT_FALSE(tab->CaseLobbyItems().empty());
    chests::CaseShopItemNew* tile = lifted();
    // Compares addresses: the dialog moves the lobby's own tile under its holder and does not show
    // a copy.
    EXPECT_EQ(tile, tab->CaseLobbyItems().front().getOrNull()) << "the first tile, made after the slot was filled";
    EXPECT_EQ(tile->ChestId(), data->game().playerRankTable->GetRecordById(0)->idChestShop2);

    // Pressed through the button's object and not by calling the tile's handler, so that what the
    // step adds to the tap runs too.
    press(tile->BuyButton()->gameObject());
    frames(2);
    auto* preview = open<chests::ShopCasePreviewScreen>(ViewName::ShopCasePreviewScreen);
    ASSERT_NE(preview, nullptr) << "the tile's own action runs with the step's";
    EXPECT_EQ(preview->ChestId, tile->ChestId());
    // The tile belongs to the lobby's row and must be back there, since it has to outlast the
    // dialog that borrowed it.
    EXPECT_EQ(tile->gameObject().parent(), tab->gameObject().find("Chests")) << "the tile is given back";
    EXPECT_TRUE(until([&] { return open<MainMenuTutorialDialog>(ViewName::MainMenuTutorialDialog) == nullptr; }, 5));
}

}  // namespace
}  // namespace ui::tutorial
