#include "framework/LabelFit.h"
#include "ui/lobby/PicturesFixture.h"

#include "engine/canvas/Label.h"
#include "engine/render/Display.h"
#include "framework/locale/LocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/NotificationParams.h"
#include "services/offers/IOffersService.h"
#include "services/offers/OffersSettings.h"

#include <fmt/format.h>

namespace ui::shop::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

/// The battle tab with the offer icon, a single offer's dialog and the two starter packs side by side, at three
/// window sizes in five languages: the pictures land in the build folder, and every label must fit its rectangle.
class OfferPictures : public lobby::testing::PicturesGame {
protected:
    OfferPictures() : PicturesGame("offers") {}

    static void ExpectFits(engine::GameObject& root, const std::string& where) { ExpectLabelsFit(root, where, true); }

    /// Opens the dialog of the first (or the last) running offer and checks and draws it.
    void showOffer(const std::string& name, const std::string& language, bool last = false) {
        auto offers = service<services::IOffersService>()->GetCurrentOffers();
        ASSERT_FALSE(offers.empty());
        if (last) std::swap(offers.front(), offers.back());
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(ViewName::OfferScreen, framework::DialogCreationOptions::None,
                                                              std::shared_ptr<const framework::OfferInfo>(offers.front())));
        seconds(1);
        auto* dialog = dialogs->GetOpenedDialogByName(ViewName::OfferScreen);
        ASSERT_NE(dialog, nullptr);
        ExpectFits(dialog->gameObject(), name + " " + language);
        picture(name + "_" + language);
        dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::OfferScreen, true));
        frames(2);
    }
};

TEST_P(OfferPictures, EveryOfferScreenFitsInEveryLanguage) {
    // French too: its word for the badge's "more value" is the longest.
    const auto languages = framework::testing::PictureLanguages({"English", "German", "Russian", "Thai", "French"});
    auto* locale = framework::App::get<framework::LocaleService>();
    ASSERT_NE(locale, nullptr);
    auto* offers = service<services::IOffersService>();
    seconds(1);
    offers->StartRankOffer(4);
    offers->StartDoubleStarterPackOffer();
    seconds(1);
    for (const std::string& language : languages) {
        locale->SetLanguage(language);
        seconds(0.5);
        const std::string lang = locale->CurrentLanguage();
        engine::GameObject* bottom = dialogs->getBottomDialogsRootTransform();
        ASSERT_NE(bottom, nullptr);
        ExpectFits(*bottom, "lobby " + lang);
        picture("lobby_" + lang);
        showOffer("starter_packs", lang);
    }
    // The rank's offers on their own once the packs are bought: a chest, and a tank's cards.
    auto* settings = service<services::OffersSettings>();
    settings->BegginerStarterPackOfferInfo.buyedCount = settings->SuperStarterPackOfferInfo.buyedCount = 1;
    offers->StartRankOffer(6);
    for (const std::string& language : languages) {
        locale->SetLanguage(language);
        seconds(0.5);
        showOffer("rank_offer", locale->CurrentLanguage());
        showOffer("card_offer", locale->CurrentLanguage(), /*last=*/true);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OfferPictures, ::testing::ValuesIn(framework::testing::PictureSizes()),
                         [](const auto& info) { return framework::testing::SizeName(info.param); });

}  // namespace
}  // namespace ui::shop::testing
