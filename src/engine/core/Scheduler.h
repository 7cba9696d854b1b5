#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Time;

/// Runs the world's routines: each one to its first wait when started, then at its phase in start order.
class Scheduler final {
public:
    explicit Scheduler(const Time& time) : _time(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    /// Starts `routine` under `host` (which may be null for the world's own) and runs it to its first wait.
    RoutineHandle start(Routine routine, const std::shared_ptr<Life>& host, std::string name = {});

    /// Resumes every routine whose wait in `phase` is over.
    void resume(RoutinePhase phase);

    /// Ends every routine hosted by the object with this life.
    void stopAllOf(const Life* host);
    void stopAll();
    void stop(RoutineState& state);

    std::size_t count() const;
    const Time& time() const { return _time; }

private:
    void run(std::shared_ptr<RoutineState> state);
    void finish(RoutineState& state);
    bool isDue(const RoutineState& state, RoutinePhase phase) const;

    const Time& _time;
    std::vector<std::shared_ptr<RoutineState>> _routines;
};

}  // namespace engine
