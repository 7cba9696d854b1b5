/*
 * Keeps time as a count of milliseconds from 0001-01-01 and converts it to and from calendar
 * dates, Unix time and text. Two helpers do the calendar work in whole days, and the DateTime
 * methods build on them. A DateTime does not record whether it is UTC or local, so callers must
 * keep the two apart. GetTimestamp and GetDelta add the shared DeltaTime, in seconds, to the
 * clock's reading; GetTimestampDouble leaves it out.
 */
#include "framework/util/TimeUtils.h"

#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <cmath>

namespace framework {
namespace {

// Days from 0001-01-01 of a proleptic Gregorian date (days-from-civil, shifted to year 1).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too, so the year within the 400-year era stays in 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 and February 11. For 1970-01-01 this gives day 306 of the year that began
    // in March 1969.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysFrom1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return daysFrom1970 + DateTime::kUnixEpochSeconds / 86400;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days.
Civil CivilFromDays(std::int64_t daysFromYear1) {
    std::int64_t z = daysFromYear1 - DateTime::kUnixEpochSeconds / 86400 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year. The era's
    // last day, 146096, becomes 145999 and stays in year 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year that they open.
    return {y + (m <= 2), m, d};
}

constexpr std::int64_t kUnixEpochMs = DateTime::kUnixEpochSeconds * DateTime::kMsPerSecond;

}  // namespace

// Counts from year 1, whereas GetDateTimeUTC counts from 1970. Rounds to the nearest millisecond.
DateTime DateTime::FromSeconds(double seconds) { return {static_cast<std::int64_t>(std::llround(seconds * 1000.0))}; }

// Nothing is range-checked: the month must be 1 to 12, while an hour of 24 runs on into the next
// day.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {(days * 86400 + hour * 3600 + minute * 60 + second) * kMsPerSecond};
}

// Drops the fraction towards zero, where GetTimestamp rounds to the nearest second.
std::int64_t DateTime::UnixSeconds() const { return (ms - kUnixEpochMs) / kMsPerSecond; }

DateTime DateTime::AddSeconds(double seconds) const { return {ms + static_cast<std::int64_t>(std::llround(seconds * 1000.0))}; }

// Counts from 1, so 1 January gives 1.
int DateTime::DayOfYear() const {
    const std::int64_t days = ms / kMsPerDay;
    const Civil civil = CivilFromDays(days);
    return static_cast<int>(days - DaysFromCivil(civil.year, 1, 1)) + 1;
}

int DateTime::Year() const { return static_cast<int>(CivilFromDays(ms / kMsPerDay).year); }

DateTime TimeUtils::GetNow() {
    const std::int64_t micros = engine::WallClock::nowMicros();
    // Floor to the millisecond, also before 1970.
    const std::int64_t unixMs = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
    return {unixMs + kUnixEpochMs};
}

// Local wall time; its milliseconds differ from GetNow's by the offset, so the two must not be
// compared or subtracted.
DateTime TimeUtils::Now() { return {GetNow().ms + engine::WallClock::localOffsetSeconds() * DateTime::kMsPerSecond}; }

// Only the exact text "ms" selects milliseconds; other text gives seconds.
double TimeUtils::GetTimestampDouble(const std::string& type) {
    const double seconds = static_cast<double>(GetNow().ms - kUnixEpochMs) / DateTime::kMsPerSecond;
    return type == "ms" ? seconds * 1000.0 : seconds;
}

std::int64_t TimeUtils::GetTimestamp(const std::string& type) {
    // DeltaTime is in seconds, so it is scaled to match the chosen unit.
    const std::int64_t delta = type == "ms" ? DeltaTime * 1000 : DeltaTime;
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<std::int64_t>(std::nearbyint(GetTimestampDouble(type))) + delta;
}

// Expects UTC. Halves go to the even second: 1500 ms after the epoch gives 1 + 1 = 2, and 2500 ms
// also gives 2, before DeltaTime is added.
std::int64_t TimeUtils::GetTimestamp(DateTime utc) {
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(utc.ms - kUnixEpochMs) / DateTime::kMsPerSecond)) +
           DeltaTime;
}

float TimeUtils::GetDelta(double timestampSeconds) {
    // Subtracts in double and narrows last, because a float near today's Unix time moves in steps
    // of 128 seconds.
    return static_cast<float>(GetTimestampDouble() - timestampSeconds + static_cast<double>(DeltaTime));
}

DateTime TimeUtils::GetDateTimeUTC(double seconds) { return {kUnixEpochMs + std::llround(seconds * 1000.0)}; }

// Adds the local offset, so the result is local wall time, unlike that of GetDateTimeUTC.
DateTime TimeUtils::GetDateTime(std::int64_t seconds) {
    return {kUnixEpochMs + (seconds + engine::WallClock::localOffsetSeconds()) * DateTime::kMsPerSecond};
}

// Keeps the milliseconds within the second: 13:45:10.250 becomes 00:00:00.250, so two cleared
// times of one day can still differ.
DateTime TimeUtils::ClearTime(DateTime date) {
    const std::int64_t intoDay = date.ms % DateTime::kMsPerDay;
    return {date.ms - intoDay + intoDay % DateTime::kMsPerSecond};
}

std::string TimeUtils::OrdinalNumber(int n) {
    const int magnitude = n < 0 ? -n : n;
    const char* suffix = "th";
    // A tens digit of 1 keeps "th", as in 11th, 12th and 111th, while 21 gives "21st".
    if ((magnitude / 10) % 10 != 1) {
        switch (magnitude % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return std::to_string(n) + suffix;
}

// Both values must be on the same clock, since each is split into days as it stands.
bool TimeUtils::IsSameDayUTC(DateTime a, DateTime b) { return a.Year() == b.Year() && a.DayOfYear() == b.DayOfYear(); }

std::string DateTimeExtensions::TimeSpanToString(double seconds) {
    // The parts of a span as a clock shows them: each truncated towards zero.
    const auto whole = static_cast<std::int64_t>(seconds);
    const std::int64_t days = whole / 86400;
    // The absolute values keep minus signs out of the parts, so -90 seconds prints as 00:01:30.
    const auto hours = std::abs(whole / 3600 % 24), minutes = std::abs(whole / 60 % 60), secs = std::abs(whole % 60);
    if (days <= 0) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
    // 93784 seconds is one day and 7384 seconds, giving "1 DAYS 02:03:04".
    return fmt::format("{} DAYS {:02}:{:02}:{:02}", days, hours, minutes, secs);
}

}  // namespace framework
