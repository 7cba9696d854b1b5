#pragma once

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"

#include <array>

namespace engine {
class Image;
}

namespace framework {

enum class ProgressBarStyles { SmoothUp = 0, SmoothAll = 1 };
constexpr auto EnumTable(ProgressBarStyles) {
    return std::array{std::pair{ProgressBarStyles::SmoothUp, "SmoothUp"}, std::pair{ProgressBarStyles::SmoothAll, "SmoothAll"}};
}

/// A two-part fill bar: the foreground moves to the value, and in the SmoothUp style a trailing line shows what
/// was lost for a moment before it shrinks. Values lie in [-1, 1]; the sign is not drawn.
class ProgressBar final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(ProgressBar)

    void describe(engine::Fields& fields) override;

    void SetValue(float value);
    void SetInstantValue();
    float GetValue() const { return _value; }
    float target() const { return _targetValue; }
    /// Fill units per second.
    void setSpeed(float unitsPerSecond) { speed = unitsPerSecond; }
    engine::Image* ForegroundImage() const { return foregroundImage.getOrNull(); }

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void draw(float foreground, float trailing);

    ProgressBarStyles progressBarStyle = ProgressBarStyles::SmoothUp;
    bool instantFullFill = false;
    engine::Ref<engine::Image> foregroundImage;
    engine::Ref<engine::Image> tempLineImage;
    /// Fill units per second.
    float speed = 0.5f;
    /// Seconds the trailing line waits before it shrinks.
    float tempLineDelay = 1;

    float _targetValue = 0;
    float _value = 0;
    float _currentTempLineDelay = 0;
};

}  // namespace framework
