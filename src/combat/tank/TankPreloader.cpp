#include "combat/tank/TankPreloader.h"

#include "combat/tank/Bulwark_GroundMaterials.h"
#include "combat/tank/Bulwark_Settings.h"
#include "combat/tank/ModelView.h"
#include "combat/weapons/BaseWeaponController.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <typeindex>

namespace combat {

std::string TankPreloader::WeaponTemplatePath(const std::string& weaponPrefab) {
    return "Weapons/" + weaponPrefab + "/" + weaponPrefab;
}

void TankPreloader::preload(const std::string& templatePath, const std::vector<std::string>& weapons) {
    preloadShared();
    warm(templatePath);
    for (const std::string& weapon : weapons)
        if (!weapon.empty()) warm(WeaponTemplatePath(weapon));
}

void TankPreloader::warm(const std::string& path) {
    if (!_warmed.insert(path).second) return;
    // A file that does not build fails the same way when the battle makes it, which reports it there.
    try {
        const auto made = _assets.load<engine::Template>(path);
        if (!made) return;
        std::vector<engine::Assets::Request> named;
        std::unique_ptr<engine::GameObject> built;
        {
            const engine::Assets::RequestLog log(_assets);
            built = made->build(_world);
            named = log.requests();
        }
        follow(*built);
        for (const engine::Assets::Request& request : named)
            if (request.type == std::type_index(typeid(engine::Template))) warm(request.path);
    } catch (const std::exception& error) {
        engine::Log::warn("preload: {} did not build ({})", path, error.what());
    }
}

void TankPreloader::preloadShared() {
    if (_sharedDone) return;
    _sharedDone = true;
    try {
        _assets.load<Bulwark_Settings>(Bulwark_Settings::Path);
        if (const auto grounds = _assets.load<Bulwark_GroundMaterials>(Bulwark_GroundMaterials::Path))
            for (const GroundMaterialFrictions& ground : grounds->frictions)
                if (ground.groundParticles) warm(_assets.pathOf(ground.groundParticles.get()));
    } catch (const std::exception& error) {
        engine::Log::warn("preload: the tanks' settings did not load ({})", error.what());
    }
}

void TankPreloader::follow(const engine::GameObject& built) {
    // A model is read when its view wakes and a weapon when its controller starts: neither happens to a copy
    // that never joins the world.
    for (const ModelView* view : built.getComponentsInChildren<ModelView>(true)) ModelView::Preload(view->model);
    for (const BaseWeaponController* controller : built.getComponentsInChildren<BaseWeaponController>(true))
        for (const WeaponSlot& slot : controller->WeaponSlots())
            if (!slot.weaponPrefab.empty()) warm(WeaponTemplatePath(slot.weaponPrefab));
    // A weapon makes its shells by name as it fires.
    for (const BaseWeaponMotor* motor : built.getComponentsInChildren<BaseWeaponMotor>(true))
        if (!motor->GetBulletName().empty()) warm(BaseWeaponMotor::GetFullBulletName(motor->GetBulletName()));
}

}  // namespace combat
