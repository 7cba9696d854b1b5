#pragma once

#include "engine/assets/SettingsAsset.h"

#include <string>
#include <vector>

namespace engine {

/// The game's scenes in build order, kept as a settings file:
///
///     type: SceneList
///     fields: {scenes: [Scenes/Boot, Scenes/Lobby, Scenes/Loader, Scenes/Arena1]}
class SceneList final : public SettingsAsset {
public:
    void describe(Fields& fields) override { fields.add("scenes", scenes); }
    std::vector<std::string> scenes;  ///< Resource paths of scene files; the position is the build index.
};

}  // namespace engine
