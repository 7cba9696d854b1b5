/*
 * Defines the per-thread move counter, starting at zero without run-time initialisation.
 */
#include "engine/core/MoveCount.h"

namespace engine::detail {

constinit thread_local std::uint64_t gMoves [[gnu::tls_model("initial-exec")]] = 0;

}  // namespace engine::detail
