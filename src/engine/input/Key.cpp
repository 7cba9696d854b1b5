/*
 * Converts between Key values and their text names through one table made from the same TL_KEYS
 * list as the enum, so a key's value is its index in the table.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace engine {
namespace {
constexpr std::array<std::string_view, kKeyCount> kNames = {
#define TL_KEY_NAME(name, text) text,
    TL_KEYS(TL_KEY_NAME)
#undef TL_KEY_NAME
};
}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Key> ParseKey(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string_view known = kNames[i];
        if (known.size() != name.size()) continue;
        bool same = true;
        // Only the input is lowered, so a table name has to be lower case to match: "F1" finds
        // "f1".
        for (std::size_t c = 0; c < name.size() && same; ++c)
            same = std::tolower(static_cast<unsigned char>(name[c])) == known[c];
        if (same) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
