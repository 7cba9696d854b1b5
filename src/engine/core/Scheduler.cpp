/*
 * Keeps started coroutines in one list and drives them. start() lists a state and runs it at once;
 * resume() walks the list for one phase, and run() continues those that isDue() accepts. An ending
 * passes through finish(), which destroys the coroutine but leaves its state listed; resume() and
 * stopAll() erase finished states after their walk.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() { stopAll(); }

RoutineHandle Scheduler::start(Routine routine, const std::shared_ptr<Life>& host, std::string name) {
    if (!routine.valid()) return {};
    Routine::Handle handle = routine.release();
    std::shared_ptr<RoutineState> state = handle.promise().state;
    state->scheduler = this;
    state->handle = handle;
    state->error = &handle.promise().error;
    state->host = host;
    state->hasHost = static_cast<bool>(host);
    state->name = std::move(name);
    // Listed before it runs, so routines it starts on the way to its first wait come after it in
    // order.
    _routines.push_back(state);
    run(state);
    return RoutineHandle(state);
}

void Scheduler::run(std::shared_ptr<RoutineState> keep) {
    // `keep` holds the state while its code runs: the routine may drop the last handle to itself.
    RoutineState& state = *keep;
    if (state.finished) return;
    if (state.hasHost && (!state.host || !state.host->target)) {
        finish(state);
        return;
    }
    state.running = true;
    state.handle.resume();
    state.running = false;
    // Tested before done(), which is also true after a throw, as the coroutine then stands at its
    // final suspend.
    if (*state.error) {
        Log::exception(state.name.empty() ? "Routine" : "Routine " + state.name, *state.error);
        finish(state);
    } else if (state.handle.done() || state.stopRequested) {
        finish(state);
    }
}

void Scheduler::finish(RoutineState& state) {
    // A coroutine may be destroyed only while suspended, so one that stops itself is marked here
    // and run() finishes it once the coroutine's resume() returns.
    if (state.running) {
        state.stopRequested = true;
        return;
    }
    if (state.finished) return;
    state.finished = true;
    state.ready = nullptr;
    if (state.handle) {
        // Emptied first, as destroy() runs the destructors of the coroutine's locals, which may
        // call back in here.
        std::coroutine_handle<> handle = std::exchange(state.handle, {});
        state.error = nullptr;
        handle.destroy();
    }
}

void Scheduler::stop(RoutineState& state) { finish(state); }

bool Scheduler::isDue(const RoutineState& state, RoutinePhase phase) const {
    if (state.finished || state.running || state.phase != phase) return false;
    if (phase == RoutinePhase::FixedStep) {
        // With suspendedStep 7, a count of 7 is too early and 8 is due; sameFrame plays no part.
        if (_time.fixedStepCount() <= state.suspendedStep) return false;
    } else if (!state.sameFrame && _time.frameCount() <= state.suspendedFrame) {
        return false;
    }
    return !state.ready || state.ready();
}

void Scheduler::resume(RoutinePhase phase) {
    // Routines started during this pass have already run to their first wait.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        // The list holds the state until this pass ends and takes the finished ones out; only a routine that runs
        // takes a hold of its own (see run), as copying each one's pointer cost two atomic steps a routine.
        RoutineState& state = *_routines[i];
        // Comes before isDue(), so a predicate is not called once its host is gone.
        if (state.hasHost && !state.finished && (!state.host || !state.host->target)) {
            finish(state);
            continue;
        }
        bool due = false;
        try {
            due = isDue(state, phase);
        } catch (...) {
            Log::exception(state.name.empty() ? "Routine wait" : "Routine wait " + state.name, std::current_exception());
            finish(state);
            continue;
        }
        if (due) run(_routines[i]);
    }
    std::erase_if(_routines, [](const auto& s) { return s->finished; });
}

void Scheduler::stopAllOf(const Life* host) {
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineState& state = *_routines[i];
        // hasHost keeps a null `host` from matching the world's own routines.
        if (state.hasHost && state.host.get() == host) finish(state);
    }
}

void Scheduler::stopAll() {
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        auto state = _routines[i];
        finish(*state);
    }
    // A routine still running was only marked, so it stays listed for now.
    std::erase_if(_routines, [](const auto& s) { return s->finished; });
}

std::size_t Scheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace engine
