#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace framework {

/// A wall-clock instant counted in milliseconds from 0001-01-01 00:00:00, the form in which both databases and the
/// profile store dates. The zero value is the unset date; the range reaches far beyond the year 3000. Whether it is
/// UTC or local time is up to whoever made it.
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
    /// Seconds from year one, to the nearest millisecond.
    static DateTime FromSeconds(double seconds);
    static DateTime FromUnixSeconds(std::int64_t seconds) { return {(seconds + kUnixEpochSeconds) * kMsPerSecond}; }
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    bool IsUnset() const { return ms == 0; }
    double TotalSeconds() const { return static_cast<double>(ms) / kMsPerSecond; }
    /// Whole seconds from 1970, the fraction cut off towards zero.
    std::int64_t UnixSeconds() const;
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

/// The game's timestamps: whole seconds since 1970-01-01 00:00:00 UTC from the device's clock (the engine's wall
/// clock, which a script can move). A `type` of "ms" counts milliseconds; any other text counts seconds.
struct TimeUtils {
    /// Added to every timestamp; nothing changes it.
    static constexpr std::int64_t DeltaTime = 0;

    /// The device's current UTC time.
    static DateTime GetNow();
    static DateTime UtcNow() { return GetNow(); }
    /// The device's current local time.
    static DateTime Now();

    /// From 1970 to now, rounded to the nearest whole number (halves to even). 64 bits, so that milliseconds fit.
    static std::int64_t GetTimestamp(const std::string& type = "s");
    /// The same in seconds for `utc`.
    static std::int64_t GetTimestamp(DateTime utc);
    static double GetTimestampDouble(const std::string& type = "s");
    /// The server's time is the device's UTC time.
    static std::int64_t GetServerTimestamp(const std::string& type = "s") { return GetTimestamp(type); }
    static std::int64_t GetServerTimestampLong(const std::string& type = "s") { return GetTimestamp(type); }
    /// Seconds from `timestampSeconds` to now.
    static float GetDelta(double timestampSeconds);

    /// 1970 plus `seconds`, as UTC.
    static DateTime GetDateTimeUTC(double seconds);
    /// 1970 plus `seconds`, as local time.
    static DateTime GetDateTime(std::int64_t seconds);
    /// 1970 plus `seconds`, as UTC.
    static DateTime GetDateTime(double seconds) { return GetDateTimeUTC(seconds); }
    /// The date without its hours, minutes and seconds; the fraction of a second stays.
    static DateTime ClearTime(DateTime date);
    /// "1st", "2nd", "3rd", "4th", "11th", "21st".
    static std::string OrdinalNumber(int n);
    static bool IsSameDayUTC(DateTime a, DateTime b);
    static bool IsSameDayUTC(double seconds, DateTime b) { return IsSameDayUTC(GetDateTimeUTC(seconds), b); }
    static bool IsSameDayLocal(DateTime a, DateTime b) { return IsSameDayUTC(a, b); }
    static bool IsSameDayLocal(std::int64_t seconds, DateTime b) { return IsSameDayUTC(GetDateTime(seconds), b); }
};

/// Conversions of dates, as the game database stores them.
struct DateTimeExtensions {
    /// Seconds from 0001-01-01 00:00:00.
    static double TotalSeconds(DateTime date) { return date.TotalSeconds(); }
    /// Whole seconds from 1970, the fraction cut off towards zero.
    static std::int64_t ToUnixTime(DateTime date) { return date.UnixSeconds(); }
    static DateTime FromUnixTime(std::int64_t seconds) { return DateTime::FromUnixSeconds(seconds); }
    /// "01:02:05" below a day, "1 DAYS 01:01:01" from one day on.
    static std::string TimeSpanToString(double seconds);
    static std::string TimeSpanToString(int seconds) { return TimeSpanToString(static_cast<double>(seconds)); }
};

/// Timestamps of dates, the fraction cut off towards zero.
struct DateTimeUtil {
    static std::int64_t dateTimeToTimestampS(DateTime date) { return date.UnixSeconds(); }
    static std::int64_t dateTimeToTimestampMS(DateTime date) {
        return date.ms - DateTime::kUnixEpochSeconds * DateTime::kMsPerSecond;
    }
    static std::int64_t nowTimestampS() { return dateTimeToTimestampS(TimeUtils::UtcNow()); }
};

}  // namespace framework
