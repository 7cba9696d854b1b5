#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

/// A soft dark patch on the ground under its object, drawn at the lowest quality where there are no shadow maps.
class BlobShadow final : public Component {
public:
    TL_OWN_FRAME_STEPS(BlobShadow)

    void describe(Fields& fields) override;

    vec2 size{4.6f, 7.2f};  ///< Across and along the object, scene units.
    float strength = 0.6f;
    float height = 0.05f;  ///< Above the object's origin, so that it does not flicker into the ground.

    static const std::vector<BlobShadow*>& all();

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
