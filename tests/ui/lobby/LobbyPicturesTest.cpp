/*
 * Runs the whole game once for each window size and, inside that one run, walks through the
 * picture languages. In each language it first measures and draws the bottom dialog layer, then
 * opens four screens one after another, measures their labels, saves a picture and closes them
 * again. The language, the ticker's news and the opened dialogs belong to the same running game,
 * so each screen has to be closed before the next is drawn. Where the game cannot start in a
 * window, the base fixture skips the test.
 */
#include "PicturesFixture.h"
#include "framework/LabelFit.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Display.h"
#include "framework/locale/LocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/NotificationParams.h"
#include "services/backend/IBackendService.h"
#include "ui/lobby/Ticker.h"

#include <fmt/format.h>

namespace ui::lobby::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

/// The lobby and each of its dialogs drawn at three window sizes in four languages: every picture lands in the
/// build folder, and every label must fit its rectangle, shrunk or wrapped.
class LobbyPictures : public PicturesGame {
protected:
    LobbyPictures() : PicturesGame("lobby") {}

    /// A player at the second level, so that the level-up screen shows the rewards of a level that has some.
    std::vector<std::string> playerWrites() const override {
        // The base's writes are kept and the level and experience are added after them.
        std::vector<std::string> writes = PicturesGame::playerWrites();
        writes.insert(writes.end(), {"playerLevel=2", "exp=150"});
        return writes;
    }

    // Passing false measures labels on inactive objects too; labels with empty text are still
    // passed over.
    static void ExpectFits(engine::GameObject& root, const std::string& where) { ExpectLabelsFit(root, where, false); }

    // Gives the ticker other players to name, so that its strip has text when the lobby is
    // measured. One name carries a bold tag, which puts markup from outside into the pictures as
    // well.
    void news() {
        auto* ticker = find<Ticker>();
        const std::string me = service<services::IBackendService>()->BackendId();
        platform::LeaderboardPage page;
        for (const char* name : {"Steelhart", "Mira K", "<b>Dozer</b>", "Volk", "Ana"}) {
            platform::LeaderboardEntry entry;
            entry.accountId = std::string("id-") + name;
            entry.displayName = name;
            page.push_back(entry);
        }
        if (ticker) ticker->OnLeaderboard(page);
    }
};

TEST_P(LobbyPictures, EveryLobbyScreenFitsInEveryLanguage) {
    auto* locale = framework::App::get<framework::LocaleService>();
    ASSERT_NE(locale, nullptr);
    news();
    seconds(6);
    for (const std::string& language : framework::testing::PictureLanguages()) {
        locale->SetLanguage(language);
        seconds(0.5);
        // File names and failure messages use the language the service reports after the switch,
        // not the one that was asked for.
        const std::string lang = locale->CurrentLanguage();
        engine::GameObject* bottom = dialogs->getBottomDialogsRootTransform();
        ASSERT_NE(bottom, nullptr);
        ExpectFits(*bottom, "lobby " + lang);
        picture("battle_" + lang);
        for (ViewName view :
             {ViewName::ChooseLevelScreen, ViewName::CrewInfoScreen, ViewName::LevelUpScreen, ViewName::WhatsNextScreen}) {
            dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(view));
            seconds(1.5);
            // The dialog is looked up only after a second and a half of frames, when it has had
            // time to open; a missing one ends the test for this window size.
            auto* dialog = dialogs->GetOpenedDialogByName(view);
            ASSERT_NE(dialog, nullptr);
            const std::string name = std::string(engine::EnumName(view));
            ExpectFits(dialog->gameObject(), name + " " + lang);
            picture(name + "_" + lang);
            // Two frames follow the closing, so that the next view does not open over this one.
            dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(view, true));
            frames(2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LobbyPictures, ::testing::ValuesIn(framework::testing::PictureSizes()),
                         [](const auto& info) { return framework::testing::SizeName(info.param); });

}  // namespace
}  // namespace ui::lobby::testing
