#pragma once

#include "engine/assets/AssetFolder.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Assets;
class SettingsAsset;

/// Reads one file as a T. It throws AssetError naming the file and line for a file that is not a T.
template <class T>
using AssetLoader = std::function<std::shared_ptr<T>(const std::filesystem::path& file, Assets& assets)>;

/// Everything the game loads by resource path, cached: one shared instance per path and kind. Each kind has a loader,
/// registered once with the file extensions it reads (the render code registers its models and pictures, this folder
/// templates, scenes, settings and sounds). A path that names no file gives null; a bad file throws AssetError.
class Assets final {
public:
    explicit Assets(std::filesystem::path root);
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;
    ~Assets();

    /// Makes `loader` the way to read a T from files with one of `extensions` (".yaml"), for every cache.
    template <class T>
    static void registerLoader(std::vector<std::string> extensions, AssetLoader<T> loader) {
        loaders()[std::type_index(typeid(T))] =
            ErasedLoader{std::move(extensions),
                         [loader = std::move(loader)](const std::filesystem::path& file,
                                                      Assets& assets) -> std::shared_ptr<void> { return loader(file, assets); }};
    }

    /// The T at `path`, loaded on first use; null when no such file exists. Settings types load through the
    /// settings loader and must match the type that the file names.
    template <class T>
    std::shared_ptr<T> load(std::string_view path) {
        if constexpr (std::is_base_of_v<SettingsAsset, T> && !std::is_same_v<SettingsAsset, T>) {
            return std::dynamic_pointer_cast<T>(loadSettings(path, typeid(T)));
        } else {
            return std::static_pointer_cast<T>(loadErased(path, typeid(T)));
        }
    }

    /// Every T directly in the folder `path`, sorted by file name.
    template <class T>
    std::vector<std::shared_ptr<T>> loadAll(std::string_view path) {
        std::vector<std::shared_ptr<T>> all;
        for (const std::string& item : listPaths(path, typeid(T))) all.push_back(load<T>(item));
        return all;
    }

    /// The resource path under which `asset` was loaded, or empty.
    std::string pathOf(const void* asset) const;

    /// Drops every cached asset that nobody else holds.
    void unloadUnused();

    /// Sets a field of a settings asset from outside ("Settings/AppSettings.Production", "false"), now if it is
    /// loaded and whenever it loads again. A nested field is written with dots: "Settings/GameSettings.Capture.winScore".
    void setOverride(std::string_view assetDotField, std::string value);
    /// The same for a whole option "ASSET.FIELD=VALUE".
    void setOverride(std::string_view option);

    const AssetFolder& folder() const { return _folder; }

    /// How many files this cache has read so far: a stage that should read none can be checked by it.
    std::size_t filesRead() const { return _filesRead; }

    /// One asset asked of the cache by its path and kind.
    struct Request {
        std::string path;
        std::type_index type;
    };
    /// While one lives, notes what is asked of `assets` from outside any load, found in the cache or read: what
    /// building something needed, so that a loading screen can load the same ahead. What a file uses while it
    /// loads is that file's own business and is not noted.
    class RequestLog final {
    public:
        explicit RequestLog(Assets& assets);
        ~RequestLog();
        RequestLog(const RequestLog&) = delete;
        RequestLog& operator=(const RequestLog&) = delete;

        const std::vector<Request>& requests() const { return _requests; }

    private:
        friend class Assets;
        Assets& _assets;
        RequestLog* _outer;
        std::vector<Request> _requests;
    };

    /// The cache of the running game, for field loaders that have no other way to it. Tests may make several.
    static Assets* current();
    static void setCurrent(Assets* assets);

private:
    struct ErasedLoader {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, Assets&)> load;
    };
    /// Hashes a path given as a view without making a string of it.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    struct Override {
        std::string file;  ///< The settings file, as the cache knows it.
        std::string field;
        std::string value;
        std::string option;  ///< As given, for errors.
    };
    static std::map<std::type_index, ErasedLoader>& loaders();

    std::shared_ptr<void> loadErased(std::string_view path, const std::type_info& type);
    std::shared_ptr<SettingsAsset> loadSettings(std::string_view path, const std::type_info& wanted);
    /// The settings at `path` from the cache or the files, overrides applied; null when no file has them.
    std::shared_ptr<SettingsAsset> findSettings(std::string_view path);
    std::vector<std::string> listPaths(std::string_view path, const std::type_info& type) const;
    const ErasedLoader& loaderFor(const std::type_info& type) const;
    static void applyOverride(const Override& o, SettingsAsset& settings);
    void applyOverrides(const std::string& file, SettingsAsset& settings) const;

    AssetFolder _folder;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> _cache;
    std::map<std::pair<std::string, std::type_index>, std::pair<std::string, std::type_index>>
        _known;  ///< Asked-for path to key.
    std::map<const void*, std::string> _paths;
    /// Settings by the path asked for, which some read every frame. Weak, so that unloading still frees them.
    std::unordered_map<std::string, std::weak_ptr<SettingsAsset>, PathHash, std::equal_to<>> _settingsByPath;
    std::set<std::pair<std::string, std::type_index>> _loading;  ///< Guards against a file that uses itself.
    std::vector<Override> _overrides;
    RequestLog* _requestLog = nullptr;
    std::size_t _filesRead = 0;
};

}  // namespace engine
