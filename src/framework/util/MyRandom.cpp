#include "framework/util/MyRandom.h"

#include <chrono>
#include <stdexcept>

namespace framework {
namespace {
std::function<std::uint32_t()>& SeedSource() {
    static std::function<std::uint32_t()> source;
    return source;
}
}  // namespace

MyRandom::MyRandom() { setSeed(URandom::randomSeed()); }

int MyRandom::Range(int min, int max) {
    if (min > max) throw std::invalid_argument("Range: min is greater than max");
    if (min == max) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(_random() % span));
}

std::uint32_t URandom::randomSeed() {
    if (SeedSource()) return SeedSource()();
    // Ticks of 100 ns, as the local clock counts them.
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count() / 100;
    return static_cast<std::uint32_t>(ticks & 0xFFFF);
}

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

void URandom::Init(std::uint32_t seed) {
    for (MyRandom* stream : {&global(), &core(), &gameplay(), &weapon(), &visual(), &audio()}) stream->setSeed(seed);
}

}  // namespace framework
