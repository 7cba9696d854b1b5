/*
 * Loads the table of grip and dust values per kind of ground and looks entries up by material
 * name. Instance hands out the loaded asset or a shared empty table, so a caller gets an object
 * either way. The describe methods bind each member to its field name, and For then searches the
 * filled list.
 */
#include "combat/tank/Bulwark_GroundMaterials.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"

namespace combat {

TL_SETTINGS(Bulwark_GroundMaterials);

void GroundMaterialFrictions::describe(engine::Fields& fields) {
    fields.add("groundMaterial", groundMaterial);
    fields.add("forwardStiffness", forwardStiffness);
    fields.add("sidewaysStiffness", sidewaysStiffness);
    fields.add("minimumDamp", minimumDamp);
    fields.add("maximumDamp", maximumDamp);
    fields.add("groundParticles", groundParticles);
}

std::shared_ptr<Bulwark_GroundMaterials> Bulwark_GroundMaterials::Instance() {
    if (engine::Assets* assets = engine::Assets::current())
        if (auto loaded = assets->load<Bulwark_GroundMaterials>(Path)) return loaded;
    // Only this empty fallback is kept; the load above is tried again on each call.
    static const auto none = std::make_shared<Bulwark_GroundMaterials>();
    return none;
}

void Bulwark_GroundMaterials::describe(engine::Fields& fields) {
    fields.add("frictions", frictions);
    fields.add("useTerrainSplatMapForGroundFrictions", useTerrainSplatMapForGroundFrictions);
    fields.add("wheelsParticlesEnableRadius", wheelsParticlesEnableRadius);
}

// The first entry with the name wins, and an empty name matches nothing. The pointer points into
// frictions, so changing that vector can leave it dangling.
const GroundMaterialFrictions* Bulwark_GroundMaterials::For(const std::string& material) const {
    for (const GroundMaterialFrictions& entry : frictions)
        if (!material.empty() && entry.groundMaterial == material) return &entry;
    return nullptr;
}

}  // namespace combat
