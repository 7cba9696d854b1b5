#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <functional>
#include <vector>

namespace match {

/// The timed and awaited steps of a match, run once a frame by update(): "after 2 seconds", "once the phase is
/// Playing". A step added while the steps run waits for the next frame; a step that throws is logged and the
/// others go on.
class MatchSteps {
public:
    void after(float seconds, std::function<void()> step) { _steps.push_back({seconds, {}, std::move(step)}); }
    /// Runs `step` in the first frame in which `ready` holds, this frame's update included.
    void when(std::function<bool()> ready, std::function<void()> step) {
        _steps.push_back({0, std::move(ready), std::move(step)});
    }

    void update(float dt) {
        std::vector<Step> due;
        std::vector<Step> running;
        running.swap(_steps);
        for (auto& s : running) {
            if (s.ready) {
                if (s.ready())
                    due.push_back(std::move(s));
                else
                    _steps.push_back(std::move(s));
            } else if ((s.remaining -= dt) <= 0) {
                due.push_back(std::move(s));
            } else {
                _steps.push_back(std::move(s));
            }
        }
        // A step that fails is logged and ends alone: the others due this frame still run.
        for (auto& s : due) {
            try {
                s.step();
            } catch (const std::exception& error) {
                engine::Log::error("match: a step failed: {}", error.what());
            }
        }
    }

    void clear() { _steps.clear(); }
    std::size_t pending() const { return _steps.size(); }

private:
    struct Step {
        float remaining;
        std::function<bool()> ready;
        std::function<void()> step;
    };
    std::vector<Step> _steps;
};

}  // namespace match
