/*
 * Supplies the table of shell kinds from the settings assets, or a built-in one when that load
 * gives nothing.
 */
#include "combat/aim/Bulwark_Ammunation.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/Assets.h"

namespace combat {

TL_SETTINGS(Bulwark_Ammunation);

void AmmunationEntry::describe(engine::Fields& fields) { fields.add("velocity", velocity); }

std::shared_ptr<Bulwark_Ammunation> Bulwark_Ammunation::Instance() {
    if (engine::Assets* assets = engine::Assets::current())
        if (auto loaded = assets->load<Bulwark_Ammunation>(Path)) return loaded;
    // Built once and shared, yet each call asks the assets first, so a later load takes over.
    static const auto defaults = std::make_shared<Bulwark_Ammunation>();
    return defaults;
}

void Bulwark_Ammunation::describe(engine::Fields& fields) { fields.add("ammunations", ammunations); }

}  // namespace combat
