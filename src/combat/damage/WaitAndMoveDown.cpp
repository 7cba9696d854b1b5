/*
 * Counts a delay down by frame time, then lowers the object at a constant speed on every further
 * update.
 */
#include "combat/damage/WaitAndMoveDown.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace combat {

TL_COMPONENT(WaitAndMoveDown);

void WaitAndMoveDown::describe(engine::Fields& fields) {
    fields.add("wait", wait);
    fields.add("speed", speed);
}

void WaitAndMoveDown::update() {
    const float dt = world().time().deltaTime();
    wait -= dt;
    // The frame that ends the wait already moves by its full dt.
    if (wait > 0) return;
    transform().setPosition(transform().position() - engine::vec3(0, speed * dt, 0));
}

}  // namespace combat
