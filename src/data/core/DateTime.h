#pragma once

#include "framework/util/TimeUtils.h"

#include <cstdint>

namespace data {

// The date type of both databases is the framework's.
using framework::DateTime;
using framework::SecondsBetween;

/// The game's clock. Player-database dates are UTC except the daily missions and the record's creation time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime UtcNow() const = 0;
    virtual DateTime LocalNow() const = 0;
};

/// The device's own clock and time zone, as the framework's time utilities read them.
class SystemClock final : public IClock {
public:
    DateTime UtcNow() const override;
    DateTime LocalNow() const override;
};

/// A clock that moves only when told to; tests and scripted runs use it.
class ManualClock final : public IClock {
public:
    explicit ManualClock(DateTime utc, std::int64_t localOffsetSeconds = 0) : _utc(utc), _offset(localOffsetSeconds) {}
    DateTime UtcNow() const override { return _utc; }
    DateTime LocalNow() const override { return {_utc.ms + _offset * DateTime::kMsPerSecond}; }
    void Set(DateTime utc) { _utc = utc; }
    void Advance(double seconds) { _utc = _utc.AddSeconds(seconds); }

private:
    DateTime _utc;
    std::int64_t _offset;
};

}  // namespace data
