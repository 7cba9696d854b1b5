/*
 * Registers the marker component, which adds no behaviour of its own.
 */
#include "combat/aim/Bulwark_GunCamera.h"

#include "engine/core/TypeRegistry.h"

namespace combat {
TL_COMPONENT(Bulwark_GunCamera);
}
