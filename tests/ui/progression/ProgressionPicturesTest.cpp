#include "../lobby/PicturesFixture.h"
#include "framework/LabelFit.h"

#include "data/services/PlayerDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/canvas/Label.h"
#include "engine/render/Display.h"
#include "framework/locale/LocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/NotificationParams.h"

#include <fmt/format.h>

namespace ui::progression {
namespace {

using framework::NotificationType;
using framework::ViewName;

/// Every progression screen drawn at three window sizes in five languages: the pictures land in the build folder,
/// and every label must fit its rectangle, shrunk or wrapped.
class ProgressionPictures : public lobby::testing::PicturesGame {
protected:
    ProgressionPictures() : PicturesGame("progression") {}
    std::vector<std::string> playerWrites() const override {
        return {"completeTutorialStages=4", "playerName=Scout",   "playerRaiting=35", "playerRank=1", "winCount=12",
                "destroyEnemyTankCount=31", "maxPlayerRaiting=40"};
    }

    void SetUp() override {
        PicturesGame::SetUp();
        if (IsSkipped()) return;
        data->user().userRaitingReward->CheckRaiting(35);
        // The profile's row of tanks taken into battle lately.
        data->user().userPreferredTank->ApplyTank(1);
    }

    static void ExpectFits(engine::GameObject& root, const std::string& where) { ExpectLabelsFit(root, where, false); }

    /// Opens the view, lets it settle, checks and draws it, and closes it again.
    void look(ViewName view, const std::string& lang, std::any data = {}, double settle = 1.5) {
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(view, framework::DialogCreationOptions::None, std::move(data)));
        seconds(settle);
        auto* dialog = dialogs->GetOpenedDialogByName(view);
        ASSERT_NE(dialog, nullptr) << engine::EnumName(view);
        const std::string name = std::string(engine::EnumName(view));
        ExpectFits(dialog->gameObject(), name + " " + lang);
        picture(name + "_" + lang);
        dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(view, true));
        frames(2);
    }
};

TEST_P(ProgressionPictures, EveryProgressionScreenFitsInEveryLanguage) {
    auto* locale = framework::App::get<framework::LocaleService>();
    ASSERT_NE(locale, nullptr);
    auto* player = service<data::IPlayerDataService>();
    seconds(2);
    // Brazilian Portuguese too: its word for rank is the longest, on the small cards of what a rank opens.
    for (const std::string& language :
         framework::testing::PictureLanguages({"English", "German", "Russian", "Thai", "Portuguese(BR)"})) {
        locale->SetLanguage(language);
        seconds(0.5);
        const std::string lang = locale->CurrentLanguage();
        for (ViewName view : {ViewName::GameOptionsDialog, ViewName::ProfileDialog, ViewName::EnterNameDialog,
                              ViewName::LeaderboardScreen, ViewName::RanksScreen})
            look(view, lang);
        data::UserProfileChoice choice;
        choice.oldProgressUser = {{"playerName", "Veteran"}, {"playerLevel", 7}, {"playerRank", 4},
                                  {"playerRaiting", 410},    {"coins", 12500},   {"gems", 340}};
        choice.oldProgressInventory = nlohmann::json::array();
        look(ViewName::UserProfileScreen, lang, choice);
        // The promotion from the unranked state, caught halfway through.
        player->OldRank = 0;
        look(ViewName::RanksScreen, lang + "_rankup", {}, 0.9);
        // And as it shows what the new rank opens, just before the list takes over.
        player->OldRank = 0;
        look(ViewName::RanksScreen, lang + "_rankup_end", {}, 1.9);
        player->OldRank = -1;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgressionPictures, ::testing::ValuesIn(framework::testing::PictureSizes()),
                         [](const auto& info) { return framework::testing::SizeName(info.param); });

}  // namespace
}  // namespace ui::progression
