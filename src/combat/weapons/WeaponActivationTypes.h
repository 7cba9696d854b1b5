#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace combat {

/// How a weapon is used: the tank's gun, or a weapon that only abilities use.
enum class WeaponActivationTypes : std::int32_t { Primary = 0, Ability = 1 };

constexpr auto EnumTable(WeaponActivationTypes) {
    return std::array{std::pair{WeaponActivationTypes::Primary, "Primary"}, std::pair{WeaponActivationTypes::Ability, "Ability"}};
}

}  // namespace combat
