#pragma once

#include "services/tutorial/TutorialType.h"

namespace services {

/// The guided tutorial as the rest of the game sees it: whether it runs, which step it is on, and the player's first
/// actions that the movement joystick, the battle camera and the enemy finder report.
class ITutorialService {
public:
    virtual ~ITutorialService() = default;
    /// Index into `TutorialList` of the step last shown; a start sets it to the stored `lastTutorialStep`.
    virtual int TutorialStep() const = 0;
    virtual void setTutorialStep(int step) = 0;
    /// True from the start notification until the step after the last one is asked for.
    virtual bool IsTutorialRun() const = 0;
    virtual void setIsTutorialRun(bool run) = 0;
    /// Set by the movement joystick on every frame in which it takes input; cleared by the turning steps.
    virtual bool IsJoystickMoved() const = 0;
    virtual void setIsJoystickMoved(bool moved) = 0;
    /// Set by the battle camera while the aiming input moves it in the first tutorial battle.
    virtual bool IsCameraMoved() const = 0;
    virtual void setIsCameraMoved(bool moved) = 0;
    /// Set by the enemy finder when the aim selects an enemy tank while the tutorial runs.
    virtual bool IsEnemyAimed() const = 0;
    virtual void setIsEnemyAimed(bool aimed) = 0;
    /// The step kind at `TutorialStep`; the index must lie in the list.
    virtual TutorialType GetStepTutorialType() const = 0;
    /// The first index of `type` in the list, -1 when absent.
    virtual int GetStepIndex(TutorialType type) const = 0;
};

}  // namespace services
