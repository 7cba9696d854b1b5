/*
 * Holds the lobby filter to the texts it must accept, each with its expected outcome against one
 * sample room, and to those it must refuse while parsing. A filter that parses but does not fit
 * the room yields false; a malformed one yields no filter at all.
 */
#include "server/relay/LobbyFilter.h"

#include <gtest/gtest.h>

namespace server::relay {
namespace {

// C4 is missing here though the room has it, and C3 is visible though the room lacks it, so the
// hidden and missing cases are tested apart.
const std::set<std::string, std::less<>> kVisible{"C0", "C1", "C2", "C3", "C5", "C6", "C7"};
const protocol::Properties kRoom{{"C0", 5}, {"C1", 1}, {"C2", 1000}, {"C4", 3}, {"C5", "it's"}, {"C6", 0}, {"C7", 0}};

TEST(LobbyFilter, MatchesTheShapesThatTheGameSends) {
    for (auto [text, matches] : std::vector<std::pair<std::string, bool>>{
             {"C1 = 1 AND (C0 = 5 OR C0 = 6) AND C2 >= 950 AND C2 <= 1100 AND C7 = 0 AND C6 <= 1 AND C0 >= 0", true},
             {"C1 = 1 AND C0 = 5 AND C2 >= 950 AND C2 <= 1100 AND C7 = 0 AND C6 <= 1 AND C0 >= 0", true},
             {"C1 = 1 AND (C0 = 6 OR C0 = 7) AND C2 >= 950", false},
             {"C2 >= 1000 AND C2 <= 1000", true},
             {"C2 >= 1001", false},
             {"C2 <= -5", false},
             {"C2 >= -2147483648", true},
             {"C5 = 'it''s' AND C6 <= 1 AND C0 >= 0", true},
             {"C5 = 'its'", false},
             {"C5 = 'IT''S'", false},  // strings compare exactly
             {"C4 = 3", false},        // hidden from the lobby
             {"C3 = 0", false},        // missing
             {"C5 = 5", false},        // wrongly typed
             {"C0 = '5'", false},
             {"", true},
         })
        EXPECT_EQ(LobbyFilter::Parse(text).value().matches(kRoom, kVisible), matches) << text;
}

// Spaces around operators are required, names are case-sensitive, and OR is accepted only inside
// parentheses, where AND is not. 2147483648 is one above the largest 32-bit integer, whereas the
// smallest, -2147483648, parses above.
TEST(LobbyFilter, RefusesMalformedText) {
    for (const char* text : {"C1 = 1 AND", "AND C1 = 1", "C8 = 1", "c1 = 1", "C1 == 1", "C1 = 1 OR C0 = 2", "(C1 = 1", "C1 = 1)",
                             "(C1 = 1 AND C0 = 2)", "C1 >= 'x'", "C1 = 2147483648", "C1 = -", "C1 = +1", "C1 = 1.5", "C5 = 'open",
                             "C1=1", "C1 = 1 C0 = 2", "()", "C1 = 1; DROP TABLE rooms"})
        EXPECT_FALSE(LobbyFilter::Parse(text)) << text;
}

}  // namespace
}  // namespace server::relay
