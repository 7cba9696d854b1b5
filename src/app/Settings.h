#pragma once

#include "data/settings/GameSettings.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Component.h"
#include "framework/audio/AudioSettings.h"
#include "framework/core/App.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/startup/TipsSettings.h"
#include "framework/ui/UISystemSettings.h"
#include "services/offers/OffersSettings.h"
#include "services/store/IAPProductsSettings.h"
#include "services/tutorial/TutorialSettings.h"

#include <memory>
#include <vector>

namespace app {

/// The persistent holder of the active settings objects, one of each settings type, each injectable by its class.
/// It sits on the boot scene's object "Settings", or the application adds one to itself.
class Settings final : public engine::Component, public framework::ISettingsHolder {
public:
    TL_OWN_FRAME_STEPS(Settings)

    void describe(engine::Fields& fields) override;

    void finalizeSettings() override;
    const std::vector<framework::ISettings*>& ActiveSettings() const override { return _active; }
    engine::GameObject* instantiateLoader() override;

    std::shared_ptr<framework::ApplicationSettings> AppSettings;
    /// The game's tuning; the one at its resource path when the list names none, which the game's data shares.
    std::shared_ptr<data::GameSettings> GameSettings;
    std::shared_ptr<framework::UISystemSettingsAsset> UISystemSettings;
    std::shared_ptr<framework::TipsSettings> TipsSettings;
    std::shared_ptr<data::RandomNamesSettings> RandomNamesSettings;
    std::shared_ptr<services::IAPProductsSettings> IAPProductsSettings;
    std::shared_ptr<services::TutorialSettings> TutorialSettings;
    std::shared_ptr<services::OffersSettings> OffersSettings;
    std::shared_ptr<framework::AudioSettings> AudioSettings;

protected:
    void awake() override;

private:
    /// The first listed asset of exactly class T, else `fallback`, else a default one.
    template <class T>
    std::shared_ptr<T> choose(std::shared_ptr<T> fallback = nullptr) const;

    std::vector<std::shared_ptr<engine::SettingsAsset>> _allSettings;
    std::vector<framework::ISettings*> _active;
};

}  // namespace app
