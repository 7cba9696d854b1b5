/*
 * Draws the battle flow screens and checks their labels. Each test hands a lambda to everywhere(),
 * which opens the window once, then for each language sets the locale, runs the lambda to open the
 * screen, checks the labels, saves a picture and closes the listed views. SetUp must have started
 * the match and named the roster before that, since the screens show this shared state. Whatever a
 * test changes in data or battle stays for all languages of that test. A machine that cannot open
 * a window skips instead of failing.
 */
#include "FlowFixture.h"
#include "framework/LabelFit.h"
#include "framework/PictureOptions.h"

#include "data/gamedb/TankTables.h"
#include "engine/canvas/Image.h"
#include "engine/render/Display.h"
#include "ui/battle/flow/ChooseSideScreen.h"
#include "ui/battle/flow/LookingForOpponentScreen.h"
#include "ui/battle/flow/ResultDialog.h"
#include "ui/battle/flow/StatsScreen.h"
#include "ui/battle/flow/TankChooseScreen.h"
#include "ui/battle/flow/VersusScreen.h"

#include <filesystem>
#include <memory>

namespace ui::battle::testing {
namespace {

using framework::ViewName;

using framework::testing::SizeName;

/// The battle screens drawn at three window shapes in four languages: every picture goes to the build folder, and
/// every label must fit its rectangle, shrunk or wrapped.
class FlowPictures : public FlowTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        engine::GameObject& ground = world.createObject("Ground");
        // The negative order puts this plain dark canvas below canvases with a higher one, so
        // pictures of screens that leave parts uncovered still have a backdrop.
        ground.addComponent<engine::Canvas>().setSortingOrder(-10);
        ground.addComponent<engine::Image>().setColor(engine::Color::FromHex("#121821"));
        // Keeps the ground through any scene load that happens after this point.
        world.dontDestroyOnLoad(ground);
        startMatch();
        nameTheRoster();
        data.Me().playerName = "Tanker_42";
        battle.relay.setNickname("Tanker_42");
    }
    void TearDown() override { display.reset(); }

    /// One window a test: the interface's GL objects belong to its context.
    bool window(glm::ivec2 size) {
        // A test may call everywhere() more than once, as TheResult does; later calls reuse the
        // first window, which has the same size because the size is the test's parameter.
        if (display) return true;
        try {
            display = std::make_unique<engine::Display>(engine::DisplayOptions{.width = size.x, .height = size.y, .samples = 0});
        } catch (const std::exception& error) {
            // Kept for everywhere(), which uses it as the reason for the skip.
            failure = error.what();
            return false;
        }
        canvasSystem.setScreenSize(glm::vec2(size));
        return true;
    }
    void picture(const std::string& name) {
        // Moves the world on by a thirtieth of a second before the capture, so the picture is one
        // frame later than the state expectFits() looked at.
        world.frame(1.0 / 30, true);
        const auto file = framework::testing::PictureFolder() / "battle" / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        display->capture().savePng(file);
    }
    /// Every shown label of the tree fits its rectangle at the size it is drawn at.
    void expectFits(engine::GameObject& root, const std::string& where) {
        for (engine::Label* label : root.getComponentsInChildren<engine::Label>()) {
            // Hidden labels are passed over because their text is not in the picture, and an empty
            // text has nothing to measure.
            if (!canvasSystem.isShown(label->gameObject()) || label->text().empty()) continue;
            framework::testing::ExpectLabelFits(*label, where);
        }
    }
    // Gives the roster fixed names and scores so that pictures can be compared between runs. The
    // names mix Latin, Cyrillic, Thai and accented letters with one long name, which puts both the
    // glyphs and the widths to the test.
    void nameTheRoster() {
        const char* names[] = {"Ironclad", "Кузнечик", "Panzerfaust_Ultra", "วีรบุรุษ", "Vanguard", "Éclair"};
        int i = 0, points = 4;
        for (const match::PlayerGameInfo& entry : battle.mode->playerGameInfos()) {
            // The list is walked by const reference, so the entry to be changed is looked up again
            // by its id.
            match::PlayerGameInfo& e = *battle.mode->GetGameInfoById(entry.id);
            // The index moves on for bots only and starts over after six, so a larger roster
            // repeats names.
            if (e.isBot) e.name = names[i++ % 6];
            // The remainders spread the scores: with points starting at 4, the first entry gets 0
            // kills, 1 assist and 0 captures, the second 1, 2 and 1, the third 2, 0 and 0.
            e.killCount = points % 4;
            e.assistKillCount = points % 3;
            e.pointCaptureCount = points % 2;
            ++points;
        }
        // The remainders above stop at 3 kills, so 4 puts the local player ahead of everybody in
        // kills.
        localEntry().killCount = 4;
    }
    // Calls show once per language; it must open the screen, let it run as long as it needs and
    // return the root object whose labels are checked. The name becomes the first part of the
    // picture's file name, so two calls with the same name would overwrite each other's pictures.
    template <class F>
    void everywhere(const std::string& name, F show) {
        const glm::ivec2 size = GetParam();
        // The skip returns from this function only; the calling test goes on, and a further call
        // tries to open the window again.
        if (!window(size)) GTEST_SKIP() << failure;
        for (const std::string& language : framework::testing::PictureLanguages()) {
            // Set before show() so that the screen is opened with the language already in place.
            locale->SetLanguage(language);
            engine::GameObject& shown = show();
            const std::string where = name + "-" + language + "-" + SizeName(size);
            expectFits(shown, where);
            picture(where);
            // Closes whatever the round may have left open, including views the test did not open
            // itself. The inner loop repeats until the view is gone, as one view may be open more
            // than once.
            for (ViewName view :
                 {ViewName::ResultScreen, ViewName::StatsScreen, ViewName::VersusScreen, ViewName::TankChooseScreen,
                  ViewName::LookingForOpponentScreen, ViewName::LoadingScreen, ViewName::ChooseSideScreen})
                while (isOpen(view)) dialogs->closeDialogByName(view, true);
            // Lets the closing take effect before the next language opens the same view.
            frames(2);
        }
    }

