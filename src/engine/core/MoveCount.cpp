#include "engine/core/MoveCount.h"

namespace engine {

namespace {
// Every thread moves objects of its own world only; a count that is off for another thread's world only costs a
// refresh.
thread_local std::uint64_t gMoves = 0;
}  // namespace

std::uint64_t MoveCount() { return gMoves; }

void CountMove() { ++gMoves; }

}  // namespace engine
