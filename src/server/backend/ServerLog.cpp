/*
 * Stamps a line with the UTC time in whole seconds and writes it to standard error, under a mutex
 * that keeps lines of different threads from mixing, then flushes it at once.
 */
#include "server/backend/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace server {

void WriteServerLog(std::string_view line) {
    static std::mutex mutex;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::lock_guard lock(mutex);
    fmt::print(stderr, "{} {}\n", stamp, line);
    std::fflush(stderr);
}

}  // namespace server
