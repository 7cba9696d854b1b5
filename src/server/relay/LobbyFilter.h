#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/Value.h"

namespace server::relay {

/// A random join's condition on a room's lobby-visible properties, parsed from its text form:
///   filter = term { "AND" term };  term = cmp | "(" cmp { "OR" cmp } ")"
///   cmp = key ("=" | ">=" | "<=") int | key "=" string;  key = "C0".."C7"
/// Blanks separate tokens; an int is 32-bit with an optional "-"; a string is quoted with ', and '' stands for one quote.
/// The text is only ever read by this parser: it never reaches a query engine.
class LobbyFilter {
public:
    /// The filter that `text` spells, or none when it is malformed. An empty text matches every room.
    static std::optional<LobbyFilter> Parse(std::string_view text);

    /// Whether a room with these properties passes. Only keys in `visibleKeys` count; a missing key or one of
    /// another type fails its comparison.
    bool matches(const protocol::Properties& properties, const std::set<std::string, std::less<>>& visibleKeys) const;

private:
    enum class Op { Equal, AtLeast, AtMost };
    struct Comparison {
        std::string key;
        Op op = Op::Equal;
        std::variant<std::int32_t, std::string> operand;
    };
    using AnyOf = std::vector<Comparison>;

    static bool Holds(const Comparison& comparison, const protocol::Value& value);

    std::vector<AnyOf> _terms;  ///< every term must hold
};

}  // namespace server::relay
