#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>

namespace match::testing {

/// Each arena of the game's scene list (build index 3 on), loaded into a world of its own and woken by two frames,
/// for `visit(world, scenePath, buildIndex)` to look at. A fatal failure inside `visit` ends the walk.
template <class Visit>
void ForEachArena(Visit visit) {
    engine::Assets assets{TREADLINE_SOURCE_DIR "/assets"};
    const auto list = assets.load<engine::SceneList>("Scenes/SceneList");
    ASSERT_NE(list, nullptr);
    for (std::size_t index = 3; index < list->scenes.size(); ++index) {
        const std::string& scene = list->scenes[index];
        SCOPED_TRACE(scene);
        engine::World world;
        auto& scenes = world.addSystem<engine::SceneManager>(world, assets);
        scenes.setBuildList(list->scenes);
        scenes.loadScene(static_cast<int>(index));
        world.frame(1.0 / 30);
        world.frame(1.0 / 30);
        visit(world, scene, static_cast<int>(index));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace match::testing
