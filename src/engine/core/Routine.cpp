/*
 * Suspends routines by recording in their state what they wait for: a phase, an optional
 * predicate, and the frame and fixed step at which they stopped. The awaiters all go through
 * Suspend, and the scheduler held in the state supplies the clock. Awaiting a Routine starts it as
 * a child through that scheduler, while awaiting a RoutineHandle only waits for one already
 * started.
 */
#include "engine/core/Routine.h"

#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        // The exchange empties `other`, so that its destructor does not destroy the same coroutine
        // frame a second time.
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// Awaiting consumes the routine: ownership of its frame moves into the awaiter.
Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), nullptr}; }

// The promise's state is dereferenced unchecked, so it must be set before the routine's first
// await.
RoutineState& CurrentRoutine(std::coroutine_handle<Routine::promise_type> handle) { return *handle.promise().state; }

namespace {
void Suspend(RoutineState& state, RoutinePhase phase, std::function<bool()> ready, bool sameFrame) {
    const Time& time = state.scheduler->time();
    state.phase = phase;
    state.ready = std::move(ready);
    state.sameFrame = sameFrame;
    state.suspendedFrame = time.frameCount();
    state.suspendedStep = time.fixedStepCount();
}
}  // namespace

void Wait::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
    Suspend(CurrentRoutine(handle), phase, ready, sameFrame);
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
    RoutineState& state = CurrentRoutine(handle);
    const Time& time = state.scheduler->time();
    // Fixed once, at suspension: 0.5 seconds awaited at time 10 are over at the first check that
    // reads 10.5 or more.
    const double deadline = time.time() + seconds;
    // `time` is itself a reference, so the lambda refers to the scheduler's clock and not to this
    // function's local.
    Suspend(state, RoutinePhase::Update, [&time, deadline] { return time.time() >= deadline; }, false);
}

void WaitForRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
    RoutineState& state = CurrentRoutine(handle);
    const Time& time = state.scheduler->time();
    const double deadline = time.unscaledTime() + seconds;
    Suspend(state, RoutinePhase::Update, [&time, deadline] { return time.unscaledTime() >= deadline; }, false);
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> parent) {
    RoutineState& state = CurrentRoutine(parent);
    std::shared_ptr<Life> host = state.host;
    // The child takes over the parent's host and name.
    RoutineHandle started = state.scheduler->start(std::move(routine), host, state.name);
    child = started.state();
    // A child that is already done after start returns false here, which resumes the parent at
    // once instead of suspending it.
    if (!started.running()) return false;
    // The predicate holds its own copy, independent of the awaiter.
    auto waited = child;
    Suspend(state, RoutinePhase::Update, [waited] { return waited->finished; }, true);
    return true;
}

void RoutineHandle::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
    auto waited = target;
    Suspend(CurrentRoutine(handle), RoutinePhase::Update, [waited] { return waited->finished; }, true);
}

RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{_state}; }

void RoutineHandle::stop() {
    // Stopping an empty handle or a finished routine does nothing.
    if (_state && !_state->finished && _state->scheduler) _state->scheduler->stop(*_state);
}

// An empty predicate sets no condition beyond the phase and the frame or step.
Wait nextFrame() { return Wait{RoutinePhase::Update, {}, false}; }
Wait endOfFrame() { return Wait{RoutinePhase::EndOfFrame, {}, true}; }
Wait fixedStep() { return Wait{RoutinePhase::FixedStep, {}, true}; }
Wait until(std::function<bool()> predicate) { return Wait{RoutinePhase::Update, std::move(predicate), false}; }
Wait whileTrue(std::function<bool()> predicate) {
    return Wait{RoutinePhase::Update, [p = std::move(predicate)] { return !p(); }, false};
}

}  // namespace engine
