/*
 * Turns a tank's spawn data into its set of ability components. Once the app is ready, the
 * settings are gathered, either the tutorial's single ability or those of the upgrade record that
 * the spawn data names, and each is loaded, checked and given the database's numbers. Each one
 * then gets a child object with the component of its kind, which takes the settings and a place in
 * the list. Building a set first clears the old one, so button numbers start from zero again.
 */
#include "combat/abilities/AbilityController.h"

#include "combat/abilities/AreaBulletActiveAbility.h"
#include "combat/abilities/ArtilleryActiveAbility.h"
#include "combat/abilities/AutoAimBulletActiveAbility.h"
#include "combat/abilities/AutoTurretActiveAbility.h"
#include "combat/abilities/ForsageActiveAbility.h"
#include "combat/abilities/HideActiveAbility.h"
#include "combat/abilities/IncendiaryShotActiveAbility.h"
#include "combat/abilities/NapalmActiveAbility.h"
#include "combat/abilities/RepairActiveAbility.h"
#include "combat/abilities/ShieldActiveAbility.h"
#include "combat/abilities/SmokeBulletActiveAbility.h"
#include "combat/abilities/StationaryModeActiveAbility.h"
#include "combat/abilities/StunShotActiveAbility.h"
#include "combat/abilities/ThroughShotActiveAbility.h"
#include "combat/abilities/XrayActiveAbility.h"

#include "combat/tank/TutorialBattle.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/TankTables.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(AbilityController);

// A new kind needs a case here and a name in `EnumTable`, or its settings files cannot select it
// and its component is not made.
BaseActiveAbility& AbilityController::AddAbility(engine::GameObject& object, AbilityTypes type) {
    switch (type) {
        case AbilityTypes::ThroughShot: return object.addComponent<ThroughShotActiveAbility>();
        case AbilityTypes::Forsage: return object.addComponent<ForsageActiveAbility>();
        case AbilityTypes::Xray: return object.addComponent<XrayActiveAbility>();
        case AbilityTypes::SmokeBullet: return object.addComponent<SmokeBulletActiveAbility>();
        case AbilityTypes::Repair: return object.addComponent<RepairActiveAbility>();
        case AbilityTypes::AreaBullet: return object.addComponent<AreaBulletActiveAbility>();
        case AbilityTypes::AutoAimBullet: return object.addComponent<AutoAimBulletActiveAbility>();
        case AbilityTypes::Shield: return object.addComponent<ShieldActiveAbility>();
        case AbilityTypes::StationaryMode: return object.addComponent<StationaryModeActiveAbility>();
        case AbilityTypes::Artillery: return object.addComponent<ArtilleryActiveAbility>();
        case AbilityTypes::Hide: return object.addComponent<HideActiveAbility>();
        case AbilityTypes::StunShot: return object.addComponent<StunShotActiveAbility>();
        case AbilityTypes::IncendiaryShot: return object.addComponent<IncendiaryShotActiveAbility>();
        case AbilityTypes::Napalm: return object.addComponent<NapalmActiveAbility>();
        case AbilityTypes::AutoTurret: return object.addComponent<AutoTurretActiveAbility>();
    }
    // Reached only by a value that matches no case, such as a number cast to the enum; the caller
    // still gets a valid component to refer to.
    return object.addComponent<ThroughShotActiveAbility>();
}

// The cast gives null for an asset that is not an ability's settings, so callers have one test for
// both a missing and a foreign file.
std::shared_ptr<ActiveAbilitySettings> AbilityController::LoadSettings(engine::Assets& assets, const std::string& code) {
    // Each kind's file holds the settings class of that kind.
    return std::dynamic_pointer_cast<ActiveAbilitySettings>(assets.load<engine::SettingsAsset>(SettingsFolder + code));
}

void AbilityController::onAppInitialized() {
    // A tank placed by hand, with no spawn data, has no abilities.
    if (!instantiationData()) return;
    CreateAbilities(SettingsOfTank());
}

