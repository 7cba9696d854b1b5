#pragma once

#include "Driver.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace driver {

/// A treadline-server of the driver's own, in a child process, for the game to join: the script stops it and starts
/// it again (`server stop`, `server start`) to show what a player sees when the server goes away.
class ServerChild final {
public:
    /// Starts the server that lies beside the driver, on a free loopback port, with its data in `data`.
    explicit ServerChild(std::filesystem::path data);
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    /// What the game is given to join: the back-end's address, whose host and port the relay shares.
    const std::string& address() const { return _address; }
    bool running() const { return _pid > 0; }

    /// Kills the server at once, as a fault would: no goodbye to anyone.
    void stop();
    /// Starts it again on the same port and data.
    void start();
    /// Kills it the moment the game logs a line holding `text`: in the middle of a frame, between two requests.
    void stopAt(std::string text);

private:
    void startOnce();

    std::filesystem::path _data;
    std::uint16_t _port = 0;
    std::string _address;
    pid_t _pid = -1;
    std::string _stopAt;
    int _listener = 0;
};

/// `server stop|start|stop-at TEXT`, and `relay room`, which waits for the game to be in an online room.
void AddServerCommand(Driver& driver, ServerChild& server);

}  // namespace driver
