/*
 * Picks one settings object per type from the listed assets, or makes a default one, and publishes
 * them as members and through `_active`. `finalizeSettings` has to run before `instantiateLoader`,
 * which takes the loader's path from `GameSettings` and returns null while that is unset.
 */
#include "app/Settings.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <stdexcept>

namespace app {

TL_COMPONENT(Settings);

void Settings::describe(engine::Fields& fields) { fields.add("_allSettings", _allSettings); }

void Settings::awake() { world().dontDestroyOnLoad(gameObject()); }

template <class T>
std::shared_ptr<T> Settings::choose() const {
    // The first asset of exactly this class; one of a derived class does not count.
    for (const auto& asset : _allSettings) {
        if (!asset) continue;
        const engine::SettingsAsset& object = *asset;
        // `typeid` on the reference yields the asset's real class, so the static cast that follows
        // is exact.
        if (typeid(object) == typeid(T)) return std::static_pointer_cast<T>(asset);
    }
    return std::make_shared<T>();
}

void Settings::finalizeSettings() {
    AppSettings = choose<framework::ApplicationSettings>();
    TipsSettings = choose<framework::TipsSettings>();
    AudioSettings = choose<framework::AudioSettings>();
    UISystemSettings = choose<framework::UISystemSettingsAsset>();
    OffersSettings = choose<services::OffersSettings>();
    IAPProductsSettings = choose<services::IAPProductsSettings>();
    TutorialSettings = choose<services::TutorialSettings>();
    GameSettings =
        engine::Assets::current() ? data::GameSettings::Load(*engine::Assets::current()) : std::make_shared<data::GameSettings>();
    // These are borrowed pointers: the members own the objects, so replacing a member leaves a
    // stale entry until the list is rebuilt. `GameSettings` is not among them.
    _active = {AppSettings.get(),   TipsSettings.get(),         AudioSettings.get(),   &UISystemSettings->Data,
               OffersSettings.get(), IAPProductsSettings.get(), TutorialSettings.get()};
}

engine::GameObject* Settings::instantiateLoader() {
    if (!GameSettings || GameSettings->Loader.empty()) return nullptr;
    engine::Assets* assets = engine::Assets::current();
    if (!assets) return nullptr;
    const auto loader = assets->load<engine::Template>(GameSettings->Loader);
    // An empty path or no asset store just means no loader, but a path that is set and loads
    // nothing is an error.
    if (!loader) throw std::runtime_error("no loader template at " + GameSettings->Loader);
    return &loader->instantiate(world());
}

}  // namespace app
