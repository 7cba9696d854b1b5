#include "services/tutorial/TutorialDestinationPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace services {

TL_COMPONENT(TutorialDestinationPoint);

void TutorialDestinationPoint::describe(engine::Fields& fields) { fields.add("isTriggered", isTriggered); }

void TutorialDestinationPoint::onTriggerEnter(engine::Collider& other) {
    // The layer of the entering collider's own object, not of its body.
    if (isTriggered || other.gameObject().layer() != kPlayerTankLayer) return;
    isTriggered = true;
    gameObject().destroy();
}

}  // namespace services
