#pragma once

#include "engine/assets/SettingsAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace combat {

/// The grip a tank's wheels have on one kind of ground, and the dust they raise there.
struct GroundMaterialFrictions {
    void describe(engine::Fields& fields);

    /// The physic material of the ground's colliders, by name.
    std::string groundMaterial;
    float forwardStiffness = 1;
    float sidewaysStiffness = 1;
    /// Rolling drag at full gas and at none: the wheels' damping rate runs between them with the gas.
    float minimumDamp = 1;
    float maximumDamp = 1;
    std::shared_ptr<engine::Template> groundParticles;
};

/// The kinds of ground the tanks drive on. Entry 0 stands for any ground that no entry names, and its dust is the
/// tanks' wheel dust.
class Bulwark_GroundMaterials final : public engine::SettingsAsset {
public:
    static constexpr const char* Path = "Bulwark Assets/Bulwark_GroundMaterials";
    /// The game's one instance, loaded on first use; no entries when the game has none.
    static std::shared_ptr<Bulwark_GroundMaterials> Instance();

    void describe(engine::Fields& fields) override;

    /// The entry for the ground of `material`, or none.
    const GroundMaterialFrictions* For(const std::string& material) const;

    std::vector<GroundMaterialFrictions> frictions;
    /// Terrains with painted layers are not part of this game's arenas; the option stays off.
    bool useTerrainSplatMapForGroundFrictions = false;
    /// Metres from the camera within which wheels raise dust.
    float wheelsParticlesEnableRadius = 30;
};

}  // namespace combat
