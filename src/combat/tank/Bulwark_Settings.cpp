/*
 * Supplies the drive's tuning values, either from the settings asset or, when that cannot be
 * loaded, from the initialisers in the class. The describe method ties members to field names.
 */
#include "combat/tank/Bulwark_Settings.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/Assets.h"

namespace combat {

TL_SETTINGS(Bulwark_Settings);

std::shared_ptr<Bulwark_Settings> Bulwark_Settings::Instance() {
    if (engine::Assets* assets = engine::Assets::current())
        if (auto loaded = assets->load<Bulwark_Settings>(Path)) return loaded;
    // Built once and shared by all callers that get no asset, so a change made through one pointer
    // shows for the others. The load is still tried first on each call.
    static const auto defaults = std::make_shared<Bulwark_Settings>();
    return defaults;
}

void Bulwark_Settings::describe(engine::Fields& fields) {
    fields.add("overrideFixedTimeStep", overrideFixedTimeStep);
    fields.add("fixedTimeStep", fixedTimeStep);
    fields.add("maxAngularVelocity", maxAngularVelocity);
    fields.add("controllerType", controllerType);
    fields.add("gasInput", gasInput);
    fields.add("steerInput", steerInput);
    fields.add("mainGunXInput", mainGunXInput);
    fields.add("mainGunYInput", mainGunYInput);
    fields.add("runEngineAtAwake", runEngineAtAwake);
    fields.add("autoReset", autoReset);
    fields.add("BattleCameraSensitivityNormal", BattleCameraSensitivityNormal);
    fields.add("BattleCameraSensitivityZoom", BattleCameraSensitivityZoom);
}

}  // namespace combat
