// Parses arbitrary text as a lobby filter and runs what parses against a room.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/relay/LobbyFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const protocol::Properties room{{"C0", 5}, {"C1", 1}, {"C2", -1000}, {"C5", "a'b"}, {"C6", 0}, {"C7", 0}};
    static const std::set<std::string, std::less<>> visible{"C0", "C1", "C2", "C5", "C6", "C7"};
    if (const auto filter = server::relay::LobbyFilter::Parse(text)) (void)filter->matches(room, visible);
    return 0;
}
