/*
 * Walks a running game through the hangar tab, its info and upgrade dialogs, the mastery tree and
 * the battle tab, checking the labels and saving a picture at each stop. The window size is the
 * test parameter, while the languages are a loop inside one run. lookAtTab goes through the tab
 * bar and look through a ShowDialog notification; both let game time pass and then find the opened
 * view by name. A dialog opened by look stays up until close is called for the same view, so the
 * test calls the two in pairs. The upgrade is bought once, before the first language.
 */
#include "framework/LabelFit.h"
#include "ui/lobby/PicturesFixture.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/TankTables.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Display.h"
#include "framework/locale/LocaleService.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/MainMenuPanel.h"
#include "ui/lobby/MainMenuPanelItem.h"
#include "ui/lobby/hangar/SkillItem.h"
#include "ui/lobby/hangar/SkillTreeScreen.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace ui::hangar::testing {
namespace {

using framework::DialogCreationOptions;
using framework::NotificationType;
using framework::ViewName;

constexpr int kBulwark = 4;

/// The hangar's screens drawn at three window sizes in four languages: every picture lands in the build folder,
/// and every label must fit its rectangle, shrunk or wrapped.
class HangarPictures : public ui::lobby::testing::PicturesGame {
protected:
    HangarPictures() : PicturesGame("hangar") {}
    // These values are the player's state before the test starts. The coins matter beyond the
    // pictures, because the test buys a real upgrade and asserts that the purchase succeeds.
    std::vector<std::string> playerWrites() const override {
        return {"completeTutorialStages=4", "playerName=Scout", "gems=1000", "coins=5000", "skillPoints=6"};
    }

    static void ExpectFits(engine::GameObject& root, const std::string& where) { ExpectLabelsFit(root, where, false); }

    /// Opens a view, checks and draws it, and closes it again.
    void look(ViewName view, DialogCreationOptions options, std::any data, const std::string& lang, double wait = 1.5) {
        // The dialog receives its data as std::any, so the caller must pass exactly the type the
        // view expects, such as a const TankRecord pointer or a Ref to a SkillItem.
        dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(view, options, std::move(data)));
        seconds(wait);
        auto* dialog = dialogs->GetOpenedDialogByName(view);
        // A fatal assertion in a helper leaves only the helper. The test body goes on with its
        // next call, so one view that fails to open does not stop the rest.
        ASSERT_NE(dialog, nullptr) << engine::EnumName(view);
        const std::string name = std::string(engine::EnumName(view));
        ExpectFits(dialog->gameObject(), name + " " + lang);
        picture(name + "_" + lang);
    }
    /// Switches the tab bar to a tab, as its button does, and checks and draws the tab's screen.
    void lookAtTab(data::MainMenuTab tab, ViewName view, const std::string& lang) {
        auto* bar = dynamic_cast<ui::lobby::MainMenuPanel*>(dialogs->GetOpenedDialogByName(ViewName::MainMenuPanel));
        ASSERT_NE(bar, nullptr);
        ui::lobby::MainMenuPanelItem* item = bar->GetMainMenuPanelItemByTab(tab);
        ASSERT_NE(item, nullptr);
        // Calls the bar's own click handler, so the switch runs through the same code as a press
        // rather than by opening the view directly.
        bar->OnClickAction(*item, true);
        seconds(1.5);
        // Leaving the battle tab must close its screen. The check is skipped when the battle tab
        // is itself the target, since its screen is then meant to be open.
        if (view != ViewName::BattleScreen) {
            EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::BattleScreen), nullptr) << "the battle tab has gone";
        }
        auto* dialog = dialogs->GetOpenedDialogByName(view);
        ASSERT_NE(dialog, nullptr) << engine::EnumName(view);
        const std::string name = std::string(engine::EnumName(view));
        ExpectFits(dialog->gameObject(), name + " " + lang);
        picture(name + "_" + lang);
    }
    void close(ViewName view) {
        dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(view, true));
        // Gives the close two frames to run before the next view is opened.
        frames(2);
    }
};

TEST_P(HangarPictures, EveryHangarScreenFitsInEveryLanguage) {
    auto* locale = framework::App::get<framework::LocaleService>();
    ASSERT_NE(locale, nullptr);
    data::DBManager& db = *data->context().game;
    const data::TankRecord* bulwark = db.tankTable->GetRecordById(kBulwark);
    // The start tank one level up, with the cards of the next: the views show gains, a full bar and the result.
    const data::TankUpgradeRecord* level1 = db.tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(kBulwark, 1, false);
    ASSERT_NE(level1, nullptr);
    data->user().userInventory->AddItem(bulwark->idItem, 30, data::IncomeItemReasons::LobbyChestOpen);
    // The cards have to be in the inventory before this purchase. It is asserted because the
    // pictures below are meant to show a tank at level 1.
    ASSERT_TRUE(data->user().user->BuyItem(level1->idItem, data::OutcomeMoneyReasons::TankUpgrade));
    for (const std::string& language : framework::testing::PictureLanguages()) {
        locale->SetLanguage(language);
        seconds(0.5);
        // Read back from the service, so the pictures carry the name of the language in use.
        const std::string lang = locale->CurrentLanguage();
        lookAtTab(data::MainMenuTab::Hangar, ViewName::HangarScreen, lang);
        look(ViewName::InfoUpgradeScreen, DialogCreationOptions::None, bulwark, lang);
        close(ViewName::InfoUpgradeScreen);
        look(ViewName::TankSkillsInfoScreen, DialogCreationOptions::None, level1->activeAbilitySettings, lang);
        close(ViewName::TankSkillsInfoScreen);
        // Waits 2.5 seconds instead of 1.5, so the picture is taken later in this view's show.
        look(ViewName::TankUpgradeScreen, DialogCreationOptions::NoShroud, bulwark, lang, 2.5);
        close(ViewName::TankUpgradeScreen);
        lookAtTab(data::MainMenuTab::Mastery, ViewName::SkillTreeScreen, lang);
        auto* mastery = dynamic_cast<SkillTreeScreen*>(dialogs->GetOpenedDialogByName(ViewName::SkillTreeScreen));
        ASSERT_NE(mastery, nullptr);
        for (const char* code : {"MBT1", "MBT6", "MBLT1"}) {
            auto* node = mastery->ScrollRectContent()->find(code)->getComponent<SkillItem>();
            // The node's code is joined to the language, so with "en" the suffix becomes "en_MBT1"
            // and the three pictures of this one view do not overwrite each other.
            look(ViewName::SkillInfoUpgradeScreen, DialogCreationOptions::None, engine::Ref<SkillItem>(node), lang + "_" + code);
            close(ViewName::SkillInfoUpgradeScreen);
        }
        // Ends on the battle tab, so the next language enters the hangar by a real tab change and
        // the check that the battle screen has gone has something to test.
        lookAtTab(data::MainMenuTab::Lobby, ViewName::BattleScreen, lang);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HangarPictures, ::testing::ValuesIn(framework::testing::PictureSizes()),
                         [](const auto& info) { return framework::testing::SizeName(info.param); });

}  // namespace
}  // namespace ui::hangar::testing
