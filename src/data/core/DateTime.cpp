#include "data/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace data {
namespace {

// Days from 0001-01-01 of a proleptic Gregorian date (Howard Hinnant's days-from-civil, shifted to year 1).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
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

Civil CivilFromDays(std::int64_t daysFromYear1) {
    std::int64_t z = daysFromYear1 - DateTime::kUnixEpochSeconds / 86400 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

}  // namespace

DateTime DateTime::FromSeconds(double seconds) { return {static_cast<std::int64_t>(std::llround(seconds * 1000.0))}; }

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {(days * 86400 + hour * 3600 + minute * 60 + second) * kMsPerSecond};
}

DateTime DateTime::AddSeconds(double seconds) const { return {ms + static_cast<std::int64_t>(std::llround(seconds * 1000.0))}; }

int DateTime::DayOfYear() const {
    const std::int64_t days = ms / kMsPerDay;
    const Civil civil = CivilFromDays(days);
    return static_cast<int>(days - DaysFromCivil(civil.year, 1, 1)) + 1;
}

int DateTime::Year() const { return static_cast<int>(CivilFromDays(ms / kMsPerDay).year); }

DateTime SystemClock::UtcNow() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return {unixMs + DateTime::kUnixEpochSeconds * DateTime::kMsPerSecond};
}

DateTime SystemClock::LocalNow() const {
    const DateTime utc = UtcNow();
    const std::time_t t = static_cast<std::time_t>(utc.UnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    return {utc.ms + static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::kMsPerSecond};
}

}  // namespace data
