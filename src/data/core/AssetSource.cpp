#include "data/core/AssetSource.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace data {
namespace fs = std::filesystem;

std::optional<std::string> FolderAssetSource::ReadText(const std::string& resourcePath) const {
    for (const char* extension : {".json", ".txt", ""}) {
        const fs::path file = _root / (resourcePath + extension);
        std::error_code error;
        if (!fs::is_regular_file(file, error)) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in.bad()) return text.str();
    }
    return std::nullopt;
}

std::vector<std::string> FolderAssetSource::ListFolder(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(_root / folder, error)) {
        if (!entry.is_regular_file()) continue;
        names.push_back(folder + "/" + entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool FolderAssetSource::Exists(const std::string& resourcePath) const {
    const fs::path path = _root / resourcePath;
    std::error_code error;
    if (fs::is_directory(path, error)) return true;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), error))
        if (entry.is_regular_file() && entry.path().stem() == path.filename()) return true;
    return false;
}

}  // namespace data
