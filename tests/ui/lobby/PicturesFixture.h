#pragma once

#include "LobbyFixture.h"
#include "framework/LabelFit.h"
#include "framework/PictureOptions.h"

#include "engine/canvas/Label.h"
#include "engine/render/Display.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ui::lobby::testing {

/// The whole game in a window of the test's size (offscreen unless SDL_VIDEODRIVER says otherwise), skipped where no
/// window can be made; its pictures land in the build folder's interface/ as "<prefix>_<name>_<W>x<H>.png".
class PicturesGame : public LobbyGame, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    explicit PicturesGame(std::string prefix) : _prefix(std::move(prefix)) {}

    std::optional<glm::ivec2> window() const override { return GetParam(); }

    void SetUp() override {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            LobbyGame::SetUp();
        } catch (const std::exception& error) {
            GTEST_SKIP() << "no window: " << error.what();
        }
    }

    /// Every label with text under `root` fits its rectangle; with `shownOnly`, only those that are shown.
    static void ExpectLabelsFit(engine::GameObject& root, const std::string& where, bool shownOnly) {
        for (engine::Label* label : root.getComponentsInChildren<engine::Label>()) {
            if (label->text().empty() || (shownOnly && !label->gameObject().activeInHierarchy())) continue;
            framework::testing::ExpectLabelFits(*label, where);
        }
    }

    void picture(const std::string& name) {
        world().draw();
        const auto file =
            framework::testing::PictureFolder() / fmt::format("{}_{}_{}x{}.png", _prefix, name, GetParam().x, GetParam().y);
        std::filesystem::create_directories(file.parent_path());
        game->display()->capture().savePng(file.string());
    }

private:
    std::string _prefix;
};

}  // namespace ui::lobby::testing
