#pragma once

#include <functional>
#include <vector>

namespace ui::lobby {

/// Draws the arena of the next battle among those open to the player's rank, leaving out the recently played
/// ones while at least two are open. `recentScenes` is cleared once it holds as many scenes as there are open
/// arenas. `sceneOf` gives an arena's scene; `draw(n)` a whole number from 0 to n - 1. Returns 0 when no arena
/// is open.
int DrawArena(const std::vector<int>& openArenas, std::vector<int>& recentScenes, const std::function<int(int arena)>& sceneOf,
              const std::function<int(int count)>& draw);

}  // namespace ui::lobby
