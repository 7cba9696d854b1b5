#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

/// The first line of a YAML file past its comments, which tells a settings object (`type:`) or the mixer (`groups:`)
/// from a template.
std::string FirstKey(const fs::path& file) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') return line.substr(0, line.find(':'));
    return {};
}

// Every template that the game ships loads and makes its tree: its components are known and their fields read.
TEST(ShippedTemplates, EveryTemplateMakesItsTreeWithoutError) {
    const fs::path root = fs::path(TREADLINE_SOURCE_DIR) / "assets";
    engine::Assets assets(root);
    int made = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        fs::path relative = fs::relative(entry.path(), root);
        if (entry.path().extension() != ".yaml" || *relative.begin() == "Scenes") continue;
        const std::string key = FirstKey(entry.path());
        const std::string path = relative.replace_extension().generic_string();
        SCOPED_TRACE(path);
        if (key == "type") continue;  // settings, read by their own services
        if (key == "groups") {
            EXPECT_NO_THROW(EXPECT_NE(assets.load<engine::AudioMixer>(path), nullptr));
            continue;
        }
        engine::World world;
        try {
            auto shipped = assets.load<engine::Template>(path);
            ASSERT_NE(shipped, nullptr);
            shipped->instantiate(world);
            world.frame(1.0 / 30);
            ++made;
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    EXPECT_GT(made, 200) << "the templates were found at all";
}

// Every scene of the build list loads and runs its first frames.
TEST(ShippedTemplates, EverySceneOfTheListLoadsAndRuns) {
    engine::Assets assets{TREADLINE_SOURCE_DIR "/assets"};
    const auto list = assets.load<engine::SceneList>("Scenes/SceneList");
    ASSERT_NE(list, nullptr);
    for (int index = 0; index < static_cast<int>(list->scenes.size()); ++index) {
        SCOPED_TRACE(list->scenes[static_cast<std::size_t>(index)]);
        engine::World world;
        auto& scenes = world.addSystem<engine::SceneManager>(world, assets);
        scenes.setBuildList(list->scenes);
        EXPECT_NO_THROW({
            scenes.loadScene(index);
            world.frame(1.0 / 30);
            world.frame(1.0 / 30);
        });
        EXPECT_EQ(world.activeScene(), index);
    }
}

}  // namespace
}  // namespace app
