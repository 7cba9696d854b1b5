#pragma once

#include "engine/assets/AssetFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace data {

/// Reads the game's assets by resource path ("Settings/GameSettings", no extension).
class IAssetSource {
public:
    virtual ~IAssetSource() = default;
    /// The text of a settings asset, or nothing when it is missing.
    virtual std::optional<std::string> ReadText(const std::string& resourcePath) const = 0;
    /// The resource paths of every asset directly in a folder, sorted by name: load positions depend on it.
    virtual std::vector<std::string> ListFolder(const std::string& folder) const = 0;
    /// Whether any resource (picture, model, template, text) lives at the path.
    virtual bool Exists(const std::string& resourcePath) const = 0;
    /// The folder the assets are files of; empty when they are not files.
    virtual std::filesystem::path Root() const { return {}; }
};

/// Assets as files under the game's asset folder: "Settings/DB/Missions/01_PlayThree" is
/// "<root>/Settings/DB/Missions/01_PlayThree.json". Every path goes through the engine's asset folder, so that none leads out of
/// it; a refused one reads as missing.
class FolderAssetSource final : public IAssetSource {
public:
    explicit FolderAssetSource(std::filesystem::path root) : _folder(std::move(root)) {}
    std::optional<std::string> ReadText(const std::string& resourcePath) const override;
    std::vector<std::string> ListFolder(const std::string& folder) const override;
    bool Exists(const std::string& resourcePath) const override;
    std::filesystem::path Root() const override { return _folder.root(); }

private:
    engine::AssetFolder _folder;
};

}  // namespace data
