#include "engine/assets/AssetFolder.h"

#include "engine/core/Errors.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

AssetFolder::AssetFolder(fs::path root) {
    std::error_code error;
    _root = fs::weakly_canonical(fs::absolute(root), error);
    if (error) _root = fs::absolute(root).lexically_normal();
}

fs::path AssetFolder::checked(std::string_view resourcePath) const {
    const std::string text(resourcePath);
    auto refuse = [&](const char* why) -> fs::path { throw AssetError("resource path '" + text + "' is refused: " + why); };
    if (text.empty()) return refuse("it is empty");
    if (text.find('\\') != std::string::npos || text.find('\0') != std::string::npos) return refuse("it holds a backslash");
    const fs::path path(text);
    if (path.is_absolute() || path.has_root_name() || text.front() == '/') return refuse("it is absolute");
    fs::path clean;
    for (const fs::path& part : path) {
        if (part == "..") return refuse("it climbs out with '..'");
        if (part.empty() || part == ".") continue;
        clean /= part;
    }
    return clean;
}

bool AssetFolder::inside(const fs::path& file) const {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(file, error);
    if (error) return false;
    auto [rootEnd, fileAt] = std::mismatch(_root.begin(), _root.end(), real.begin(), real.end());
    return rootEnd == _root.end();
}

fs::path AssetFolder::find(std::string_view resourcePath, const std::vector<std::string>& extensions) const {
    const fs::path relative = checked(resourcePath);
    std::vector<fs::path> candidates;
    const std::string given = relative.extension().string();
    if (std::find(extensions.begin(), extensions.end(), given) != extensions.end()) candidates.push_back(_root / relative);
    for (const std::string& extension : extensions) candidates.push_back(_root / (relative.string() + extension));
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (!fs::is_regular_file(candidate, error)) continue;
        if (!inside(candidate))
            throw AssetError("resource path '" + std::string(resourcePath) + "' is refused: it leads out of the asset folder");
        return candidate;
    }
    return {};
}

std::vector<fs::path> AssetFolder::list(std::string_view resourcePath, const std::vector<std::string>& extensions) const {
    const fs::path folder = resourcePath.empty() ? _root : _root / checked(resourcePath);
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error) || !inside(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string extension = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
        if (!inside(entry.path())) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

std::string AssetFolder::describe(const fs::path& file) const {
    const fs::path relative = file.lexically_relative(_root);
    return relative.empty() || *relative.begin() == ".." ? file.string() : relative.generic_string();
}

}  // namespace engine
