#pragma once

namespace framework {

/// Whether the game's relay client is connected; the multiplayer service answers it.
class IRelayConnection {
public:
    virtual ~IRelayConnection() = default;
    /// Set by the preloader, which then fades the master volume in itself; the audio manager reads it. The
    /// multiplayer service owns it as `TandemMultiplayerService::loadFromPreloader`.
    static inline bool loadFromPreloader = false;
    virtual bool isRelayConnected() const = 0;
};

}  // namespace framework
