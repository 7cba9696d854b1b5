#pragma once

#include "match/MatchContext.h"
#include "match/MatchSteps.h"

#include <glm/vec4.hpp>

namespace match {

class BaseGameMode;

/// The zone poles of one capture point, planted on its markers by the arena. The poles' material ("_TintColor")
/// and particles take one colour.
class IZonePoles {
public:
    virtual ~IZonePoles() = default;
    virtual bool generated() const = 0;
    virtual glm::vec4 color() const = 0;
    virtual void SetColor(glm::vec4 color) = 0;
};

/// A point's look: grey while neutral, blue while the local side holds it, red for the other side, with a cross-fade
/// at every change of owner and an optional white blink.
class CapturePointAnimation {
public:
    CapturePointAnimation(MatchContext& context, BaseGameMode& mode, IZonePoles& poles);

    /// Waits for the local side and the poles, then fades to the owner's colour.
    void SetOwnerWithDelay(std::int32_t ownerId);
    /// Starts a blink unless one runs or a cross-fade is under way.
    void BlinkAlpha(std::int32_t captureProgress);
    /// The local side, once the local player has a roster entry; -1 before.
    std::int32_t OurTeam();
    bool blinking() const { return _blinking; }

    void update(float dt);

private:
    void SetColorWithDelay(glm::vec4 target);
    void fadeStep(glm::vec4 target, glm::vec4 start, float t);
    void blinkStep(glm::vec4 base);

    MatchContext& _context;
    BaseGameMode& _mode;
    IZonePoles& _poles;
    MatchSteps _steps;
    float _dt = 0;
    float _blinkTimer = 0;
    bool _disableBlink = false;
    bool _blinking = false;
    std::int32_t _ourTeam = -1;
};

}  // namespace match
