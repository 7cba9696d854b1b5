#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The sky and the air of a scene: the sky's gradient, the cool light that comes from it, and fog that melts
/// into the horizon. The first enabled one holds; without one the defaults below hold.
class Environment final : public Component {
public:
    TL_OWN_FRAME_STEPS(Environment)

    struct Settings {
        Color skyZenith{0.33f, 0.55f, 0.85f, 1};
        Color skyHorizon{0.78f, 0.86f, 0.93f, 1};
        Color ground{0.42f, 0.45f, 0.43f, 1};  ///< Below the horizon, where no ground is drawn.
        Color ambientSky{0.44f, 0.52f, 0.66f, 1};
        Color ambientGround{0.3f, 0.28f, 0.25f, 1};
        float fogStart = 60;  ///< Scene units from the camera where fog begins.
        float fogEnd = 420;   ///< Where it hides everything.
        void describe(Fields& fields);
    };

    void describe(Fields& fields) override { settings.describe(fields); }
    Settings settings;

    /// The settings of the first enabled environment, or the defaults.
    static Settings current();

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
