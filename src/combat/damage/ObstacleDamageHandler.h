#pragma once

#include "combat/damage/BaseDamageHandler.h"

namespace combat {

/// A destructible scene obstacle: its hit points, death effects, wreck pieces and delay all come from its template.
class ObstacleDamageHandler final : public BaseDamageHandler {
public:
    TL_OWN_FRAME_STEPS(ObstacleDamageHandler)
};

}  // namespace combat
