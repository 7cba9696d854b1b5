#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <utility>

namespace engine {

/// How long the display may stay idle before it sleeps.
enum class SleepTimeout { SystemSetting, NeverSleep };

/// The size of the drawing area in pixels. The window keeps it current; with no window it is the size the game was
/// told to assume (1280 x 720 by default), so that projections work without drawing.
class Screen final {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    static vec2 size() { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    static void setSize(int width, int height) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
    }

    /// Dots per inch of the display the window is on; a desktop's 96 until a window reports its own.
    static float dpi() { return _dpi; }
    static void setDpi(float dpi) { _dpi = dpi > 0 ? dpi : kDesktopDpi; }

    /// The window applies it; without one there is no display to keep awake.
    static SleepTimeout sleepTimeout() { return _sleepTimeout; }
    static void setSleepTimeout(SleepTimeout timeout) {
        _sleepTimeout = timeout;
        if (_sleepSwitch) _sleepSwitch(timeout);
    }
    static void setSleepSwitch(std::function<void(SleepTimeout)> apply) { _sleepSwitch = std::move(apply); }

    static constexpr float kDesktopDpi = 96;

private:
    static inline int _width = 1280;
    static inline int _height = 720;
    static inline float _dpi = kDesktopDpi;
    static inline SleepTimeout _sleepTimeout = SleepTimeout::SystemSetting;
    static inline std::function<void(SleepTimeout)> _sleepSwitch;
};

}  // namespace engine
