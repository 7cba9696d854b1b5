#pragma once

#include <string>

namespace platform {

/// Where this game's servers are: the address of the back-end and of the relay, as the server prints them.
struct ServerAddresses {
    std::string backend;
    std::string relay;
};

}  // namespace platform
