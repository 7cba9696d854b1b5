#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace data {

/// A wall-clock instant counted in milliseconds from 0001-01-01 00:00:00, the form in which both databases and the
/// profile store dates. The zero value is the unset date; the range reaches far beyond the year 3000.
struct DateTime {
    std::int64_t ms = 0;

    static constexpr std::int64_t kMsPerSecond = 1000;
    static constexpr std::int64_t kMsPerHour = 3600 * kMsPerSecond;
    static constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;
    /// Seconds from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t kUnixEpochSeconds = 62135596800;

    static constexpr DateTime Unset() { return {}; }
    /// 3000-12-31 00:00:00: the stand-in of a date that never comes.
    static constexpr DateTime MaxFuture() { return {94670726400 * kMsPerSecond}; }
    static DateTime FromSeconds(double seconds);
    static DateTime FromUnixSeconds(std::int64_t seconds) { return {(seconds + kUnixEpochSeconds) * kMsPerSecond}; }
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    bool IsUnset() const { return ms == 0; }
    double TotalSeconds() const { return static_cast<double>(ms) / kMsPerSecond; }
    std::int64_t UnixSeconds() const { return ms / kMsPerSecond - kUnixEpochSeconds; }
    DateTime AddSeconds(double seconds) const;
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(int days) const { return {ms + days * kMsPerDay}; }
    /// Midnight of the same day.
    DateTime Date() const { return {ms - ms % kMsPerDay}; }
    /// 1 for 1 January.
    int DayOfYear() const;
    int Year() const;

    auto operator<=>(const DateTime&) const = default;
};

/// Seconds from `from` to `to` (negative when `to` is earlier).
inline double SecondsBetween(DateTime from, DateTime to) { return static_cast<double>(to.ms - from.ms) / 1000.0; }

/// The game's clock. Player-database dates are UTC except the daily missions and the record's creation time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime UtcNow() const = 0;
    virtual DateTime LocalNow() const = 0;
};

/// The device's own clock and time zone.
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
