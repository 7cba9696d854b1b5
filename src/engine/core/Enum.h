#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

/// An enumeration is named by defining, next to it, a function found by argument-dependent lookup:
///     constexpr auto EnumTable(Colour) { return std::array{std::pair{Colour::Red, "Red"}, ...}; }
/// Then EnumName, ParseEnum and the template fields work for it.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumTable(e); };

template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [member, name] : EnumTable(E{}))
        if (member == value) return name;
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& [member, name] : EnumTable(E{}))
        if (text == name) return member;
    return std::nullopt;
}

}  // namespace engine
