#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The one folder that the game loads from. A resource path ("Settings/GameSettings") names a file inside it, with or
/// without its extension; a path that would leave the folder (through "..", from the root or along a symlink) is refused.
class AssetFolder final {
public:
    explicit AssetFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return _root; }

    /// The file that `resourcePath` names: as written when its extension is one of `extensions`, otherwise the first
    /// of `resourcePath + extension` that exists. Empty when there is none. Throws AssetError for a path that leaves
    /// the folder.
    std::filesystem::path find(std::string_view resourcePath, const std::vector<std::string>& extensions) const;

    /// The files directly inside the folder `resourcePath` with one of `extensions`, sorted by name.
    std::vector<std::filesystem::path> list(std::string_view resourcePath, const std::vector<std::string>& extensions) const;

    /// The resource path of a file inside the folder, with its extension ("Kit/Tile.yaml"), for messages.
    std::string describe(const std::filesystem::path& file) const;

private:
    /// The folder-relative path after checking its form; throws AssetError when it leaves the folder.
    std::filesystem::path checked(std::string_view resourcePath) const;
    /// True when `file`, with every symlink followed, still lies inside the folder.
    bool inside(const std::filesystem::path& file) const;

    std::filesystem::path _root;
};

}  // namespace engine
