#pragma once

#include <fcntl.h>
#include <fmt/format.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace figures {

/// A data folder of a child process's own under the temporary folder, empty at first and gone at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name)
        : _path(std::filesystem::temp_directory_path() / fmt::format("treadline-{}-{}", name, ::getpid())) {
        std::filesystem::remove_all(_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Where a figure's child process runs.
enum class Cores { Inherited, OneCore };

/// Runs `work` in a child process of its own, so that nothing of one run is warm for the next and the child's peak
/// memory is its own, with the game's log silenced; hands back what `work` returned. When the child does not come
/// back with a result, the exception says why: the message of what it threw, or the signal that ended it.
template <class Result>
Result InChild(const std::string& what, const std::function<Result()>& work, Cores cores = Cores::Inherited) {
    static_assert(std::is_trivially_copyable_v<Result>, "a child's result travels through a pipe as bytes");
    struct Answer {
        Result result;
        bool done = false;
        char failure[240] = {};
    };
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error(fmt::format("no pipe for {}", what));
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error(fmt::format("could not fork for {}", what));
    if (child == 0) {
        close(pipeEnds[0]);
        if (cores == Cores::OneCore) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            sched_setaffinity(0, sizeof(one), &one);
        }
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        Answer answer{};
        try {
            answer.result = work();
            answer.done = true;
        } catch (const std::exception& e) {
            std::strncpy(answer.failure, e.what(), sizeof(answer.failure) - 1);
        }
        const ssize_t written = write(pipeEnds[1], &answer, sizeof(answer));
        _exit(written == static_cast<ssize_t>(sizeof(answer)) ? 0 : 1);
    }
    close(pipeEnds[1]);
    Answer answer{};
    const ssize_t got = read(pipeEnds[0], &answer, sizeof(answer));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got == static_cast<ssize_t>(sizeof(answer)) && answer.done) return answer.result;
    std::string why = "it gave no answer";
    if (got == static_cast<ssize_t>(sizeof(answer)))
        why = answer.failure;
    else if (WIFSIGNALED(status))
        why = fmt::format("it was ended by signal {} ({})", WTERMSIG(status), strsignal(WTERMSIG(status)));
    throw std::runtime_error(fmt::format("{} did not run: {}", what, why));
}

}  // namespace figures
