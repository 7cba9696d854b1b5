#pragma once

#include "engine/core/World.h"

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

private:
    platform::HttpClient& _http;
};

}  // namespace app
