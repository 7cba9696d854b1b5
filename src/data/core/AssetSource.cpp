/*
 * Serves assets from disk by resource path, leaving the path checks to the engine's AssetFolder. A
 * path it refuses arrives here as an AssetError, which each lookup turns into an ordinary
 * "missing" answer, so callers need no handler for it.
 */
#include "data/core/AssetSource.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace data {
namespace fs = std::filesystem;
namespace {
const std::vector<std::string> kTextExtensions{".json", ".txt"};
}  // namespace

std::optional<std::string> FolderAssetSource::ReadText(const std::string& resourcePath) const {
    try {
        const fs::path file = _folder.find(resourcePath, kTextExtensions);
        if (file.empty()) return std::nullopt;
        // Binary mode keeps line endings as they are in the file.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file gives an empty string, not nothing: inserting no characters sets the fail
        // state of `text`, while `in` does not go bad.
        if (in.bad()) return std::nullopt;
        return text.str();
    } catch (const engine::AssetError& error) {
        engine::Log::warn("{}", error.what());
        return std::nullopt;
    }
}

std::vector<std::string> FolderAssetSource::ListFolder(const std::string& folder) const {
    std::vector<std::string> names;
    try {
        for (const fs::path& file : _folder.list(folder, kTextExtensions)) names.push_back(folder + "/" + file.stem().string());
    } catch (const engine::AssetError& error) {
        engine::Log::warn("{}", error.what());
    }
    std::sort(names.begin(), names.end());
    // "A.json" and "A.txt" both give the name "A". unique drops only equal neighbours, so the sort
    // has to come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool FolderAssetSource::Exists(const std::string& resourcePath) const {
    try {
        (void)_folder.find(resourcePath, {});  // refuses a path of the wrong form
        // Any kind of file counts, whatever its extension; the folder checks that it lies inside.
        const fs::path path = _folder.root() / resourcePath;
        std::error_code error;
        if (fs::is_directory(path, error)) {
            const fs::path real = fs::weakly_canonical(path, error);
            const fs::path& root = _folder.root();
            // The folder counts only if every component of the root begins its real path, links
            // resolved. Comparing components rather than characters keeps "/assets2" from passing
            // for "/assets".
            return !error && std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first == root.end();
        }
        // With the error code, a parent folder that does not exist gives an empty walk instead of
        // an exception, and the answer is false.
        for (const auto& entry : fs::directory_iterator(path.parent_path(), error)) {
            if (!entry.is_regular_file() || entry.path().stem() != path.filename()) continue;
            const std::string extension = entry.path().extension().string();
            if (!_folder.find(resourcePath + extension, {extension}).empty()) return true;
        }
        return false;
    } catch (const engine::AssetError&) {
        return false;
    }
}

}  // namespace data
