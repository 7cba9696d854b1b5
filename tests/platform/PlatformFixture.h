#pragma once

#include "server/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

namespace platform::testing {

/// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder final {
public:
    TempFolder() {
        std::random_device random;
        _path =
            std::filesystem::temp_directory_path() / ("treadline-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Polls like the game's frames until `done` holds or five seconds pass; returns whether it held.
inline bool PollUntil(const std::function<void()>& poll, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// A back-end on loopback with its own data folder.
struct LocalBackend {
    explicit LocalBackend(bool tls = false) {
        server::BackendConfig config;
        config.dataDir = folder.path();
        config.appVersions = "1.0.0";
        config.forceTls = tls;
        config.requestsPerSecond = 1000;
        config.requestBurst = 1000;
        backend = std::make_unique<server::BackendServer>(config);
        backend->start();
    }
    TempFolder folder;
    std::unique_ptr<server::BackendServer> backend;
};

}  // namespace platform::testing
