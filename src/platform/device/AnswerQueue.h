#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

/// Holds the answers of a platform client until the game polls, so that each one runs on the main thread, in a later
/// frame than its request. The game polls once a frame before its update; time scale plays no part.
class AnswerQueue final {
public:
    /// Queues an answer from any thread. It runs at the next poll that begins after this call.
    void post(std::function<void()> answer);
    /// Runs the answers queued before this poll began. One that throws is logged under `owner` and the rest still run.
    void poll(const std::string& owner);
    std::size_t pending() const;

private:
    std::vector<std::function<void()>> _answers;
    mutable std::mutex _mutex;
};

/// Runs a game callback, logging what it throws instead of letting it into the platform layer.
void RunGuarded(const std::string& owner, const std::function<void()>& callback);

}  // namespace platform
