#pragma once

#include "server/ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

/// A treadline-driver with no window playing `script` in the data folder `folder/name`, its standard output read line by
/// line and its log written to `folder/name.log`, for as long as the object lives.
class DriverProcess {
public:
    /// `arguments` come before the script on the command line.
    DriverProcess(const std::filesystem::path& folder, const std::string& name, std::vector<std::string> arguments,
                  const std::string& script) {
        std::filesystem::create_directories(folder / name);
        const std::filesystem::path scriptFile = folder / (name + ".play");
        std::ofstream(scriptFile) << script;
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("no pipe");
        _pid = fork();
        if (_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            if (FILE* log = fopen((folder / (name + ".log")).c_str(), "w")) dup2(fileno(log), STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::string binary = std::string(TREADLINE_BINARY_DIR) + "/bin/treadline-driver";
            std::vector<std::string> words = {binary, "--data", (folder / name).string()};
            words.insert(words.end(), arguments.begin(), arguments.end());
            words.push_back(scriptFile.string());
            ExecProgram(std::move(words));
        }
        close(out[1]);
        _output = fdopen(out[0], "r");
    }
    /// A driver still playing is asked to stop and, as it plays its script to the end whatever its window is told, ended
    /// after a few seconds.
    ~DriverProcess() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (waitpid(_pid, nullptr, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > limit) {
                    kill(_pid, SIGKILL);
                    waitpid(_pid, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (_output) fclose(_output);
    }
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    /// The arguments of a player past the tutorial, at a rank that plays online, joining the server at `server`.
    static std::vector<std::string> OnlinePlayer(const std::string& name, const std::string& server) {
        return {"--server", server,
                "--player", "completeTutorialStages=4",
                "--player", "playerRank=3",
                "--player", "playerRaiting=100",
                "--player", "playerName=" + name};
    }

    /// The next line of its output; none once it has ended.
    std::optional<std::string> line() {
        char text[512];
        if (!_output || !fgets(text, sizeof text, _output)) return std::nullopt;
        return std::string(text);
    }

    /// Waits for the driver to end after its last line; its exit code, or -1 when a signal ended it.
    int wait() {
        if (_pid <= 0) return -1;
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    FILE* _output = nullptr;
};

}  // namespace testing_support
