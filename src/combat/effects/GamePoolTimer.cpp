/*
 * Counts down from the "OnPoolActivate" message and, once the time is used up, stops the object's
 * trails and looping particles before handing it back to the pool.
 */
#include "combat/effects/GamePoolTimer.h"

#include "combat/effects/GamePoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace combat {

TL_COMPONENT(GamePoolTimer);

void GamePoolTimer::onMessage(std::string_view message, const std::any& argument) {
    (void)argument;
    if (message == "OnPoolActivate") _timeToReturn = TimeToReturn;
}

void GamePoolTimer::update() {
    // Zero or less means idle, so each countdown returns the object once.
    if (!isTimerEnabled || _timeToReturn <= 0) return;
    _timeToReturn -= world().time().deltaTime();
    if (_timeToReturn > 0) return;
    GamePoolManager::StopTrailPath(gameObject());
    GamePoolManager::StopLoopParticles(gameObject());
    GamePoolManager::ReturnGameObjectToPool(&gameObject(), true);
}

}  // namespace combat
