/*
 * Picks a random destination for a bot from the scene's points that still exist.
 */
#include "combat/tank/BotNavPathController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "framework/util/MyRandom.h"

namespace combat {

TL_COMPONENT(BotNavPathController);

std::optional<engine::vec3> BotNavPathController::GetRandomPoint() const {
    // Dead references are left out before the draw, so it cannot land on one and the live points
    // share the chance evenly.
    std::vector<const engine::GameObject*> live;
    for (const auto& point : pathPoints)
        if (point) live.push_back(point.get());
    if (live.empty()) return std::nullopt;
    const int pick = framework::URandom::gameplay().Range(0, static_cast<int>(live.size()));
    return live[static_cast<std::size_t>(pick)]->transform().position();
}

}  // namespace combat
