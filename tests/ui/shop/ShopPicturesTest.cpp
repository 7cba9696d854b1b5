/*
 * Opens the shop's screens and dialogs in a running game, checks that their labels fit and saves
 * pictures of them. The fixture's look() shows a dialog through the notification bus, waits for it
 * to settle, checks it and photographs it; close() takes it away again. The test body runs once
 * per window size and loops over the languages inside, so one fixture serves several languages.
 * ShopScreen stays open beneath the smaller dialogs and is closed last, which leaves the next
 * language a new one to open.
 */
#include "framework/LabelFit.h"
#include "ui/lobby/PicturesFixture.h"

#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/render/Display.h"
#include "framework/locale/LocaleService.h"
#include "framework/ui/NotificationParams.h"
#include "ui/shop/InstantShopScreen.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace ui::shop::testing {
namespace {

using framework::DialogCreationOptions;
using framework::NotificationType;
using framework::ViewName;

/// The shop's screens drawn at three window sizes in four languages: every picture lands in the build folder, and
/// every label must fit its rectangle, shrunk or wrapped.
class ShopPictures : public ui::lobby::testing::PicturesGame {
protected:
    ShopPictures() : PicturesGame("shop") {}
    std::vector<std::string> playerWrites() const override {
        return {"completeTutorialStages=4", "playerName=Scout", "gems=40", "coins=5000", "keys=30", "playerRank=8"};
    }

    static void ExpectFits(engine::GameObject& root, const std::string& where) { ExpectLabelsFit(root, where, false); }

    // The wait gives the dialog time to open and settle before its labels are measured. A missing
    // dialog is recorded with EXPECT, since ASSERT needs a function returning void; the null
    // result leaves it to the caller whether to go on.
    framework::BaseDialogController* look(ViewName view, DialogCreationOptions options, std::any data, const std::string& name) {
        dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(view, options, std::move(data)));
        seconds(1.5);
        auto* dialog = dialogs->GetOpenedDialogByName(view);
        EXPECT_NE(dialog, nullptr) << name;
        if (!dialog) return nullptr;
        ExpectFits(dialog->gameObject(), name);
        picture(name);
        return dialog;
    }
    void close(ViewName view) {
        dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(view, true));
        frames(2);
    }
};

TEST_P(ShopPictures, EveryShopScreenFitsInEveryLanguage) {
    auto* locale = framework::App::get<framework::LocaleService>();
    ASSERT_NE(locale, nullptr);
    auto& player = *service<data::IPlayerDataService>();
    for (const std::string& language : framework::testing::PictureLanguages()) {
        locale->SetLanguage(language);
        seconds(0.5);
        // Read back from the service rather than taken from the loop, so the picture names carry
        // the language in force.
        const std::string lang = locale->CurrentLanguage();
        player.mainMenuTab = data::MainMenuTab::Shop;
        auto* shop = look(ViewName::ShopScreen, DialogCreationOptions::NoShroud, {}, "ShopScreen_" + lang);
        ASSERT_NE(shop, nullptr);
        // The lower sections, scrolled into view.
        auto* scroll = shop->gameObject().find("Scroll")->getComponent<engine::ScrollView>();
        for (float at : {0.5f, 1.0f}) {
            scroll->setNormalizedPosition({0, at});
            frames(3);
            picture(fmt::format("ShopScreen_{}_{}", lang, static_cast<int>(at * 100)));
        }
        look(ViewName::TankItemPurchaseScreen, DialogCreationOptions::None, 1, "TankItemPurchaseScreen_" + lang);
        close(ViewName::TankItemPurchaseScreen);
        for (auto [tab, name] :
             {std::pair{InstantShopTab::Bank, "Bank"}, {InstantShopTab::Exchange, "Exchange"}, {InstantShopTab::Keys, "Keys"}}) {
            // The tab travels inside std::any, which keeps the exact type: it has to be read back
            // as InstantShopTab, not as an int.
            look(ViewName::InstantShopScreen, DialogCreationOptions::None, tab, fmt::format("InstantShop{}_{}", name, lang));
            close(ViewName::InstantShopScreen);
        }
        look(ViewName::NotEnoughGoldDialog, DialogCreationOptions::None, 150, "NotEnoughGoldDialog_" + lang);
        close(ViewName::NotEnoughGoldDialog);
        framework::ShowAlertNotificationParams alert;
        alert.title = locale->GetString("ids_not_enough_cash");
        alert.titleAlignment = framework::kAlignCentred;
        alert.payload = 1250;
        // This dialog has a notification of its own with an alert as its parameters, so look()
        // can't open it; the waiting, checking and photographing are repeated here by hand.
        dispatch(NotificationType::ShowNotEnoughCoins, alert);
        seconds(1.5);
        if (auto* coins = dialogs->GetOpenedDialogByName(ViewName::NotEnoughCoinsDialog)) {
            ExpectFits(coins->gameObject(), "NotEnoughCoinsDialog_" + lang);
            picture("NotEnoughCoinsDialog_" + lang);
        } else {
            ADD_FAILURE() << "no coins dialog";
        }
        close(ViewName::NotEnoughCoinsDialog);
        close(ViewName::ShopScreen);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShopPictures, ::testing::ValuesIn(framework::testing::PictureSizes()),
                         [](const auto& info) { return framework::testing::SizeName(info.param); });

}  // namespace
}  // namespace ui::shop::testing
