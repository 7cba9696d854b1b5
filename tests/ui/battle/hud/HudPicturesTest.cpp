#include "framework/LabelFit.h"
#include "framework/PictureOptions.h"
#include "ui/battle/flow/FlowFixture.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "match/CapturePoints.h"
#include "ui/battle/hud/GameScreen.h"

#include <any>
#include <filesystem>
#include <memory>
#include <vector>

namespace ui::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

using framework::testing::SizeName;

/// The battle screen over a real match's roster, with the score, the feed, both banners and a message shown, at
/// three window shapes in four languages: every picture goes to the build folder and every label must fit.
class HudPictures : public battle::testing::FlowTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        engine::GameObject& ground = world.createObject("Ground");
        ground.addComponent<engine::Canvas>().setSortingOrder(-10);
        ground.addComponent<engine::Image>().setColor(engine::Color::FromHex("#4A6A3A"));
        world.dontDestroyOnLoad(ground);
        engine::GameObject& rig = world.createObject("MainCamera");
        rig.createChild("pivot").addComponent<engine::Camera>();
        camera = &rig.addComponent<combat::Bulwark_MainCamera>();
        camera->SetTarget(world.createObject("Tank"));
        startMatch();
        const char* names[] = {"Ironclad", "Кузнечик", "Panzerfaust_Ultra", "วีรบุรุษ", "Vanguard", "<b>Éclair</b>"};
        int i = 0;
        for (const match::PlayerGameInfo& entry : battle.mode->playerGameInfos())
            battle.mode->GetGameInfoById(entry.id)->name = names[i++ % 6];
    }
    void TearDown() override { display.reset(); }

    bool window(glm::ivec2 size) {
        if (display) return true;
        try {
            display = std::make_unique<engine::Display>(engine::DisplayOptions{.width = size.x, .height = size.y, .samples = 0});
        } catch (const std::exception& error) {
            failure = error.what();
            return false;
        }
        canvasSystem.setScreenSize(glm::vec2(size));
        return true;
    }
    void picture(const std::string& name) {
        world.frame(1.0 / 30, true);
        const auto file = framework::testing::PictureFolder() / "battle" / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        display->capture().savePng(file);
    }
    void expectFits(engine::GameObject& root, const std::string& where) {
        for (engine::Label* label : root.getComponentsInChildren<engine::Label>()) {
            if (!canvasSystem.isShown(label->gameObject()) || label->text().empty()) continue;
            framework::testing::ExpectLabelFits(*label, where);
        }
    }
    /// The feed, both banners and a message, as a busy moment of a match brings them.
    void busyMoment() {
        std::vector<std::int32_t> ids;
        for (const match::PlayerGameInfo& entry : battle.mode->playerGameInfos()) ids.push_back(entry.id);
        dispatch(NotificationType::UpdatePlayerScore, std::array<std::int32_t, 2>{460, 210});
        dispatch(NotificationType::KillMessage, std::vector<std::int32_t>{ids[0], ids[3]});
        dispatch(NotificationType::KillSeriesMessage, std::vector<std::int32_t>{ids[1], 3});
        dispatch(NotificationType::KillMessage, std::vector<std::int32_t>{ids[5], ids[2]});
        dispatch(NotificationType::EnemyTankDestroyed, std::vector<std::any>{std::int32_t{1}, std::int32_t{4}, false});
        dispatch(NotificationType::UniversalNotification, locale->GetString("ids_enemy_begin_capture_point"));
        // Each point's badge, as the points answer the screen's request: on screen, or at its edge with an arrow.
        if (battle.points)
            for (match::CapturePoint* point : battle.points->capturePoints())
                dispatch(NotificationType::AttachCapturePointIndicator,
                         std::vector<std::any>{point->centre(), point, std::string(point->letter())});
        frames(50);
        // The player takes B, and two kills of the player's own in a row make a series.
        dispatch(NotificationType::PlayerCaptureThePoint);
        for (int i = 0; i < 2; ++i)
            dispatch(NotificationType::EnemyTankDestroyed, std::vector<std::any>{std::int32_t{1}, std::int32_t{4}, true});
        frames(16);  // the kill banner follows its 1.8 s wait
    }

    combat::Bulwark_MainCamera* camera = nullptr;
    std::unique_ptr<engine::Display> display;
    std::string failure;
};

TEST_P(HudPictures, ABusyMomentOfTheBattleFitsInEveryLanguage) {
    const glm::ivec2 size = GetParam();
    if (!window(size)) GTEST_SKIP() << failure;
    for (const std::string& language : framework::testing::PictureLanguages()) {
        locale->SetLanguage(language);
        auto& screen = open<GameScreen>(
            ViewName::GameScreen, {},
            framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud);
        frames(3);
        busyMoment();
        const std::string where = "hud-" + language + "-" + SizeName(size);
        expectFits(screen.gameObject(), where);
        picture(where);
        // The names the players chose are shown as typed, mark-up and all.
        auto* killer = screen.gameObject().find("UILayer/PointCaptureWidget/Feed/Line/Killer")->getComponent<engine::Label>();
        EXPECT_EQ(killer->text(), "<b>Éclair</b>");
        EXPECT_FALSE(killer->richText());
        dialogs->closeDialogByName(ViewName::GameScreen, true);
        frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudPictures, ::testing::ValuesIn(framework::testing::PictureSizes()),
                         [](const auto& info) { return fmt::format("{}by{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace ui::testing
