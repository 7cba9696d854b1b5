#pragma once

#include <cstdint>

namespace engine {

/// How many times, in the whole process, a transform whose moves count (Transform::countMoves) has moved or an object
/// has changed its parent. A cache of the world poses of such transforms that reads the same count as at its last
/// refresh has nothing to refresh.
std::uint64_t MoveCount();

/// Counts one move; the transforms and the tree call it.
void CountMove();

}  // namespace engine
