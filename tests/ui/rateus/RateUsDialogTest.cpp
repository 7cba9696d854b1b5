/*
 * Opens the rating dialog in a running UI game and checks which stars it shows, when its rate
 * button works and what it stores. Each test goes through open(), which hands the dialog the
 * fixture's own preferences and settings, acts on it by button or direct call, and reads those
 * preferences back. Closing is not immediate, so the tests run 15 frames before they look for the
 * dialog.
 */
#include "framework/UIFixture.h"
#include "platform/PlatformFixture.h"

#include "engine/canvas/Button.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/ui/NotificationParams.h"
#include "platform/device/Preferences.h"
#include "ui/rateus/RateUsDialog.h"

namespace ui {
namespace {

class RateUs : public framework::UITest {
protected:
    RateUsDialog& open() {
        dispatch(framework::NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(framework::ViewName::RateUsDialog));
        auto* dialog = dynamic_cast<RateUsDialog*>(dialogs->GetLastDialog());
        EXPECT_NE(dialog, nullptr);
        // Binding the fixture's own objects lets a test read back what the dialog wrote.
        framework::InjectionMap map;
        map.bind<platform::Preferences>(&preferences);
        map.bind<framework::ApplicationSettings>(&appSettings);
        map.bind<framework::IDialogsService>(dialogs);
        dialog->injectFrom(map);
        frames(10);
        return *dialog;
    }
    int goldShown(RateUsDialog& dialog) {
        int shown = 0;
        // A star counts only while its gold picture and all its parents are active, and each such
        // star adds 1.
        for (int i = 1; i <= 5; ++i)
            shown += dialog.gameObject().find("Panel/Stars/Row/Star" + std::to_string(i) + "/Gold")->activeInHierarchy();
        return shown;
    }
    engine::Button& button(RateUsDialog& dialog, const std::string& path) {
        return *dialog.gameObject().find(path)->getComponent<engine::Button>();
    }

    // Must stay above preferences, whose path is built from it: members are made in this order and
    // destroyed in reverse.
    platform::testing::TempFolder folder;
    platform::Preferences preferences{folder.path() / "prefs.json"};
    framework::ApplicationSettings appSettings;
};

TEST_F(RateUs, StarsShowUpToTheLastTouchedAndTheRateButtonWaitsForOne) {
    RateUsDialog& dialog = open();
    EXPECT_EQ(goldShown(dialog), 0);
    EXPECT_FALSE(button(dialog, "Panel/Stars/Rate").interactable()) << "no star yet";
    button(dialog, "Panel/Stars/Row/Star3").press();
    // Touching star 1 after star 3 must take two stars back, leaving one gold and not three.
    button(dialog, "Panel/Stars/Row/Star1").press();
    EXPECT_EQ(goldShown(dialog), 1);
    EXPECT_EQ(dialog.selectedStar(), 1);
    EXPECT_TRUE(button(dialog, "Panel/Stars/Rate").interactable());
}

TEST_F(RateUs, FewStarsMarkThePlayerAsRatedAndManyLeaveTheLobbyFreeToAskAgain) {
    appSettings.appVersion = "1.2.3";
    for (auto [stars, rated] : {std::pair{2, true}, {5, false}}) {
        // Both passes share one preferences object, so the key left by the two-star pass would
        // fail the five-star check.
        preferences.deleteKey(RateUsDialog::kRateUsRated);
        RateUsDialog& dialog = open();
        dialog.StarClick(stars);
        dialog.Rate();
        frames(15);
        EXPECT_EQ(preferences.getInt(RateUsDialog::kKeyRate), stars);
        EXPECT_EQ(preferences.getString(RateUsDialog::kAppVersion), "1.2.3");
        EXPECT_EQ(preferences.hasKey(RateUsDialog::kRateUsRated), rated) << stars;
        if (rated) {
            EXPECT_EQ(preferences.getString(RateUsDialog::kRateUsRated), "1") << "as the battle tab reads it";
        }
        EXPECT_EQ(dialogs->GetOpenedDialogByName(framework::ViewName::RateUsDialog), nullptr) << "closed after rating";
    }
}

TEST_F(RateUs, ClosingWithoutAStarWritesNothing) {
    RateUsDialog& dialog = open();
    dialog.Rate();
    button(dialog, "Panel/Close").press();
    frames(15);
    EXPECT_FALSE(preferences.hasKey(RateUsDialog::kKeyRate));
    EXPECT_FALSE(preferences.hasKey(RateUsDialog::kRateUsRated));
    EXPECT_EQ(dialogs->GetOpenedDialogByName(framework::ViewName::RateUsDialog), nullptr);
}

}  // namespace
}  // namespace ui
