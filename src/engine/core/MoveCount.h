#pragma once

#include <cstdint>

namespace engine {

/// How many times, in the whole process, a transform has moved or an object has changed its parent. A cache of world
/// poses that reads the same count as at its last refresh has nothing to refresh.
std::uint64_t MoveCount();

/// Counts one move; the transforms and the tree call it.
void CountMove();

}  // namespace engine
