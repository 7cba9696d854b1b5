#pragma once

#include <cstdint>

namespace engine {

namespace detail {
// Every thread moves objects of its own world only; a count that is off for another thread's world only costs a
// refresh. Casts read it before each sync and every counted transform bumps it, so it is read in place: the engine's
// libraries are linked at start and never opened later, which lets the count sit at a fixed offset in each thread's
// own block rather than be looked up through the loader at every read.
extern constinit thread_local std::uint64_t gMoves [[gnu::tls_model("initial-exec")]];
}  // namespace detail

/// How many times, in the whole process, a transform whose moves count (Transform::countMoves) has moved or an object
/// has changed its parent. A cache of the world poses of such transforms that reads the same count as at its last
/// refresh has nothing to refresh.
inline std::uint64_t MoveCount() { return detail::gMoves; }

/// Counts one move; the transforms and the tree call it.
inline void CountMove() { ++detail::gMoves; }

}  // namespace engine
