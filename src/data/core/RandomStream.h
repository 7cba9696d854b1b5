#pragma once

#include "framework/util/MyRandom.h"

#include <cstdint>

namespace data {

/// The streams of the game that its rules draw on: battle chests on `gameplay`, every other draw on `core`, random
/// names on `global`. They are the application's own unless a test points them elsewhere.
struct RandomStreams {
    framework::MyRandom* core = &framework::URandom::core();
    framework::MyRandom* gameplay = &framework::URandom::gameplay();
    framework::MyRandom* global = &framework::URandom::global();

    /// One seed for all three, as framework::URandom::Init gives every stream.
    void SeedAll(std::uint32_t seed) {
        for (framework::MyRandom* stream : {core, gameplay, global}) stream->setSeed(seed);
    }
};

}  // namespace data
