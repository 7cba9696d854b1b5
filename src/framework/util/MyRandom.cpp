/*
 * Draws numbers, points, directions and rotations from seeded streams. Each URandom stream is
 * built on first use and seeds itself through randomSeed, which asks the seed source if one is set
 * and the clock otherwise. A source must therefore be set before a stream is first used, or Init
 * called afterwards, to decide that stream's sequence. Results depend on the order and number of
 * draws, so adding or removing one shifts everything after it in that stream.
 */
#include "framework/util/MyRandom.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace framework {
namespace {
// A function-local static exists from the first call on, so streams built during static
// initialisation can already ask for it.
std::function<std::uint32_t()>& SeedSource() {
    static std::function<std::uint32_t()> source;
    return source;
}
}  // namespace

MyRandom::MyRandom() { setSeed(URandom::randomSeed()); }

int MyRandom::Range(int min, int max) {
    if (min > max) throw std::invalid_argument("Range: min is greater than max");
    // Returns without drawing, so the stream does not advance.
    if (min == max) return min;
    // Widened to 64 bits because max - min can exceed an int. Range(5, 8) has span 3 and gives 5,
    // 6 or 7.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(_random() % span));
}

// Draws points in the surrounding cube and rejects those outside the ball, so the number of draws
// varies from call to call. The lower bound keeps onUnitSphere from normalising a vector of almost
// no length.
engine::vec3 MyRandom::insideUnitSphere() {
    while (true) {
        const float x = 2 * value() - 1, y = 2 * value() - 1, z = 2 * value() - 1;
        const float squared = x * x + y * y + z * z;
        if (squared <= 1 && squared >= 0.0001f) return {x, y, z};
    }
}

engine::vec2 MyRandom::insideUnitCircle() {
    while (true) {
        const float x = 2 * value() - 1, y = 2 * value() - 1;
        const float squared = x * x + y * y;
        if (squared <= 1 && squared >= 0.0001f) return {x, y};
    }
}

engine::vec3 MyRandom::onUnitSphere() { return glm::normalize(insideUnitSphere()); }

engine::quat MyRandom::rotation() {
    const engine::vec3 forward = onUnitSphere();
    // Any up that is not along the direction.
    const engine::vec3 up = std::abs(forward.y) > 0.999f ? engine::kForward : engine::kUp;
    // Its +z, the game's forward, along the direction.
    return glm::quatLookAtLH(forward, up);
}

// Picks a point on a disc one unit ahead and turns the direction to it by the initial rotation.
// `coneAngle` is the full opening and must stay below 180: 90 gives a radius of tan 45 = 1.
// Distance is drawn evenly along the radius, so directions crowd towards the axis.
engine::vec3 URandom::RandomDirectionInUnitCone(float coneAngle, const engine::quat& initialRotation, float excludeFraction) {
    const float radius = std::tan(glm::radians(coneAngle / 2));
    MyRandom& random = global();
    const float angle = random.Range(0.0f, 2 * glm::pi<float>());
    const float distance = random.Range(radius * excludeFraction, radius);
    return glm::normalize(initialRotation * engine::vec3(distance * std::cos(angle), distance * std::sin(angle), 1));
}

std::uint32_t URandom::randomSeed() {
    if (SeedSource()) return SeedSource()();
    // Ticks of 100 ns, as the local clock counts them.
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count() / 100;
    return static_cast<std::uint32_t>(ticks & 0xFFFF);
}

// An empty function brings back seeding from the clock.
void URandom::setSeedSource(std::function<std::uint32_t()> source) { SeedSource() = std::move(source); }

MyRandom& URandom::core() {
    static MyRandom stream;
    return stream;
}
MyRandom& URandom::gameplay() {
    static MyRandom stream;
    return stream;
}
MyRandom& URandom::weapon() {
    static MyRandom stream;
    return stream;
}
MyRandom& URandom::visual() {
    static MyRandom stream;
    return stream;
}
MyRandom& URandom::audio() {
    static MyRandom stream;
    return stream;
}

MyRandom& URandom::global() {
    static MyRandom stream;
    return stream;
}

// A stream first used here seeds itself before being reseeded, which calls the seed source once
// more. Afterwards all six yield the same sequence, each at its own pace.
void URandom::Init(std::uint32_t seed) {
    for (MyRandom* stream : {&global(), &core(), &gameplay(), &weapon(), &visual(), &audio()}) stream->setSeed(seed);
}

}  // namespace framework
