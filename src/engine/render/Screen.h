#pragma once

#include "engine/core/Math.h"

namespace engine {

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

private:
    static inline int _width = 1280;
    static inline int _height = 720;
};

}  // namespace engine
