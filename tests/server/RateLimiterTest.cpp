#include "server/backend/RateLimiter.h"

#include <gtest/gtest.h>

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

TEST(RateLimiter, AllowsABurstThenTheSteadyRatePerKey) {
    RateLimiter limiter(/*perSecond=*/2, /*burst=*/3);
    const auto start = Clock::now();
    int allowed = 0;
    for (int i = 0; i < 10; ++i) allowed += limiter.allow("a", start);
    EXPECT_EQ(allowed, 3);
    EXPECT_TRUE(limiter.allow("b", start)) << "each key has its own bucket";
    EXPECT_TRUE(limiter.allow("a", start + std::chrono::milliseconds(500)));
    EXPECT_FALSE(limiter.allow("a", start + std::chrono::milliseconds(600)));
    for (int i = 0; i < 5; ++i) allowed += limiter.allow("a", start + std::chrono::seconds(100));
    EXPECT_EQ(allowed, 6) << "refilling stops at the burst";
}

TEST(RateLimiter, AFloodOfKeysCannotGrowTheTableWithoutBound) {
    RateLimiter limiter(1, 1, /*maxKeys=*/100);
    const auto now = Clock::now();
    for (int i = 0; i < 100000; ++i) {
        limiter.allow("key" + std::to_string(i), now);
        ASSERT_LE(limiter.trackedKeys(), 100u);
    }
    // The table started afresh when full; a known key spent in the flood may have been forgotten, never more.
    EXPECT_TRUE(limiter.allow("fresh", now));
    EXPECT_FALSE(limiter.allow("fresh", now));
}

}  // namespace
}  // namespace server
