#pragma once

#include "engine/core/Enum.h"

#include <array>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};
constexpr auto EnumTable(Ease) {
    return std::array{std::pair{Ease::Linear, "Linear"},       std::pair{Ease::InSine, "InSine"},
                      std::pair{Ease::OutSine, "OutSine"},     std::pair{Ease::InOutSine, "InOutSine"},
                      std::pair{Ease::InQuad, "InQuad"},       std::pair{Ease::OutQuad, "OutQuad"},
                      std::pair{Ease::InOutQuad, "InOutQuad"}, std::pair{Ease::InCubic, "InCubic"},
                      std::pair{Ease::OutCubic, "OutCubic"},   std::pair{Ease::InOutCubic, "InOutCubic"},
                      std::pair{Ease::InBack, "InBack"},       std::pair{Ease::OutBack, "OutBack"},
                      std::pair{Ease::InOutBack, "InOutBack"}, std::pair{Ease::OutElastic, "OutElastic"},
                      std::pair{Ease::OutBounce, "OutBounce"}};
}

/// Progress 0 to 1 mapped by the easing; 0 and 1 stay where they are.
float Evaluate(Ease ease, float t);

}  // namespace engine
