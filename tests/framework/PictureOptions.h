#pragma once

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace framework::testing {

/// What the picture tests draw: by default the three window shapes that the interface is laid out for, the
/// languages that each test names and the build folder's interface/. The gallery asks for one size and one language
/// in a folder of its own through TREADLINE_PICTURE_SIZE (WxH), TREADLINE_PICTURE_LANGUAGE and TREADLINE_PICTURE_DIR.
inline std::filesystem::path PictureFolder() {
    if (const char* folder = std::getenv("TREADLINE_PICTURE_DIR"); folder && *folder) return folder;
    return std::filesystem::path(TREADLINE_BINARY_DIR) / "interface";
}

inline std::vector<glm::ivec2> PictureSizes() {
    int width = 0, height = 0;
    if (const char* size = std::getenv("TREADLINE_PICTURE_SIZE");
        size && std::sscanf(size, "%dx%d", &width, &height) == 2 && width >= 16 && height >= 16)
        return {{width, height}};
    return {{1280, 720}, {1024, 768}, {2340, 1080}};
}

/// The one size of the tests that draw in a single window.
inline glm::ivec2 PictureSize() {
    const auto sizes = PictureSizes();
    return sizes.size() == 1 ? sizes.front() : glm::ivec2{1280, 720};
}

inline std::string SizeName(glm::ivec2 size) { return fmt::format("{}x{}", size.x, size.y); }

/// The language that was asked for, or empty.
inline std::string ChosenPictureLanguage() {
    const char* language = std::getenv("TREADLINE_PICTURE_LANGUAGE");
    return language ? language : "";
}

inline std::vector<std::string> PictureLanguages(std::vector<std::string> languages) {
    if (std::string chosen = ChosenPictureLanguage(); !chosen.empty()) return {chosen};
    return languages;
}

inline std::vector<std::string> PictureLanguages() { return PictureLanguages({"English", "German", "Russian", "Thai"}); }

}  // namespace framework::testing
