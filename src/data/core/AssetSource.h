#pragma once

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

/// Assets as files under one folder: "Settings/GameSettings" is "<root>/Settings/GameSettings.json".
class FolderAssetSource final : public IAssetSource {
public:
    explicit FolderAssetSource(std::filesystem::path root) : _root(std::move(root)) {}
    std::optional<std::string> ReadText(const std::string& resourcePath) const override;
    std::vector<std::string> ListFolder(const std::string& folder) const override;
    bool Exists(const std::string& resourcePath) const override;

private:
    std::filesystem::path _root;
};

}  // namespace data
