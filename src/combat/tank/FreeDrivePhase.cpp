/*
 * Registers the FreeDrivePhase component, whose behaviour is inline in its header.
 */
#include "combat/tank/FreeDrivePhase.h"

#include "engine/core/TypeRegistry.h"

namespace combat {
TL_COMPONENT(FreeDrivePhase);
}
