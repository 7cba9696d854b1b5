#include "Figure.h"

#include "engine/core/LargePages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string_view>

namespace figures {

std::vector<Figure>& Registry() {
    static std::vector<Figure> figures;
    return figures;
}

bool Register(Figure figure) {
    Registry().push_back(std::move(figure));
    return true;
}

const std::vector<Figure>& All() { return Registry(); }

}  // namespace figures

/// treadline-bench [NAME...]: runs the named figures (all without names) and prints "name value unit" lines.
int main(int argc, char** argv) {
    // Measured as the game runs: on huge pages.
    engine::LargePages::RestartOnThem(argv);
    std::vector<std::string_view> wanted(argv + 1, argv + argc);
    if (!wanted.empty() && (wanted[0] == "--list" || wanted[0] == "-l")) {
        for (const auto& figure : figures::All()) fmt::print("{:24} {}\n", figure.name, figure.description);
        return 0;
    }
    int unknown = 0;
    for (auto name : wanted) {
        const auto& all = figures::All();
        if (std::none_of(all.begin(), all.end(), [&](const auto& f) { return f.name == name; })) {
            fmt::print(stderr, "no figure named {}\n", name);
            ++unknown;
        }
    }
    if (unknown) return 2;
    // A figure that cannot be measured says why and the others still run; the exit then tells that one failed.
    int failed = 0;
    for (const auto& figure : figures::All()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), figure.name) == wanted.end()) continue;
        try {
            for (const auto& reading : figure.measure()) {
                fmt::print("{} {:.6g} {}\n", reading.name, reading.value, reading.unit);
                std::fflush(stdout);
            }
        } catch (const std::exception& e) {
            fmt::print(stderr, "{} failed: {}\n", figure.name, e.what());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
