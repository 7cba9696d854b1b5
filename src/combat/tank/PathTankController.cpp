#include "combat/tank/PathTankController.h"

#include "engine/core/TypeRegistry.h"

#include "combat/tank/Bulwark_Settings.h"
#include "combat/tank/Bulwark_UIMobileButtons.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace combat {

TL_COMPONENT(PathTankController);

void PathTankController::describe(engine::Fields& fields) {
    Bulwark_TankController::describe(fields);
    // Until the game database gives each tank its upgrade record, the template carries the tank's figures.
    fields.add("record", record);
    // The side comes with the tank's spawn data in a match; a tank placed by hand takes this one.
    fields.add("pathIndex", pathIndex);
    fields.add("changeDirectionSpeed", changeDirectionSpeed);
}

void PathTankController::onAppInitialized() { ApplyRecord(record, {}); }

void PathTankController::ApplyRecord(const TankDriveRecord& source, const std::vector<SkillParam>& skills) {
    record = source;
    _stats = TankDriveStats::From(source, skills, changeDirectionSpeed);
    SetMaxSpeed(_stats.maxSpeed);
    engineTorque = _stats.engineTorque;
    brakeTorque = _stats.brakeTorque;
    backwardSpeedPercent = _stats.backwardSpeedPercent;
    changeDirectionSpeed = _stats.changeDirectionSpeed;
    rotationSpeed = _stats.rotationSpeed;
    EngineCurveInit();
}

void PathTankController::AddBlockController(float time) {
    if (time <= 0) return;
    blockController = std::max(blockController, time);
}

float PathTankController::ActualSpeed() const { return std::abs(actualSpeed); }

void PathTankController::fixedUpdate() {
    const float dt = world().time().fixedDeltaTime();
    if (blockController > 0) blockController = std::max(0.0f, blockController - dt);
    // Bound driving along a path belongs to the bots; a tank that drives freely may go either way.
    if (freeDirectionControl) canMoveForward = canMoveBackward = true;
    Bulwark_TankController::fixedUpdate();
}

void PathTankController::Inputs() {
    if (changingDirection) return;
    Bulwark_TankController::Inputs();
    if (BulwarkSettings()->controllerType == ControllerType::Mobile) MobileInputs();
    if (!canControl || freeDirectionControl) return;
    if ((gasInput > 0 && !canMoveForward) || (gasInput < 0 && !canMoveBackward)) {
        gasInput = 0;
        brakeInput = 1;
    }
}

void PathTankController::MobileInputs() {
    if (!canControl) return;
    Bulwark_UIMobileButtons* merger = Bulwark_UIMobileButtons::Instance();
    if (!merger) return;
    const auto values = merger->GetValues();
    gasInput = values.controllingVertical;
    steerInput = values.controllingHorizontal;
    if (gasInput != 0) {
        brakeInput = std::clamp(-merger->GetValues().controllingVertical, 0.0f, 1.0f);
        // Backing up turns the way the stick points.
        if (gasInput < 0) steerInput = -steerInput;
    }
}

}  // namespace combat
