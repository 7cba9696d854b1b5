/*
 * Passes a component's changes of state on to its world and scheduler. Enabling, routines and
 * destruction are requests made here; the world runs the matching steps.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return _gameObject->name(); }

std::string Component::typeName() const {
    std::string registered = ComponentTypes::NameOf(typeid(*this));
    return registered.empty() ? DemangledName(typeid(*this)) : registered;
}

void Component::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before awake, or while the object is inactive, only the flag changes.
    if (!_awoken || !_gameObject->activeInHierarchy() || _destroyed) return;
    if (enabled)
        world().activated(*this);
    else
        world().deactivated(*this);
}

bool Component::isActiveAndEnabled() const { return _enableCalled; }

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
    // Only the object's activity counts: a disabled component on an active object can still start
    // routines. The refused case returns an empty handle.
    if (!_gameObject->activeInHierarchy()) {
        Log::warn("Routine {} not started: {} on '{}' is inactive", name, typeName(), _gameObject->name());
        return {};
    }
    return world().scheduler().start(std::move(routine), life(), std::move(name));
}

void Component::stopAllRoutines() { world().scheduler().stopAllOf(life().get()); }

namespace {
// Both parameters are taken by value, so they live in the coroutine's frame across the wait.
Routine InvokeAfter(double delay, std::function<void()> action) {
    co_await seconds(delay);
    action();
}
}  // namespace

RoutineHandle Component::invoke(double seconds, std::function<void()> action) {
    return startRoutine(InvokeAfter(seconds, std::move(action)), "invoke");
}

void Component::destroy() {
    // Repeated calls queue the component just once.
    if (destroyRequested()) return;
    markDestroyRequested();
    world().queueDestroy(*this);
}

}  // namespace engine
