/*
 * Forwards the UTC and local clock reads to the framework's time utilities.
 */
#include "data/core/DateTime.h"

namespace data {

DateTime SystemClock::UtcNow() const { return framework::TimeUtils::UtcNow(); }

DateTime SystemClock::LocalNow() const { return framework::TimeUtils::Now(); }

}  // namespace data
