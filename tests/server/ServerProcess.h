#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "protocol/Ticket.h"

namespace testing_support {

/// In a forked child: becomes the program `words[0]` with the rest as its arguments, or ends with 127.
[[noreturn]] inline void ExecProgram(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

/// A real treadline-server on loopback, with a data folder of its own, for as long as the object lives.
class ServerProcess {
public:
    /// `arguments` follow the listening address, port and data folder on the command line.
    explicit ServerProcess(std::filesystem::path data = {}, std::uint16_t port = 0, std::vector<std::string> arguments = {})
        : _arguments(std::move(arguments)) {
        if (data.empty()) {
            char pattern[] = "/tmp/treadline-relay-XXXXXX";
            if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
            data = pattern;
            _ownsData = true;
        }
        _data = data;
        start(port);
    }
    ~ServerProcess() {
        stop();
        if (_ownsData && !std::getenv("TREADLINE_KEEP_SERVER_DATA")) std::filesystem::remove_all(_data);
    }

    /// Starts the server and returns once both the relay and the back-end listen. With port 0 the relay takes a free
    /// UDP port and the back-end needs the same number in TCP; when another program holds that one the server cannot
    /// run, and a fresh start draws another.
    void start(std::uint16_t port) {
        for (int attempt = 1; !launch(port); ++attempt)
            if (port != 0 || attempt >= 20) throw std::runtime_error("the server did not start: " + _log);
    }

    /// Sends `signal` and waits for the process to end; returns its exit status.
    int stop(int signal = SIGTERM) {
        if (_pid <= 0) return -1;
        kill(_pid, signal);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        if (_reader.joinable()) _reader.join();
        if (_output) fclose(_output);
        _output = nullptr;
        return status;
    }

    std::uint16_t port() const { return _port; }
    /// The address that the server prints for players.
    const std::string& address() const { return _address; }
    const std::filesystem::path& data() const { return _data; }

    protocol::TicketKey key() const {
        std::ifstream in(_data / "ticket.key", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string ticket(const std::string& account, std::int64_t lifetime = 3600) const {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
        return protocol::MakeTicket(key(), {account, now.count() + lifetime});
    }

private:
    /// One start; false when the server ended before both of its parts listened.
    bool launch(std::uint16_t port) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("no pipe");
        _pid = fork();
        if (_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string binary = std::string(TREADLINE_BINARY_DIR) + "/bin/treadline-server";
            std::vector<std::string> words = {binary, "--listen", "127.0.0.1", "--port", std::to_string(port), "--data", _data};
            words.insert(words.end(), _arguments.begin(), _arguments.end());
            ExecProgram(std::move(words));
        }
        close(out[1]);
        _output = fdopen(out[0], "r");
        char line[512];
        while (fgets(line, sizeof line, _output)) {
            _log += line;
            const std::string text = line;
            if (const auto at = text.find("relay listening on 127.0.0.1:"); at != std::string::npos)
                _port = static_cast<std::uint16_t>(std::stoi(text.substr(at + 29)));
            // The address comes once both the relay and the back-end serve.
            constexpr std::string_view kAddress = "players connect to ";
            if (const auto at = text.find(kAddress); at != std::string::npos && _port != 0) {
                _address = text.substr(at + kAddress.size());
                while (!_address.empty() && (_address.back() == '\n' || _address.back() == '\r')) _address.pop_back();
                // Keep draining the log so that the server never blocks on a full pipe.
                _reader = std::thread([file = _output, logPath = _data / "server.log"] {
                    std::ofstream log(logPath, std::ios::app);
                    char rest[512];
                    while (fgets(rest, sizeof rest, file)) log << rest << std::flush;
                });
                return true;
            }
        }
        fclose(_output);
        _output = nullptr;
        waitpid(_pid, nullptr, 0);
        _pid = -1;
        return false;
    }

    std::filesystem::path _data;
    std::vector<std::string> _arguments;
    std::string _address;
    bool _ownsData = false;
    pid_t _pid = -1;
    FILE* _output = nullptr;
    std::thread _reader;
    std::string _log;
    std::uint16_t _port = 0;
};

}  // namespace testing_support
