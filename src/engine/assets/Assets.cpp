/*
 * Turns a resource path and a type into one shared object, through a process-wide table of loaders
 * whose results are held untyped. A request is looked up by its spelling in `_known`, then by its
 * real file in `_cache`, and only then read by the loader, which may call back into the same cache
 * for what the file uses. Settings take a longer way: they are all cached under the one type
 * SettingsAsset, checked against the type wanted, and changed by the stored overrides. A type's
 * loader has to be registered before anything of that type is asked for.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/SettingsAsset.h"
#include "engine/assets/YamlFile.h"
#include "engine/core/AssetFault.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

namespace engine {
namespace {
// Not owned. The first cache made takes the slot, and it is null again once that cache is
// destroyed.
Assets* gCurrent = nullptr;

/// Where a `--set` value is loaded: errors name the option rather than a file.
class OverrideContext final : public FileFieldContext {
public:
    explicit OverrideContext(const std::string& option) : FileFieldContext("--set " + option) {}
    // The line passed in is dropped for 0, since an option has no lines to point at.
    [[noreturn]] void fail(int, const std::string& message) const override { FileFieldContext::fail(0, message); }
};
}  // namespace

Assets::Assets(std::filesystem::path root) : _folder(std::move(root)) {
    // A second cache leaves the first one current; only setCurrent() switches while one is set.
    if (!gCurrent) gCurrent = this;
}

Assets::~Assets() {
    if (gCurrent == this) gCurrent = nullptr;
}

Assets* Assets::current() { return gCurrent; }
void Assets::setCurrent(Assets* assets) { gCurrent = assets; }

std::map<std::type_index, Assets::ErasedLoader>& Assets::loaders() {
    // Built on the first call, so that static initialisers in other source files can register
    // loaders whatever order they run in.
    static std::map<std::type_index, ErasedLoader> table;
    return table;
}

const Assets::ErasedLoader& Assets::loaderFor(const std::type_info& type) const {
    auto it = loaders().find(std::type_index(type));
    // A logic_error and not an AssetError: a missing registration is a mistake in the program, not
    // in a file.
    if (it == loaders().end()) throw std::logic_error("no asset loader is registered for " + DemangledName(type));
    return it->second;
}

// Logs form a stack through `_outer`. Only the newest one notes requests, and logs must be
// destroyed in the reverse order of their making, or the pointer put back would be the wrong one.
Assets::RequestLog::RequestLog(Assets& assets) : _assets(assets), _outer(assets._requestLog) { assets._requestLog = this; }
Assets::RequestLog::~RequestLog() { _assets._requestLog = _outer; }

std::shared_ptr<void> Assets::loadErased(std::string_view path, const std::type_info& type) {
    // `_loading` is empty only while no loader runs, which is what tells an outside request from
    // one made by a file being loaded.
    if (_requestLog && _loading.empty()) _requestLog->_requests.push_back({std::string(path), std::type_index(type)});
    // A path asked for before skips the file system: checking and finding a file costs more than most loads.
    if (auto known = _known.find({std::string(path), std::type_index(type)}); known != _known.end()) {
        if (auto it = _cache.find(known->second); it != _cache.end()) return it->second;
    }
    const ErasedLoader& loader = loaderFor(type);
    const std::filesystem::path file = _folder.find(path, loader.extensions);
    // A missing file is not remembered, so one that appears later is found by the next request.
    if (file.empty()) return nullptr;
    // The key is the file found, not the path asked for: "Kit/Tile" and "Kit/Tile.yaml" both
    // become "Kit/Tile.yaml" and share one instance. The type belongs to it because several types
    // can be read from the same extension.
    const auto key = std::pair{_folder.describe(file), std::type_index(type)};
    if (auto it = _cache.find(key); it != _cache.end()) {
        _known.insert_or_assign({std::string(path), std::type_index(type)}, key);
        return it->second;
    }
    // An asset enters the cache only after its loader returns. If A uses B and B uses A, the
    // second request for A therefore gets this far and finds its key still in the set.
    if (!_loading.insert(key).second) throw AssetError(key.first + ": uses itself");
    std::shared_ptr<void> asset;
    // Counted before the loader runs, so a read that fails counts too.
    ++_filesRead;
    try {
        asset = loader.load(file, *this);
    } catch (const std::exception& error) {
        // Both handlers must take the key out; left in, it would make the next try at this file
        // fail as one that uses itself.
        _loading.erase(key);
        // The file is there and cannot be read as what it should be.
        AssetFault::report(error.what());
        throw;
    } catch (...) {
        _loading.erase(key);
        throw;
    }
    _loading.erase(key);
    if (!asset) return nullptr;
    _cache[key] = asset;
    _known.insert_or_assign({std::string(path), std::type_index(type)}, key);
    // Keeps the spelling of the request that loaded the asset; a later request by another spelling
    // does not change what pathOf() returns.
    _paths[asset.get()] = std::string(path);
    return asset;
}

std::shared_ptr<SettingsAsset> Assets::loadSettings(std::string_view path, const std::type_info& wanted) {
    std::shared_ptr<SettingsAsset> settings;
    // lock() gives null once the settings have been freed, and the search then starts again.
    if (auto remembered = _settingsByPath.find(path); remembered != _settingsByPath.end()) settings = remembered->second.lock();
    if (!settings) settings = findSettings(path);
    if (!settings) return nullptr;
    const SettingsAsset& held = *settings;
    // The match is exact, so a class derived from the wanted one is refused as well. Asking for
    // plain SettingsAsset accepts whatever type the file names.
    if (wanted != typeid(SettingsAsset) && std::type_index(typeid(held)) != std::type_index(wanted))
        throw AssetError(std::string(path) + ": holds " + settings->typeName() + ", not " + DemangledName(wanted));
    return settings;
}

std::shared_ptr<SettingsAsset> Assets::findSettings(std::string_view path) {
    std::shared_ptr<SettingsAsset> settings;
    // Settings asked for before took their overrides when they were loaded; the file system is not asked again, as
    // some settings are read every frame.
    if (auto known = _known.find({std::string(path), std::type_index(typeid(SettingsAsset))}); known != _known.end())
        if (auto it = _cache.find(known->second); it != _cache.end())
            settings = std::static_pointer_cast<SettingsAsset>(it->second);
    if (!settings) {
        const std::filesystem::path file = _folder.find(path, loaderFor(typeid(SettingsAsset)).extensions);
        if (file.empty()) return nullptr;
        const std::string key = _folder.describe(file);
        // Has to be worked out before loadErased(), which fills the cache. It keeps a second
        // spelling of the same file from applying the overrides again.
        const bool fresh = !_cache.count({key, std::type_index(typeid(SettingsAsset))});
        settings = std::static_pointer_cast<SettingsAsset>(loadErased(path, typeid(SettingsAsset)));
        if (!settings) return nullptr;
        if (fresh) applyOverrides(key, *settings);
    }
    _settingsByPath.insert_or_assign(std::string(path), settings);
    return settings;
}

std::vector<std::string> Assets::listPaths(std::string_view path, const std::type_info& type) const {
    std::vector<std::string> paths;
    for (const auto& file : _folder.list(path, loaderFor(type).extensions)) paths.push_back(_folder.describe(file));
    return paths;
}

std::string Assets::pathOf(const void* asset) const {
    auto it = _paths.find(asset);
    return it == _paths.end() ? std::string() : it->second;
}

void Assets::unloadUnused() {
    // These entries lead to keys that may be about to go; later requests fill both maps again.
    _known.clear();
    _settingsByPath.clear();
    // Dropping one asset may free others that it held, so go round until nothing more goes.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = _cache.begin(); it != _cache.end();) {
            // A count of one means that only the cache holds it. Say A is used by B and comes
            // first in the map: the first pass keeps A and drops B, the second drops A, the third
            // finds nothing and ends the loop.
            if (it->second.use_count() == 1) {
                // The address must be forgotten along with the asset, as a later object may be
                // given the same one.
                _paths.erase(it->second.get());
                it = _cache.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

namespace {
/// {"a.b", v} becomes {a: {b: v}}.
FieldValue NestedValue(std::string_view field, std::string value) {
    FieldValue map = FieldValue::Map();
    const auto dot = field.find('.');
    if (dot == std::string_view::npos)
        map.set(std::string(field), FieldValue::Text(std::move(value)));
    else
        map.set(std::string(field.substr(0, dot)), NestedValue(field.substr(dot + 1), std::move(value)));
    return map;
}
}  // namespace

void Assets::applyOverride(const Override& o, SettingsAsset& settings) {
    OverrideContext context(o.option);
    LoadFields(settings, NestedValue(o.field, o.value), context, settings.typeName());
}

void Assets::applyOverrides(const std::string& file, SettingsAsset& settings) const {
    // Applied in the order they were set, so the last one for a field wins.
    for (const Override& o : _overrides)
        if (o.file == file) applyOverride(o, settings);
}

void Assets::setOverride(std::string_view assetDotField, std::string value) {
    const std::string text(assetDotField);
    const auto slash = text.rfind('/');
    // The search starts at the last slash, so a dot in a folder name does no harm. In
    // "Settings/AppSettings.Production" the slash is at 8 and the dot at 20, which gives the asset
    // "Settings/AppSettings" and the field "Production". The asset must be written without its
    // extension, since the first dot ends its name.
    const auto dot = text.find('.', slash == std::string::npos ? 0 : slash);
    if (dot == std::string::npos || dot + 1 == text.size())
        throw AssetError("--set " + text + ": expected ASSET.FIELD=VALUE, as in Settings/AppSettings.Production=false");
    const std::string assetPath = text.substr(0, dot);
    // Loading it now checks the override at once, while the option can still be named.
    std::shared_ptr<SettingsAsset> settings = loadSettings(assetPath, typeid(SettingsAsset));
    if (!settings) throw AssetError("--set " + text + ": no settings asset '" + assetPath + "'");
    const std::filesystem::path file = _folder.find(assetPath, loaderFor(typeid(SettingsAsset)).extensions);
    Override o{_folder.describe(file), text.substr(dot + 1), value, text + "=" + value};
    // Applied before it is stored: an override that throws is not kept for later loads.
    applyOverride(o, *settings);
    _overrides.push_back(std::move(o));
}

void Assets::setOverride(std::string_view option) {
    // Only the first '=' divides, so the value may contain more of them.
    const auto equals = option.find('=');
    if (equals == std::string_view::npos)
        throw AssetError("--set " + std::string(option) +
                         ": expected ASSET.FIELD=VALUE, as in Settings/AppSettings.Production=false");
    setOverride(option.substr(0, equals), std::string(option.substr(equals + 1)));
}

}  // namespace engine
