/*
 * Collects answers under a lock and, when polled, runs them in the order they were posted.
 */
#include "platform/device/AnswerQueue.h"

#include "engine/core/Log.h"

namespace platform {

void AnswerQueue::post(std::function<void()> answer) {
    std::lock_guard lock(_mutex);
    _answers.push_back(std::move(answer));
}

void AnswerQueue::poll(const std::string& owner) {
    std::vector<std::function<void()>> due;
    {
        // Swapping the list out frees the lock before callbacks run, so an answer may post
        // another, which waits for the next poll.
        std::lock_guard lock(_mutex);
        due.swap(_answers);
    }
    for (auto& answer : due) RunGuarded(owner, answer);
}

std::size_t AnswerQueue::pending() const {
    std::lock_guard lock(_mutex);
    return _answers.size();
}

void RunGuarded(const std::string& owner, const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (...) {
        engine::Log::exception(owner, std::current_exception());
    }
}

}  // namespace platform
