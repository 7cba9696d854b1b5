#include "combat/tank/BotPathTankController.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(BotPathTankController);

void BotPathTankController::Inputs() {
    gasInput = 0;
    steerInput = 0;
    brakeInput = 1;
}

}  // namespace combat
