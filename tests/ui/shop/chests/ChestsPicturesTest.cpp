/*
 * Draws the chest slots, preview dialogs, shop tiles and a chest opening in a running game, saves
 * pictures of them and checks that labels fit. fillSlots() prepares the player's slots once; the
 * test then goes through the languages, showing and closing the same screens in turn. The opening
 * follows after the loop, since it plays through one list of rewards. Its pictures taken before
 * the card has settled are saved without a fit check; the settled card and the haul are checked.
 */
#include "framework/LabelFit.h"
#include "ui/lobby/PicturesFixture.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserDBManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Display.h"
#include "framework/locale/LocaleService.h"
#include "framework/ui/NotificationParams.h"
#include "ui/shop/chests/CaseOpeningScreen.h"
#include "ui/shop/chests/CaseShopItemNew.h"

#include <fmt/format.h>

namespace ui::chests {
namespace {

using framework::DialogCreationOptions;
using framework::NotificationType;
using framework::ViewName;

/// The chest slots, both previews, the chest tiles and the opening drawn at three window sizes in four languages:
/// every picture lands in the build folder, and every label must fit its rectangle, shrunk or wrapped.
class ChestsPictures : public lobby::testing::PicturesGame {
protected:
    ChestsPictures() : PicturesGame("chests") {}
    std::vector<std::string> playerWrites() const override {
        return {"completeTutorialStages=4", "playerName=Scout", "gems=1000", "coins=5000", "keys=30"};
    }

    static void ExpectFits(engine::GameObject& root, const std::string& where) { ExpectLabelsFit(root, where, true); }

    data::UserTable& users() { return *data->user().user; }
    data::IPlayerDataService& player() { return *service<data::IPlayerDataService>(); }

    /// The four states of a slot side by side: closed, unlocking, ready, empty.
    void fillSlots() {
        // Slot 1 began 600 seconds ago and is still unlocking, slot 2 began 1000 seconds ago and
        // is done; slot 0 gets no start time here, and the slot after these is left alone. The
        // record is saved before the notification, so whoever redraws on it finds the finished
        // state.
        users().SetChestToSlot(0, 101);
        users().SetChestToSlot(1, 102);
        users().Current().ChestStartTime(1) = data->user().UtcNow().AddSeconds(-600);
        users().SetChestToSlot(2, 100);
        users().Current().ChestStartTime(2) = data->user().UtcNow().AddSeconds(-1000);
        users().Current().Save();
        dispatch(NotificationType::UpdateCaseSlots);
    }

    engine::GameObject& showDialog(ViewName view, std::any data, const std::string& where) {
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(view, DialogCreationOptions::None, data));
        seconds(1);
        auto* dialog = dialogs->GetOpenedDialogByName(view);
        EXPECT_NE(dialog, nullptr) << where;
        return dialog->gameObject();
    }

    void close(ViewName view) {
        dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(view, true));
        frames(3);
    }
};

TEST_P(ChestsPictures, EveryChestScreenFitsInEveryLanguage) {
    auto* locale = framework::App::get<framework::LocaleService>();
    ASSERT_NE(locale, nullptr);
    fillSlots();
    seconds(1.5);
    // Held through the loop, so the template stays loaded while tiles are made from it for one
    // language after another.
    std::shared_ptr<engine::Template> tilePrefab = engine::Assets::current()->load<engine::Template>(CaseShopItemNew::kTemplate);
    ASSERT_NE(tilePrefab, nullptr);
    for (const std::string& language : framework::testing::PictureLanguages()) {
        locale->SetLanguage(language);
        seconds(0.3);
        const std::string lang = locale->CurrentLanguage();
        engine::GameObject* bottom = dialogs->getBottomDialogsRootTransform();
        ASSERT_NE(bottom, nullptr);
        auto* tab = dialogs->GetOpenedDialogByName(ViewName::BattleScreen);
        ASSERT_NE(tab, nullptr);
        ExpectFits(*tab->gameObject().find("ChestSlots"), "slots " + lang);
        picture("slots_" + lang);

        // A free tile and two tiles for sale, over the tab.
        engine::GameObject& row = world().createObject("TileRow");
        row.addComponent<engine::RectTransform>();
        row.setParent(bottom, false);
        for (auto [chest, free, x] : {std::tuple{100, true, -230.0f}, {101, false, 0.0f}, {102, false, 230.0f}}) {
            engine::GameObject& tile = tilePrefab->instantiate(world(), &row);
            tile.getComponent<engine::RectTransform>()->setAnchoredPosition({x, 40});
            tile.getComponent<CaseShopItemNew>()->InitWithData(chest, free);
        }
        frames(2);
        ExpectFits(row, "tiles " + lang);
        picture("tiles_" + lang);
        row.destroy();
        frames(1);

        ExpectFits(showDialog(ViewName::CasePreviewScreen, 1, "slot preview"), "slot preview " + lang);
        picture("slot_preview_" + lang);
        close(ViewName::CasePreviewScreen);
        // This screen takes two values of different types, a chest and a tab, packed as a vector
        // of std::any inside the dialog's single std::any.
        ExpectFits(showDialog(ViewName::ShopCasePreviewScreen, std::vector<std::any>{102, data::MainMenuTab::Lobby}, "shop"),
                   "shop preview " + lang);
        picture("shop_preview_" + lang);
        close(ViewName::ShopCasePreviewScreen);
    }

    // The opening, from the drop of the chest to the haul, in the last language.
    const int card = data->game().tankTable->GetRecordByIndex(0)->idItem;
    // Filled by hand before the opening is asked for, so the pictures show known rewards: 120
    // coins, which carry no item, and 4 of a card, which carry no money type.
    player().BoxOpenRewardList = {{0, data::MoneyType::Coins, 120}, {card, data::MoneyType::None, 4}};
    dispatch(NotificationType::OpenContainerFromLobby, data->game().chestTable->GetRecordById(103));
    seconds(0.4);
    picture("opening_drop");
    ASSERT_TRUE(until([this] { return open<CaseOpeningScreen>(ViewName::CaseOpeningScreen) != nullptr; }, 4));
    seconds(1);
    picture("opening_coins");
    auto* screen = open<CaseOpeningScreen>(ViewName::CaseOpeningScreen);
    // The close button's handler steps the opening forward: the first call turns from the coins to
    // the card, and the second, after the last reward, leads to the haul.
    screen->OnCloseButtonClick();
    // A quarter of a second catches the turn midway; the full second after it lets the card settle
    // before its labels are measured.
    seconds(0.25);
    picture("opening_turn");
    seconds(1);
    ExpectFits(screen->gameObject(), "opening card");
    picture("opening_card");
    screen->OnCloseButtonClick();
    seconds(2);
    ExpectFits(screen->gameObject(), "opening haul");
    picture("opening_haul");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChestsPictures, ::testing::ValuesIn(framework::testing::PictureSizes()),
                         [](const auto& info) { return framework::testing::SizeName(info.param); });

}  // namespace
}  // namespace ui::chests
