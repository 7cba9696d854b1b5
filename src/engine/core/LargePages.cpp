#include "engine/core/LargePages.h"

#include <cstddef>
#include <cstdlib>
#include <string_view>

#if defined(__GLIBC__)
#include <unistd.h>
#endif

namespace engine {

namespace {
constexpr std::string_view kHugeHeap = "glibc.malloc.hugetlb";
}  // namespace

std::optional<std::string> LargePages::TunablesWith(const char* current) {
    const std::string_view now = current ? current : "";
    if (now.find(kHugeHeap) != std::string_view::npos) return std::nullopt;
    std::string with(now);
    if (!with.empty()) with += ':';
    with += kHugeHeap;
    with += "=1";
    return with;
}

void LargePages::RestartOnThem(char** argv) {
    // Only glibc's own allocator reads the tunable; a sanitizer's replaces it.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    const char* current = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> with = TunablesWith(current);
    if (!with || !argv || !argv[0]) return;
    // The program's own file by its name, not by /proc/self/exe, whose name the process would take on.
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self - 1) return;
    self[length] = '\0';
    const std::string before = current ? current : "";
    if (setenv("GLIBC_TUNABLES", with->c_str(), 1) != 0) return;
    execv(self, argv);
    // Not started again: go on as before, and leave the programs that this one starts as they were.
    if (current)
        setenv("GLIBC_TUNABLES", before.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
#else
    (void)argv;
#endif
}

}  // namespace engine
