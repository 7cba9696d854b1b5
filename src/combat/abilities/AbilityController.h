#pragma once

#include "combat/abilities/BaseActiveAbility.h"

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "engine/core/Ref.h"
#include "framework/core/DIRelayBehaviour.h"
#include "framework/core/Injection.h"
#include "services/tutorial/ITutorialService.h"
#include "services/tutorial/TutorialSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace combat {

/// A tank's abilities, one child object each, made from the tank's upgrade record on every client's copy; the
/// index in the list is the button number. In the tutorial's first battle every tank has the tutorial's one
/// ability, and while the tutorial runs every ability reloads in the tutorial's time.
class AbilityController final : public framework::DIRelayBehaviour {
public:
    TL_OWN_FRAME_STEPS(AbilityController)

    /// The settings of an ability kind are read from "Abilities/<code>".
    static constexpr const char* SettingsFolder = "Abilities/";

    /// The ability component of a kind, added to `object`.
    static BaseActiveAbility& AddAbility(engine::GameObject& object, AbilityTypes type);

    /// The settings of the ability with that code, as the class of its kind; none when there is no such file.
    static std::shared_ptr<ActiveAbilitySettings> LoadSettings(engine::Assets& assets, const std::string& code);

    const std::vector<engine::Ref<BaseActiveAbility>>& ActiveAbilities() const { return _activeAbilities; }
    /// The ability at a button number, or none.
    BaseActiveAbility* Ability(std::size_t index) const;
    /// Replaces the tank's abilities with one per settings asset, in order.
    void CreateAbilities(const std::vector<std::shared_ptr<ActiveAbilitySettings>>& settings);

protected:
    void onAppInitialized() override;

private:
    /// The settings of the tank's abilities, with the database's duration and reload written over them.
    std::vector<std::shared_ptr<ActiveAbilitySettings>> SettingsOfTank() const;
    /// The settings file that `asset` links, with the database's numbers; none when it is missing or of another kind.
    static std::shared_ptr<ActiveAbilitySettings> SettingsOf(engine::Assets& assets, const data::AbilityAsset& asset);
    void ClearAbilities();

    std::vector<engine::Ref<BaseActiveAbility>> _activeAbilities;
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<services::ITutorialService> _tutorialService{this};
    framework::Inject<services::TutorialSettings> _tutorialSettings{this};
};

}  // namespace combat
