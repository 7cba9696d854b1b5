#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace framework {

/// One seeded stream of random numbers.
class MyRandom {
public:
    MyRandom();
    explicit MyRandom(std::uint32_t seed) { setSeed(seed); }

    void setSeed(std::uint32_t seed) { _random.seed(seed); }

    /// The next number in [0, 1) narrowed to 32 bits, which can round a number just below 1 up to 1.
    float value() { return static_cast<float>(nextDouble()); }
    double nextDouble() { return static_cast<double>(_random() >> 11) * 0x1.0p-53; }

    /// A whole number in [min, max): max is excluded, Range(n, n) gives n; min above max is an error.
    int Range(int min, int max);
    /// min + (max - min) * u, u in [0, 1).
    float Range(float min, float max) { return min + (max - min) * static_cast<float>(nextDouble()); }

    /// A point in the unit ball (not at its very centre): x, y and z drawn in that order until one fits.
    engine::vec3 insideUnitSphere();
    /// The same in the unit disc.
    engine::vec2 insideUnitCircle();
    /// A direction, uniformly over the sphere.
    engine::vec3 onUnitSphere();
    /// The rotation that looks along onUnitSphere.
    engine::quat rotation();

    /// One of `items`, each with a chance proportional to its whole-number weight, skipping `excluded`; null for
    /// none. Each item with weight w takes the place of the choice so far when a draw in [0, total + w) is at least
    /// the old total.
    template <class T, class Weight>
    const T* GetWeightedRandomItem(const std::vector<T>& items, Weight&& weight, const std::vector<T>* excluded = nullptr) {
        const T* choice = nullptr;
        int total = 0;
        for (const T& item : items) {
            if (excluded && std::find(excluded->begin(), excluded->end(), item) != excluded->end()) continue;
            const int w = weight(item);
            if (Range(0, total + w) >= total) choice = &item;
            total += w;
        }
        return choice;
    }

private:
    std::mt19937_64 _random;
};

/// The five named streams and the global generator. Init gives them all one seed; before it, each has a seed of
/// its own.
struct URandom {
    static MyRandom& core();
    static MyRandom& gameplay();
    static MyRandom& weapon();
    static MyRandom& visual();
    static MyRandom& audio();
    /// The engine's own generator, which tips and random names draw from.
    static MyRandom& global();

    /// The low 16 bits of the local clock's tick count, unless a seed source was set.
    static std::uint32_t randomSeed();
    static void Init() { Init(randomSeed()); }
    static void Init(std::uint32_t seed);

    /// Where randomSeed comes from: the driver sets it from --seed so that one seed gives one outcome.
    static void setSeedSource(std::function<std::uint32_t()> source);

    /// A direction within a cone of `coneAngle` degrees around the initial rotation's forward, at least
    /// `excludeFraction` of the cone's radius away from its axis; from the global generator.
    static engine::vec3 RandomDirectionInUnitCone(float coneAngle, const engine::quat& initialRotation,
                                                  float excludeFraction = 0);
};

}  // namespace framework
