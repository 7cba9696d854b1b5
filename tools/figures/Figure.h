#pragma once

#include <functional>
#include <string>
#include <vector>

namespace figures {

/// One measured figure, printed as "name value unit".
struct Reading {
    std::string name;
    double value = 0;
    std::string unit;
};

/// A measurement that tools/bench can run by name; it may print several readings.
struct Figure {
    std::string name;
    std::string description;
    std::function<std::vector<Reading>()> measure;
};

bool Register(Figure figure);
const std::vector<Figure>& All();

}  // namespace figures

#define TL_FIGURE_CONCAT_INNER(a, b) a##b
#define TL_FIGURE_CONCAT(a, b) TL_FIGURE_CONCAT_INNER(a, b)
/// Registers a figure: TL_FIGURE("physics_floor", "simulated seconds per second ...", [] { return std::vector<Reading>{...}; });
#define TL_FIGURE(name, description, ...)                                              \
    [[maybe_unused]] static const bool TL_FIGURE_CONCAT(figureRegistered_, __LINE__) = \
        ::figures::Register({name, description, __VA_ARGS__})
