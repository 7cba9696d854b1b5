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
};

/// Assets as files under the game's asset folder: "Settings/GameSettings" is "<root>/Settings/GameSettings.json".
/// Every path goes through the engine's asset folder, so that none leads out of it; a refused one reads as missing.
class FolderAssetSource final : public IAssetSource {
public:
    explicit FolderAssetSource(std::filesystem::path root) : _folder(std::move(root)) {}
    std::optional<std::string> ReadText(const std::string& resourcePath) const override;
    std::vector<std::string> ListFolder(const std::string& folder) const override;
    bool Exists(const std::string& resourcePath) const override;

private:
    engine::AssetFolder _folder;
};

}  // namespace data
