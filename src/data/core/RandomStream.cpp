/*
 * Draws evenly spread whole and fractional numbers from one engine.
 */
#include "data/core/RandomStream.h"

namespace data {

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives its lower end without a draw, so the engine does not move.
    // Range(0, 3) gives 0, 1 or 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<std::int64_t> pick(minInclusive, static_cast<std::int64_t>(maxExclusive) - 1);
    return static_cast<int>(pick(_engine));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> pick(minInclusive, maxInclusive);
    return pick(_engine);
}

}  // namespace data
