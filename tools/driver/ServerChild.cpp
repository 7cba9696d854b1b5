/*
 * Runs a treadline-server as a child process and gives scripts the commands to take it away and
 * bring it back. The constructor returns only once the server has named its address, so address()
 * is filled before the game is given it. The way there leads from start through startOnce to a
 * fork, and the server's log file is the only channel back. `_pid` is above 0 just while there is
 * a child still to be reaped, and `_port` keeps the learned number for later starts.
 */
#include "ServerChild.h"

#include "engine/core/Log.h"
#include "framework/core/App.h"
#include "match/TandemMultiplayerService.h"
#include "platform/relay/RelayClient.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace driver {

namespace {

// Goes by the running executable's own link, so the server is found whatever folder the driver is
// started from.
std::filesystem::path ServerBinary() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw std::runtime_error("cannot find the driver's own folder: " + error.message());
    return self.parent_path() / "treadline-server";
}

}  // namespace

ServerChild::ServerChild(std::filesystem::path data) : _data(std::move(data)) {
    std::filesystem::create_directories(_data);
    start();
}

ServerChild::~ServerChild() {
    // The listener holds `this`, so it goes before the members that it uses.
    if (_listener) engine::Log::removeListener(_listener);
    stop();
}

void ServerChild::stopAt(std::string text) {
    _stopAt = std::move(text);
    // One listener serves every call: a later text replaces the one still waiting.
    if (_listener) return;
    _listener = engine::Log::addListener([this](engine::LogLevel, std::string_view message) {
        if (_stopAt.empty() || message.find(_stopAt) == std::string_view::npos) return;
        // Clearing the text makes this fire once; a server started again later is not killed by
        // the same message.
        _stopAt.clear();
        stop();
    });
}

void ServerChild::start() {
    // On port 0 the relay takes a free port and the back-end the same number, which another program may hold: then
    // another free port is tried.
    const bool anyPort = _port == 0;
    for (int attempt = 1;; ++attempt) {
        try {
            return startOnce();
        } catch (const std::runtime_error&) {
            // Only a first start may move to another port. A restart has to come back on the
            // number that the game already joined, so its failure goes straight to the caller.
            if (!anyPort || attempt == 5) throw;
            // The failed attempt may have read a port from the log before it gave up; 0 asks for a
            // fresh one.
            _port = 0;
        }
    }
}

void ServerChild::startOnce() {
    // Starting a server that already runs does nothing.
    if (_pid > 0) return;
    const std::filesystem::path binary = ServerBinary();
    // The server writes its log into its folder; its start is read from there.
    const std::filesystem::path logPath = _data / "server.log";
    std::error_code error;
    // The log is appended to across restarts. Reading from its old size keeps the address lines of
    // an earlier run from passing for this one's.
    const auto from = std::filesystem::exists(logPath, error) ? std::filesystem::file_size(logPath, error) : 0;
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start the server");
    if (pid == 0) {
        // The server goes with the driver, however the driver ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int log = open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        const std::string port = std::to_string(_port);
        const std::string data = _data.string();
        execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1", "--port", port.c_str(), "--data", data.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied
        // from the driver, and the parent notices the end through waitpid.
        _exit(127);
    }
    _pid = pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream log(logPath);
        log.seekg(static_cast<std::streamoff>(from));
        text.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
        if (const auto at = text.find("relay listening on 127.0.0.1:"); at != std::string::npos)
            _port = static_cast<std::uint16_t>(std::stoi(text.substr(at + 29)));
        // The address counts only once its line is complete, since the file can be read while the
        // server is still writing; 19 is the length of the text searched for.
        if (const auto at = text.find("players connect to ");
            at != std::string::npos && text.find('\n', at) != std::string::npos) {
            _address = text.substr(at + 19, text.find('\n', at) - at - 19);
            return;
        }
        // A server that ends early is noticed here instead of at the deadline. This waitpid has
        // reaped it, so `_pid` is cleared and the stop() below sends no signal to a number that
        // may by then belong to another process.
        if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
            _pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop();
    throw std::runtime_error("the server did not start: " + text);
}

void ServerChild::stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    // Waits for the end, so that no zombie is left and the process is gone before a following
    // start asks for the same port.
    waitpid(_pid, nullptr, 0);
    _pid = -1;
}

void AddServerCommand(Driver& driver, ServerChild& server) {
    // Waits until the game is in a room of the relay, online: the moment the search has found or made its room.
    driver.addCommand("relay", "relay room [S]", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        if (c.words[0] != "room") throw CommandFailed("relay room");
        auto* multiplayer = framework::App::get<match::TandemMultiplayerService>();
        if (!multiplayer) throw CommandFailed("the game has no multiplayer service");
        const platform::relay::RelayClient& relay = multiplayer->relay();
        // The condition is tested between frames, so the game keeps running while it connects.
        if (!d.waitFor([&relay] { return !relay.offlineMode() && relay.isConnected() && relay.room(); }, d.timeoutFrom(c, 1)))
            throw CommandFailed("the game is in no online room of the relay");
    });
    driver.addCommand("server", "server stop|start|stop-at TEXT", [&server](Driver& d, const Command& c) {
        if (c.words.size() > 1 && c.words[0] == "stop-at") return server.stopAt(c.restAfter(1));
        Driver::require(c, 1, 1);
        if (c.words[0] == "stop")
            server.stop();
        else if (c.words[0] == "start")
            server.start();
        else
            throw CommandFailed("server stop, server start or server stop-at TEXT");
        // Gives the game one frame to meet the change; an unannounced error logged in it fails
        // this command.
        d.step();
    });
}

}  // namespace driver
