#pragma once

#include "engine/core/World.h"

#include <functional>
#include <vector>

namespace platform {
class HttpClient;
}

namespace app {

/// Moves the platform clients along once a frame, before the update, so that their answers reach the game on the
/// main thread between frames (also while the time scale is 0).
class PlatformPump final : public engine::WorldSystem {
public:
    explicit PlatformPump(platform::HttpClient& http) : _http(http) {}
    void beginFrame() override;
    /// Another client's poll, run after the HTTP answers in the order added.
    void addClient(std::function<void()> poll) { _clients.push_back(std::move(poll)); }

private:
    platform::HttpClient& _http;
    std::vector<std::function<void()>> _clients;
};

}  // namespace app
