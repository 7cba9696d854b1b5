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
    void describe(engine::Fields& fields) override;

    void finalizeSettings() override;
    const std::vector<framework::ISettings*>& ActiveSettings() const override { return _active; }
    engine::GameObject* instantiateLoader() override;

    std::shared_ptr<framework::ApplicationSettings> AppSettings;
    std::shared_ptr<framework::TipsSettings> TipsSettings;
    std::shared_ptr<framework::AudioSettings> AudioSettings;
    std::shared_ptr<framework::UISystemSettingsAsset> UISystemSettings;
    std::shared_ptr<services::OffersSettings> OffersSettings;
    std::shared_ptr<services::IAPProductsSettings> IAPProductsSettings;
    std::shared_ptr<services::TutorialSettings> TutorialSettings;
    /// The game's tuning, the asset at its resource path; the application offers it for injection by its class.
    std::shared_ptr<data::GameSettings> GameSettings;

protected:
    void awake() override;

private:
    template <class T>
    std::shared_ptr<T> choose() const;

    std::vector<std::shared_ptr<engine::SettingsAsset>> _allSettings;
    std::vector<framework::ISettings*> _active;
};

}  // namespace app
