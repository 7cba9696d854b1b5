#pragma once

#include "combat/weapons/BaseBulletMotor.h"

#include <array>
#include <utility>

namespace combat {

enum class AutoAimStates : std::int32_t { ForwardMoving = 0, Searching = 1, MovingToTarget = 2 };

/// A homing shell: it flies straight for a moment, then picks the enemy tank nearest to its heading within the
/// search radius and turns towards it. Special data: forward time, search radius, turn speed (degrees a second).
class AutoAimBulletMotor final : public BaseBulletMotor {
public:
    TL_OWN_FRAME_STEPS(AutoAimBulletMotor)

    AutoAimStates State() const { return _autoAimState; }
    engine::GameObject* Target() const { return _target.getOrNull(); }

protected:
    void onRelayInstantiate() override;
    void UpdateBeforeMove() override;

private:
    void Search();
    void TurnToTarget(float dt);

    float _forwardTimer = 2;
    float _searchingRadius = 40;
    float _rotateSpeed = 90;
    AutoAimStates _autoAimState = AutoAimStates::ForwardMoving;
    engine::Ref<engine::GameObject> _target;
};

}  // namespace combat
