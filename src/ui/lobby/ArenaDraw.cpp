#include "ui/lobby/ArenaDraw.h"

#include <algorithm>

namespace ui::lobby {

int DrawArena(const std::vector<int>& openArenas, std::vector<int>& recentScenes, const std::function<int(int arena)>& sceneOf,
              const std::function<int(int count)>& draw) {
    if (openArenas.empty()) return 0;
    if (recentScenes.size() >= openArenas.size()) recentScenes.clear();
    std::vector<int> candidates = openArenas;
    if (candidates.size() >= 2 && !recentScenes.empty())
        std::erase_if(candidates, [&](int arena) {
            return std::find(recentScenes.begin(), recentScenes.end(), sceneOf(arena)) != recentScenes.end();
        });
    // Arenas that share a scene can all be recent before the list is full: then any open one will do.
    if (candidates.empty()) candidates = openArenas;
    return candidates[static_cast<std::size_t>(draw(static_cast<int>(candidates.size())))];
}

}  // namespace ui::lobby
