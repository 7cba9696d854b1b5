/*
 * Answers the time of day from one static state shared by the whole process: a base reading, taken
 * from a replacement function if one is set and from the system clock otherwise, plus the sum of
 * the advances.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
struct ClockState {
    std::function<std::int64_t()> source;
    std::function<std::int64_t()> offset;
    std::int64_t advancedMicros = 0;
};
ClockState& State() {
    static ClockState state;
    return state;
}
}  // namespace

std::int64_t WallClock::nowMicros() {
    const ClockState& s = State();
    const std::int64_t base =
        s.source
            ? s.source()
            : std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return base + s.advancedMicros;
}

std::int64_t WallClock::localOffsetSeconds() {
    if (State().offset) return State().offset();
    // The zone's offset is looked up for the moved instant, so an advance across a daylight-saving
    // change alters it.
    const std::time_t now = static_cast<std::time_t>(nowMicros() / 1000000);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

void WallClock::setSource(std::function<std::int64_t()> microsSinceEpoch) { State().source = std::move(microsSinceEpoch); }

void WallClock::setLocalOffset(std::function<std::int64_t()> offsetSeconds) { State().offset = std::move(offsetSeconds); }

// Calls add up, 1.5 adding 1500000 microseconds; fractions of a microsecond are cut.
void WallClock::advance(double seconds) { State().advancedMicros += static_cast<std::int64_t>(seconds * 1e6); }

void WallClock::reset() { State() = ClockState{}; }

}  // namespace engine
