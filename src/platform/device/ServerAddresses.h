#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Where this game's servers are: the address of the back-end and of the relay, as the server prints them.
struct ServerAddresses {
    std::string backend;
    std::string relay;

    /// A setting's address with "{backend}" standing for the back-end's.
    std::string withBackend(std::string address) const {
        constexpr std::string_view kBackend = "{backend}";
        if (const auto at = address.find(kBackend); at != std::string::npos) address.replace(at, kBackend.size(), backend);
        return address;
    }
};

}  // namespace platform
