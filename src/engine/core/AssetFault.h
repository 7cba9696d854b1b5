#pragma once

#include <string>

namespace engine {

/// The first of the game's own files found missing or damaged in this run: one that cannot be read as what it
/// should be, or one that the content names and that is not there. Nothing past such a fault can be trusted to
/// work, so the game stops on it and names the file. Where a name comes from another peer, a missing file is that
/// peer's fault and is not reported here.
class AssetFault final {
public:
    /// Keeps `what` unless a fault came first, and logs it as an error.
    static void report(const std::string& what);
    /// The first fault, or empty.
    static const std::string& first();
    /// Forgets the fault, for a game started afresh in the same process.
    static void clear();

    /// While one lives, what is loaded was named by another peer: its faults are not kept.
    class PeerNamed final {
    public:
        PeerNamed();
        ~PeerNamed();
        PeerNamed(const PeerNamed&) = delete;
        PeerNamed& operator=(const PeerNamed&) = delete;
    };
};

}  // namespace engine
