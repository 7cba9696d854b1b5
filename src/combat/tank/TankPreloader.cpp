/*
 * Feeds one TemplateWarmer with the templates a tank needs. preload() loads the shared settings
 * once, then queues the tank and any replacement weapons. Follow(), given to the warmer at
 * construction, looks through a built copy for models, weapon slots and shells, and hands the
 * templates it finds back to the same warmer.
 */
#include "combat/tank/TankPreloader.h"

#include "combat/tank/Bulwark_GroundMaterials.h"
#include "combat/tank/Bulwark_Settings.h"
#include "combat/tank/ModelView.h"
#include "combat/weapons/BaseWeaponController.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace combat {

TankPreloader::TankPreloader(engine::World& world, engine::Assets& assets) : _warmer(world, assets, &TankPreloader::Follow) {}

std::string TankPreloader::WeaponTemplatePath(const std::string& weaponPrefab) {
    // Folder and template share the name: "Cannon" gives "Weapons/Cannon/Cannon".
    return "Weapons/" + weaponPrefab + "/" + weaponPrefab;
}

void TankPreloader::preload(const std::string& templatePath, const std::vector<std::string>& weapons) {
    preloadShared();
    _warmer.warm(templatePath);
    for (const std::string& weapon : weapons)
        if (!weapon.empty()) _warmer.warm(WeaponTemplatePath(weapon));
}

void TankPreloader::preloadShared() {
    if (_sharedDone) return;
    // Set before loading, so a failed load is not tried again for the next tank.
    _sharedDone = true;
    engine::Assets& assets = _warmer.assets();
    // A failure here costs only the reading ahead: it is logged, and preload() still goes on to
    // the tank and its weapons.
    try {
        assets.load<Bulwark_Settings>(Bulwark_Settings::Path);
        if (const auto grounds = assets.load<Bulwark_GroundMaterials>(Bulwark_GroundMaterials::Path))
            for (const GroundMaterialFrictions& ground : grounds->frictions)
                if (ground.groundParticles) _warmer.warm(assets.pathOf(ground.groundParticles.get()));
    } catch (const std::exception& error) {
        engine::Log::warn("preload: the tanks' settings did not load ({})", error.what());
    }
}

void TankPreloader::Follow(const engine::GameObject& built, engine::TemplateWarmer& warmer) {
    for (const ModelView* view : built.getComponentsInChildren<ModelView>(true)) ModelView::Preload(view->model);
    for (const BaseWeaponController* controller : built.getComponentsInChildren<BaseWeaponController>(true))
        for (const WeaponSlot& slot : controller->WeaponSlots())
            if (!slot.weaponPrefab.empty()) warmer.warm(WeaponTemplatePath(slot.weaponPrefab));
    // Motors hold a short bullet name, which has to become a full template name before it can be
    // warmed.
    for (const BaseWeaponMotor* motor : built.getComponentsInChildren<BaseWeaponMotor>(true))
        if (!motor->GetBulletName().empty()) warmer.warm(BaseWeaponMotor::GetFullBulletName(motor->GetBulletName()));
}

}  // namespace combat
