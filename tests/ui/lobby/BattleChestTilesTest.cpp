/*
 * Starts the whole game and checks that the battle tab's chest tiles follow the player's rank, and
 * that a tap on one leads through the preview to a purchase with keys. The expected chests and
 * prices come from the game tables, so the tests hold when those numbers are changed. The tab
 * makes new tiles when the player's data changes, so tiles are fetched again through tab() and
 * nothing is read from an old one after a payment.
 */
#include "LobbyFixture.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Label.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/BattleScreen.h"
#include "ui/shop/chests/CaseShopItemNew.h"
#include "ui/shop/chests/ShopCasePreviewScreen.h"

namespace ui::lobby::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

/// The battle tab of a player past the tutorial, with keys for a chest or two.
class BattleChestTiles : public LobbyGame {
protected:
    // This list replaces the default one as a whole, so no gems or coins are written here.
    std::vector<std::string> playerWrites() const override { return {"completeTutorialStages=4", "playerName=Scout", "keys=25"}; }

    // Needs the battle screen open, since open() gives null otherwise; the tests assert that
    // first.
    BattleScreen& tab() { return *open<BattleScreen>(ViewName::BattleScreen); }
    std::vector<int> chestIds() {
        std::vector<int> ids;
        // A tile that is gone counts as -1, so it shows up in the comparison instead of being
        // dereferenced.
        for (const engine::Ref<chests::CaseShopItemNew>& tile : tab().CaseLobbyItems())
            ids.push_back(tile ? tile->ChestId() : -1);
        return ids;
    }
    const data::PlayerRankRecord& rank(int id) { return *data->game().playerRankTable->GetRecordById(id); }
};

TEST_F(BattleChestTiles, ShowTheRanksThreeChestsForKeysAndFollowARankChange) {
    ASSERT_NE(open<BattleScreen>(ViewName::BattleScreen), nullptr);
    frames(2);
    // This stays on the record of rank 0 after the player moves up, which the comparison at the
    // end relies on.
    const data::PlayerRankRecord& first = rank(0);
    EXPECT_EQ(chestIds(), (std::vector<int>{first.idChestShop2, first.idChestShop3, first.idChestShop4}));
    for (const auto& tile : tab().CaseLobbyItems()) {
        ASSERT_TRUE(tile);
        EXPECT_TRUE(tile->gameObject().activeInHierarchy()) << "chest " << tile->ChestId() << " is shown";
        EXPECT_FALSE(tile->IsFree());
        EXPECT_FALSE(tile->gameObject().find("Name")->getComponent<engine::Label>()->text().empty());
    }
    EXPECT_EQ(tab().gameObject().find("Chests")->childCount(), 3u) << "one set of tiles, the first one gone";

    // A data change draws them again, for the rank the player now has.
    me().playerRank = 2;
    me().Save();
    // The rank was written straight into the record, so the service has to announce the change
    // before the tab can follow it.
    service<data::IPlayerDataService>()->UpdatePlayerData(true);
    frames(1);
    // The rank is asked of the service, not assumed to be 2, so the check holds for whatever rank
    // the service reports.
    const data::PlayerRankRecord& now = rank(service<data::IPlayerDataService>()->Rank());
    EXPECT_EQ(chestIds(), (std::vector<int>{now.idChestShop2, now.idChestShop3, now.idChestShop4}));
    // If both ranks began with the same chest, the comparison above could pass without a redraw.
    EXPECT_NE(chestIds().front(), first.idChestShop2);
    EXPECT_EQ(tab().gameObject().find("Chests")->childCount(), 3u);
}

TEST_F(BattleChestTiles, ATapOpensTheChestsPreviewThatSellsItFromTheLobby) {
    ASSERT_NE(open<BattleScreen>(ViewName::BattleScreen), nullptr);
    seconds(0.5);
    chests::CaseShopItemNew& tile = *tab().CaseLobbyItems().at(0);
    press(tile.BuyButton()->gameObject());
    frames(2);
    auto* preview = open<chests::ShopCasePreviewScreen>(ViewName::ShopCasePreviewScreen);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->ChestId, tile.ChestId());
    ASSERT_NE(preview->UnlockNowButton(), nullptr);
    // Bought from the battle tab, the chest opens with the battle tab behind it.
    const int keys = service<data::IPlayerDataService>()->Keys();
    // Read before buying: the payment redraws the tab's tiles, and this one goes.
    const int cost = data->game().itemTable->GetRecordById(tile.ChestRecord()->idItem)->cost;
    press(preview->UnlockNowButton()->gameObject());
    frames(2);
    EXPECT_EQ(service<data::IPlayerDataService>()->Keys(), keys - cost);
    EXPECT_EQ(service<data::IPlayerDataService>()->mainMenuTab, data::MainMenuTab::Lobby);
}

}  // namespace
}  // namespace ui::lobby::testing
