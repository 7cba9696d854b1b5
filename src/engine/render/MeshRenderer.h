#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Draws a mesh at its object, one material for each submesh (the last repeats when there are fewer).
class MeshRenderer final : public Component {
public:
    TL_OWN_FRAME_STEPS(MeshRenderer)

    void describe(Fields& fields) override;

    MeshPtr mesh;
    std::vector<MaterialPtr> sharedMaterials;
    bool castShadows = true;
    /// Never moves: static batching may merge it with its neighbours.
    bool isStatic = false;
    /// Background scenery, which the lowest quality draws only near the camera (RenderSystem::sceneryDistance()).
    bool scenery = false;

    /// The first material, made this renderer's own on first use so that changing it changes no other renderer.
    Material& material();
    /// Every material, each made this renderer's own.
    std::vector<MaterialPtr>& materials();

    /// The mesh's box in world space.
    Bounds worldBounds() const;

    /// Every enabled renderer, in order of enabling.
    static const std::vector<MeshRenderer*>& all();

    // Set by the renderer's own machinery.
    bool hiddenByBatch = false;  ///< A static batch draws it.
    bool hiddenByLod = false;    ///< Its level of detail is not the one shown.
    bool staticBatch = false;    ///< Made by static batching: it never moves, nor does it change.

    /// A square of the ground in a static batch: its box in the batch's space and its range of the indices. The
    /// squares lie one after another in the mesh, row by row, so that those seen side by side can be drawn at once.
    struct Part {
        Bounds box;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    /// A static batch's squares, each drawn only when it is seen; empty for every other renderer.
    std::vector<Part> parts;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool _ownMaterials = false;
    mutable Bounds _worldBounds;
    mutable std::uint64_t _boundsVersion = ~std::uint64_t{0};
    mutable const Mesh* _boundsMesh = nullptr;
};

}  // namespace engine
