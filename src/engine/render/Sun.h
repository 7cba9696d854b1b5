#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The sun: light from far away along its object's +z. One sun lights the scene and casts its shadows.
class Sun final : public Component {
public:
    TL_OWN_FRAME_STEPS(Sun)

    void describe(Fields& fields) override;

    Color color{1.0f, 0.93f, 0.8f, 1};  ///< Warm.
    float intensity = 1.15f;
    bool shadows = true;
    float shadowStrength = 0.75f;  ///< 1 is black where no sunlight falls; less keeps some sun there.

    /// The first enabled sun, or null.
    static Sun* main();

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
