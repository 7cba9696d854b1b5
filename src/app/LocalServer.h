#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace app {

/// The relay and the back-end run inside the game when it is given no server to join, on free loopback ports, with
/// their data in the player's folder, so that `./play` needs nothing else.
class LocalServer final {
public:
    /// Starts both; throws std::runtime_error when a port or the store cannot be had. `relayClock` gives the relay's
    /// seconds (the steady clock when empty).
    LocalServer(const std::filesystem::path& dataFolder, const std::string& acceptedVersions,
                std::function<double()> relayClock = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    /// The back-end's address, as a player would give it.
    std::string backendAddress() const;
    /// host:port of the relay.
    std::string relayAddress() const;

private:
    struct Servers;
    std::unique_ptr<Servers> _servers;
};

}  // namespace app
