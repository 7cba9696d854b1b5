#pragma once

#include "combat/tank/PathTankController.h"

namespace combat {

/// A bot's drive. It never reads the player's controls: until a bot has a route to follow it stands with its
/// brakes on.
class BotPathTankController final : public PathTankController {
protected:
    void Inputs() override;
};

}  // namespace combat