    std::unique_ptr<engine::Display> display;
    std::string failure;
};

TEST_P(FlowPictures, TheSearchScreen) {
    everywhere("search", [&]() -> engine::GameObject& {
        auto& screen =
            open<LookingForOpponentScreen>(ViewName::LookingForOpponentScreen, {}, framework::DialogCreationOptions::None);
        frames(75);
        return screen.gameObject();
    });
}

TEST_P(FlowPictures, TheVersusScreen) {
    // The name, the ready flag and the map are put on the relay before the screen opens; they stay
    // there, so every language shows the same pairing.
    battle.relay.setPlayerProperties({{match::keys::BotName, "Sturmvogel"}, {match::keys::Ready, true}});
    battle.relay.setRoomProperties({{match::keys::Map, 5}});
    everywhere("versus", [&]() -> engine::GameObject& {
        auto& screen = open<VersusScreen>(
            ViewName::VersusScreen, {},
            framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud);
        frames(12);
        return screen.gameObject();
    });
}

TEST_P(FlowPictures, TheSideChoice) {
    everywhere("side", [&]() -> engine::GameObject& {
        auto& screen = open<ChooseSideScreen>(ViewName::ChooseSideScreen, {}, framework::DialogCreationOptions::None);
        frames(12);
        return screen.gameObject();
    });
}

TEST_P(FlowPictures, TheTankChoice) {
    int added = 0;
    for (const data::TankRecord& tank : data.game->tankTable->Rows()) {
        const auto levels = data.game->tankUpgradeTable->GetAllUpgradesForTank(tank.id);
        // The check for an empty list has to come first, because the next one reads levels[0].
        // Once four tanks are added the rest of the table is passed over.
        if (levels.empty() || dbData.IsTankUpgradeInInventoryByItemId(levels[0]->idItem) || added == 4) continue;
        data.user->userInventory->AddItem(levels[0]->idItem, 1, data::IncomeItemReasons::Cheat);
        ++added;
    }
    match::PlayerGameInfo& entry = localEntry();
    // The entry's tank list is rebuilt from the inventory so that it includes the tanks added
    // above.
    entry.playerTankInfos.clear();
    for (int id : data.game->tankUpgradeTable->GetAllUserTankUpgrades(false)) entry.playerTankInfos.push_back({id, false});
    // Needs at least two owned upgrades. The second tank is marked dead and the death count set to
    // match, so the picture shows a destroyed tank beside usable ones.
    entry.playerTankInfos[1].isDead = true;
    entry.deathCount = 1;
    everywhere("tankchoice", [&]() -> engine::GameObject& {
        auto& screen = open<TankChooseScreen>(ViewName::TankChooseScreen);
        frames(40);
        return screen.gameObject();
    });
}

TEST_P(FlowPictures, TheStatistics) {
    everywhere("stats", [&]() -> engine::GameObject& {
        auto& screen = open<StatsScreen>(ViewName::StatsScreen, std::array<std::int32_t, 2>{180, 140},
                                         framework::DialogCreationOptions::None);
        frames(20);
        return screen.gameObject();
    });
}

TEST_P(FlowPictures, TheResult) {
    for (bool win : {true, false}) {
        battle.mode->winnerState = win;
        battle.mode->ourPlayerName = "Tanker_42";
        battle.mode->enemyPlayerName = "Sturmvogel";
        everywhere(win ? "victory" : "defeat", [&]() -> engine::GameObject& {
            // Inside the lambda, so a stake is placed anew before the dialog opens in each
            // language.
            data.user->user->MakeBet();
            auto& screen = open<ResultDialog>(ViewName::ResultScreen);
            frames(30 * 9);
            return screen.gameObject();
        });
    }
    // winnerState still holds false from the last pass of the loop, so the team tab is drawn for a
    // lost match.
    everywhere("result-team", [&]() -> engine::GameObject& {
        auto& screen = open<ResultDialog>(ViewName::ResultScreen);
        frames(30 * 9);
        screen.OnTabButtonClick(ResultDialog::ResultTab::Team);
        frames(3);
        return screen.gameObject();
    });
}

// gtest accepts only letters, digits and underscores in a parameter's name and wants each name
// unique, so SizeName() has to keep to that for every size.
INSTANTIATE_TEST_SUITE_P(Shapes, FlowPictures, ::testing::ValuesIn(framework::testing::PictureSizes()),
                         [](const auto& info) { return "s" + SizeName(info.param); });

}  // namespace
}  // namespace ui::battle::testing
