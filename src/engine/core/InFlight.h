#pragma once

#include <functional>

namespace engine {

/// Work that is under way outside the frame: network requests, file writes. The scripted driver, whose clock is
/// virtual, lets no game time pass while any of it is pending, so that one seed and one script always give one
/// outcome however long an answer takes. Clients register a source that says whether it is busy and that moves
/// its input and output along without delivering anything to the game (which happens in the next frame).
class InFlight final {
public:
    struct Source {
        std::function<bool()> busy;
        std::function<void()> pump;
    };

    /// Returns a handle for remove().
    static int add(Source source);
    static void remove(int handle);

    static bool busy();
    /// Pumps every source until none is busy or `realSeconds` have passed; false on the time-out.
    static bool settle(double realSeconds);
};

}  // namespace engine
