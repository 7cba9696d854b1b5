#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// The device's calendar clock: microseconds since 1970-01-01 00:00:00 UTC, and the local time zone's offset.
/// It comes in from outside so that a script can move it (the driver's `clock S`) and tests can fix it.
class WallClock final {
public:
    /// Microseconds since the Unix epoch, UTC.
    static std::int64_t nowMicros();
    /// Seconds to add to UTC for local time, at the current instant.
    static std::int64_t localOffsetSeconds();

    /// Replaces the clock (null restores the system's).
    static void setSource(std::function<std::int64_t()> microsSinceEpoch);
    /// Fixes the local offset (tests); without it the system's time zone is used.
    static void setLocalOffset(std::function<std::int64_t()> offsetSeconds);
    /// Moves the clock on by `seconds`, on top of whatever source is in use.
    static void advance(double seconds);
    /// Forgets sources, offsets and advances.
    static void reset();
};

}  // namespace engine
