#pragma once

#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace combat_tests {

/// The second peer of an online test, in a child process of its own: it runs `guest` and reports one line through
/// a pipe, which the test reads while it serves its own peer.
class GuestProcess {
public:
    explicit GuestProcess(const std::function<std::string()>& guest) {
        int report[2];
        if (pipe(report) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            close(report[0]);
            const std::string line = guest() + "\n";
            (void)!write(report[1], line.data(), line.size());
            _exit(0);
        }
        close(report[1]);
        _fd = report[0];
    }
    GuestProcess(const GuestProcess&) = delete;
    GuestProcess& operator=(const GuestProcess&) = delete;
    /// A test that stopped before the report (a failed assertion) takes the guest down with it.
    ~GuestProcess() {
        if (_pid > 0) kill(_pid, SIGKILL);
        end();
    }

    /// Whether the guest has begun its report (or gone), waiting at most 5 ms.
    bool reporting() const {
        if (_fd < 0) return true;
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(_fd, &ready);
        timeval wait{0, 5000};
        return select(_fd + 1, &ready, nullptr, nullptr, &wait) > 0;
    }

    /// Runs `step` until the guest's whole line has arrived, it has gone, or `seconds` have passed; then waits for
    /// it to end and returns what it reported.
    std::string report(int seconds, const std::function<void()>& step) {
        std::string line;
        char buffer[512];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (_fd >= 0 && std::chrono::steady_clock::now() < deadline && !line.ends_with('\n')) {
            step();
            if (!reporting()) continue;
            const ssize_t n = read(_fd, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        end();
        return line;
    }

    /// Reads the guest's report to its end, however long it takes, and waits for the guest to end.
    std::string report() {
        std::string line;
        char buffer[512];
        ssize_t n = 0;
        while (_fd >= 0 && (n = read(_fd, buffer, sizeof buffer)) > 0) line.append(buffer, static_cast<std::size_t>(n));
        end();
        return line;
    }

private:
    void end() {
        if (_fd >= 0) close(_fd);
        _fd = -1;
        if (_pid > 0) waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

    pid_t _pid = -1;
    int _fd = -1;
};

}  // namespace combat_tests
