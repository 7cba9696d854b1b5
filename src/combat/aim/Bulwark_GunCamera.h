#pragma once

#include "engine/core/Component.h"

namespace combat {

/// Marks where the gun sight sits on a tank; the battle camera mounts itself here in its first-person mode.
class Bulwark_GunCamera final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(Bulwark_GunCamera)
};

}  // namespace combat
