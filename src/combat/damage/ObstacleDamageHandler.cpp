/*
 * Registers the obstacle component; its behaviour is all inherited.
 */
#include "combat/damage/ObstacleDamageHandler.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(ObstacleDamageHandler);

}  // namespace combat