std::shared_ptr<ActiveAbilitySettings> AbilityController::SettingsOf(engine::Assets& assets, const data::AbilityAsset& asset) {
    auto settings = LoadSettings(assets, asset.code);
    // The kind in the file later picks the component in `AddAbility`, so a file whose kind differs
    // from the database's is refused here instead of giving the button another ability.
    if (!settings || static_cast<std::int32_t>(settings->abilityType) != asset.abilityType) {
        engine::Log::error("No ability settings {}{} of kind {}", SettingsFolder, asset.code, asset.abilityType);
        return nullptr;
    }
    // The database's numbers win over the file's, for every tank that shares the asset.
    settings->reloadTime = asset.reloadTime;
    settings->durationTime = asset.durationTime;
    // The code goes on to name the child object and the activation sound.
    settings->code = asset.code;
    return settings;
}

std::vector<std::shared_ptr<ActiveAbilitySettings>> AbilityController::SettingsOfTank() const {
    std::vector<std::shared_ptr<ActiveAbilitySettings>> found;
    engine::Assets* assets = engine::Assets::current();
    if (!assets) return found;
    // The first tutorial battle returns from this branch whatever it finds: a missing record gives
    // an empty list, not the abilities of the tank's upgrade.
    if (CurrentTutorialBattle(_tutorialService.getOrNull(), _data.getOrNull()) == TutorialBattle::First) {
        const data::DataContext* context = _data.getOrNull();
        const data::AbilityRecord* ability = context && context->game && context->game->abilityTable && _tutorialSettings
                                                 ? context->game->abilityTable->GetRecordById(_tutorialSettings->idAbility)
                                                 : nullptr;
        if (ability && ability->activeAbilitySettings)
            if (auto settings = SettingsOf(*assets, *ability->activeAbilitySettings)) found.push_back(std::move(settings));
        return found;
    }
    // The upgrade id is the first spawn value; an empty list or a value of another type ends with
    // no abilities.
    const protocol::ValueList* data = instantiationData();
    const std::int32_t* upgradeId = data && !data->empty() ? (*data)[0].get<std::int32_t>() : nullptr;
    const data::TankUpgradeRecord* record =
        upgradeId && _dbDataService ? _dbDataService->GetTankUpgradeRecordById(*upgradeId) : nullptr;
    if (!record) return found;
    // Links that are null or fail to load are skipped without leaving a gap. With three assets of
    // which the second fails, the third becomes button 1, not 2.
    for (const auto& asset : record->activeAbilitySettings)
        if (asset)
            if (auto settings = SettingsOf(*assets, *asset)) found.push_back(std::move(settings));
    return found;
}

void AbilityController::CreateAbilities(const std::vector<std::shared_ptr<ActiveAbilitySettings>>& settings) {
    ClearAbilities();
    for (const auto& each : settings) {
        if (!each) continue;
        // The holder must be under the tank before `InitSettings` runs, since that looks for the
        // tank's controller among the parents to apply its reload skill.
        engine::GameObject& holder = gameObject().createChild("Ability" + each->code);
        holder.transform().setLocalPosition(engine::vec3(0));
        BaseActiveAbility& ability = AddAbility(holder, each->abilityType);
        ability.InitSettings(each);
        // Comes after `InitSettings`, which writes `reloadTime` itself and would otherwise
        // overwrite the tutorial's value.
        if (_tutorialService && _tutorialService->IsTutorialRun() && _tutorialSettings)
            ability.reloadTime = _tutorialSettings->abilityReloadTime;
        // Taken before the ability is added, so the first one gets 0 and the number equals its
        // position in the list.
        ability.index = static_cast<int>(_activeAbilities.size());
        _activeAbilities.emplace_back(&ability);
    }
}

// Gives null both past the end and for an ability whose object is already gone.
BaseActiveAbility* AbilityController::Ability(std::size_t index) const {
    return index < _activeAbilities.size() ? _activeAbilities[index].getOrNull() : nullptr;
}

void AbilityController::ClearAbilities() {
    for (const auto& ability : _activeAbilities)
        if (ability) {
            engine::GameObject& holder = ability->gameObject();
            // Detached first, so that the tank no longer holds the old child when
            // `CreateAbilities` goes on to add new ones.
            holder.setParent(nullptr);
            holder.destroy();
        }
    _activeAbilities.clear();
}

}  // namespace combat
