#pragma once

#include <cstdint>
#include <random>

namespace data {

/// One seeded stream of random numbers. Integer ranges exclude their maximum, and Range(n, n) gives n.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = 1) : _engine(seed) {}
    void Seed(std::uint32_t seed) { _engine.seed(seed); }
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937 _engine;
};

/// The named streams the game's rules draw on: battle chests on `gameplay`, every other draw on `core`,
/// random names on `global`.
struct RandomStreams {
    RandomStream core{1};
    RandomStream gameplay{2};
    RandomStream global{3};
    void SeedAll(std::uint32_t seed) {
        core.Seed(seed);
        gameplay.Seed(seed * 2654435761u + 1);
        global.Seed(seed * 40503u + 7);
    }
};

}  // namespace data
