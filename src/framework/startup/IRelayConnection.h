#pragma once

namespace framework {

/// Whether the game's relay client is connected; the multiplayer service answers it.
class IRelayConnection {
public:
    virtual ~IRelayConnection() = default;
    virtual bool isRelayConnected() const = 0;
};

}  // namespace framework
