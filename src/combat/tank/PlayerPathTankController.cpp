/*
 * Drives the local player's tank by setting gas, brake and the rigid body's velocity once per
 * physics step. Inputs() lets the base class read the stick first, then corrects the result for
 * blocked directions, the push from rest and reverse. When the gas is released it starts
 * StopTank(), a routine that runs across frames beside it. The two share _stopTank, which marks a
 * running routine, and _timer, the coasting time left.
 */
#include "combat/tank/PlayerPathTankController.h"

#include "engine/core/TypeRegistry.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/tank/IBattlePhase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace combat {

TL_COMPONENT(PlayerPathTankController);

namespace {
constexpr float kReleased = 0.001f;
constexpr float kPushSpeed = 1;  // metres a second given at once from rest
constexpr float kPushRate = 10;
constexpr float kCoastRate = 2;
constexpr float kStoppedKmh = 1;
constexpr float kBlockedRate = 10;

float Lerp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void PlayerPathTankController::describe(engine::Fields& fields) { PathTankController::describe(fields); }

void PlayerPathTankController::onAppInitialized() {
    PathTankController::onAppInitialized();
    // _timer is what StopTank() counts down, and _autoBreakDelay is the full value it is refilled
    // from.
    _autoBreakDelay = _timer = Stats().autoBreakDelay;
    freeDirectionControl = true;
}

void PlayerPathTankController::start() {
    PathTankController::start();
    // The owner's camera follows its own tank. The match places the tank on its path first, once it has one.
    if (IsMine())
        if (auto* camera = Bulwark_MainCamera::Of(world())) camera->SetTarget(gameObject());
}

bool PlayerPathTankController::Held() const {
    return !IBattlePhase::Playing(_gameService.getOrNull(), false) || BlockController() > 0 || tutorialBlock;
}

void PlayerPathTankController::Inputs() {
    if (!IsMine() || !rigid) return;
    if (Held()) {
        // Returning before the base class reads the stick keeps the brake full however the player
        // steers.
        gasInput = 0;
        brakeInput = 1;
        steerInput = 0;
        return;
    }
    if (changingDirection) return;
    PathTankController::Inputs();
    if (!canControl) return;

    const float dt = world().time().fixedDeltaTime();
    engine::Transform& t = transform();
    engine::vec3 local = t.inverseTransformDirection(rigid->velocity());
    actualSpeed = local.z;
    if ((gasInput > 0 && !canMoveForward) || (gasInput < 0 && !canMoveBackward)) {
        gasInput = 0;
        brakeInput = 1;
    }
    // The whole velocity shrinks, not just its forward part: with a step of 0.02 s it loses 20%
    // each step.
    if ((!canMoveForward && actualSpeed > 0) || (!canMoveBackward && actualSpeed < 0))
        rigid->setVelocity(rigid->velocity() * (1 - Lerp01(kBlockedRate * dt)));

    // A push off from rest, before the engine's torque has built up.
    if (canMoveForward && gasInput > 0 && actualSpeed < kPushSpeed) {
        // Closes a share of the gap to 1 m/s: with a step of 0.02 s, rest gives 0.2, then 0.36.
        actualSpeed += (kPushSpeed - actualSpeed) * Lerp01(kPushRate * dt);
        local.z = actualSpeed;
        rigid->setVelocity(t.transformDirection(local));
    } else if (canMoveBackward && gasInput < 0 && brakeInput > 0 && actualSpeed > -kPushSpeed) {
        actualSpeed += (-kPushSpeed - actualSpeed) * Lerp01(kPushRate * dt);
        local.z = actualSpeed;
        rigid->setVelocity(t.transformDirection(local));
    }

    // The handle test keeps a second routine from starting while one is still coasting.
    if (std::abs(gasInput) < kReleased && !_stopTank && brakeInput < 1) {
        brakeInput = 0;
        _stopTank = startRoutine(StopTank(), "StopTank");
    }
    dispatchKept(framework::NotificationType::UpdateActualTankSpeed, _speedParams, ActualSpeed());
    // Scaled last, so the tests above see the unscaled inputs. While the tank still rolls forward,
    // reverse gas and brake keep full strength.
    if (gasInput < 0 && actualSpeed < 0) {
        gasInput *= backwardSpeedPercent;
        brakeInput *= backwardSpeedPercent;
    }
}

// Letting go of the stick coasts the tank down for at most the auto-brake delay, then stops it dead.
engine::Routine PlayerPathTankController::StopTank() {
    while (_timer > 0 && Speed() > kStoppedKmh) {
        const float dt = world().time().deltaTime();
        _timer -= dt;
        // The clamp keeps the factor from going below 0, so a long frame cannot turn the velocity
        // around.
        if (rigid) rigid->setVelocity(rigid->velocity() * (1 - Lerp01(kCoastRate * dt)));
        co_await engine::nextFrame();
    }
    // Gas may have been pressed while coasting; then the tank is not stopped dead.
    if (std::abs(gasInput) < kReleased) {
        brakeInput = 1;
        if (rigid) rigid->setVelocity(engine::vec3(0));
    }
    _stopTank = {};
    // Without the refill the next release would skip the loop and stop at once.
    _timer = _autoBreakDelay;
}

}  // namespace combat
