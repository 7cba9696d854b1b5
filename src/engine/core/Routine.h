#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Scheduler;
class Component;
struct Life;

/// When in the frame a waiting routine is looked at again.
enum class RoutinePhase { Update, FixedStep, EndOfFrame };

/// What one running routine is waiting for.
struct RoutineState {
    Scheduler* scheduler = nullptr;
    std::coroutine_handle<> handle;
    std::exception_ptr* error = nullptr;  ///< Lives in the coroutine's promise.
    std::shared_ptr<Life> host;           ///< The component that started it; empty for the world's own routines.
    bool hasHost = false;
    std::string name;

    RoutinePhase phase = RoutinePhase::Update;
    std::function<bool()> ready;  ///< Tested in `phase`; empty means "at the next look".
    bool sameFrame = false;
    long long suspendedFrame = 0;
    long long suspendedStep = 0;

    bool running = false;   ///< Inside resume() right now.
    bool finished = false;  ///< Returned, threw or was stopped.
    bool stopRequested = false;
};

/// A long operation that reads top to bottom: a C++20 coroutine run by the world's scheduler. It runs to its
/// first wait inside the call that starts it, resumes in start order, and ends with the component that hosts it.
///
///     Routine FadeOut() {
///         while (_group->alpha() > 0) { _group->setAlpha(_group->alpha() - 0.1f); co_await nextFrame(); }
///     }
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine starts it under the same host and waits until it ends.
    struct Awaiter;
    Awaiter operator co_await() &&;

    /// Hands the coroutine over to a scheduler.
    Handle release() { return std::exchange(_handle, {}); }
    bool valid() const { return static_cast<bool>(_handle); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

/// Refers to a started routine: tells whether it still runs and stops it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}

    bool running() const { return _state && !_state->finished; }
    void stop();
    explicit operator bool() const { return running(); }

    /// Awaiting a handle waits until that routine ends.
    struct Awaiter;
    Awaiter operator co_await() const;

    const std::shared_ptr<RoutineState>& state() const { return _state; }

private:
    std::shared_ptr<RoutineState> _state;
};

/// The state of the routine whose code is running now; used by the waits below.
RoutineState& CurrentRoutine(std::coroutine_handle<Routine::promise_type> handle);

/// A wait: where it is looked at and when it is over.
struct Wait {
    RoutinePhase phase = RoutinePhase::Update;
    std::function<bool()> ready;  ///< Empty: over at the first look after the frame in which it began.
    bool sameFrame = false;       ///< May end in the frame in which it began.

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
    void await_resume() const noexcept {}
};

/// Until the next frame's update.
Wait nextFrame();
/// Until the end of this frame, after drawing.
Wait endOfFrame();
/// Until after the next physics step.
Wait fixedStep();
/// Until `predicate` holds; tested once a frame after the updates.
Wait until(std::function<bool()> predicate);
/// While `predicate` holds.
Wait whileTrue(std::function<bool()> predicate);

/// Seconds of scaled game time; the deadline is taken when the wait begins, so one object can be awaited again.
struct WaitForSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
    void await_resume() const noexcept {}
};
/// Seconds of unscaled time, which runs on while the time scale is 0.
struct WaitForRealSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
    void await_resume() const noexcept {}
};
inline WaitForSeconds seconds(double s) { return {s}; }
inline WaitForRealSeconds realSeconds(double s) { return {s}; }

struct Routine::Awaiter {
    Routine routine;
    std::shared_ptr<RoutineState> child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> parent);
    void await_resume() const noexcept {}
};

struct RoutineHandle::Awaiter {
    std::shared_ptr<RoutineState> target;
    bool await_ready() const noexcept { return !target || target->finished; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
