#pragma once

#include "framework/core/NotificationHandler.h"

#include <cstdint>
#include <optional>

namespace ui {

/// The parameter of EnemyTankDestroyed: [path index, tank upgrade id, destroyed by the local player].
struct KillEvent {
    std::int32_t pathIndex = 0;
    std::int32_t idTankUpgrade = 0;
    bool byLocalPlayer = false;

    /// None when the parameter is not such an array.
    static std::optional<KillEvent> From(const framework::NotificationParams& params);
};

}  // namespace ui
