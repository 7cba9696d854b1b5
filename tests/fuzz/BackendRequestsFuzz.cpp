// Feeds arbitrary bytes to every parser of the back-end's requests: each must answer with a value or a
// RequestError, and nothing else.
#include "server/backend/BackendRequests.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the parser, so one corpus covers them all.
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 8) {
            case 0: server::ParseLogin(body); break;
            case 1: server::ParseLeaderboard(body, 100); break;
            case 2: server::ParseStatistics(body); break;
            case 3: server::ParseDisplayName(body); break;
            case 4: server::ParseAvatarUrl(body); break;
            case 5: server::ParseLink(body, "token"); break;
            case 6: server::ParseProfile(body); break;
            default: server::ParseEmpty(body); break;
        }
    } catch (const server::RequestError&) {
    }
    return 0;
}
