#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Injection.h"
#include "framework/core/NotificationDispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services::testing {

/// Every log line written while it lives.
class LogCapture final {
public:
    LogCapture() {
        _handle = engine::Log::addListener([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
    }
    ~LogCapture() { engine::Log::removeListener(_handle); }
    std::vector<std::string> lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    bool contains(const std::string& text) const {
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    int _handle = 0;
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

/// A world with one object for the services under test, and a notification bus that records what is posted.
class ServiceWorld {
public:
    ServiceWorld() : object(world.createObject("Services")) {}

    /// One game frame of `seconds`, after the platform clients' answers have been delivered.
    void frame(double seconds = 0.1) {
        if (pump) pump();
        world.frame(seconds, false);
    }
    /// Frames until `done` holds, at most five real seconds; returns whether it held.
    bool framesUntil(const std::function<bool()>& done, double seconds = 0.1) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame(seconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The bus and the injections outlive the world, whose services unsubscribe and let go as it ends.
    framework::NotificationDispatcher bus;
    framework::InjectionMap injections;
    engine::World world;
    engine::GameObject& object;
    std::function<void()> pump;
};

}  // namespace services::testing
