#include "engine/core/AssetFault.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string& First() {
    static std::string first;
    return first;
}
int gPeerNamed = 0;
}  // namespace

void AssetFault::report(const std::string& what) {
    // The peer's name is logged by whoever asked for it.
    if (gPeerNamed > 0) return;
    Log::error("A file of the game is missing or damaged: {}", what);
    if (First().empty()) First() = what.empty() ? "an unnamed file" : what;
}

const std::string& AssetFault::first() { return First(); }

void AssetFault::clear() { First().clear(); }

AssetFault::PeerNamed::PeerNamed() { ++gPeerNamed; }
AssetFault::PeerNamed::~PeerNamed() { --gPeerNamed; }

}  // namespace engine
