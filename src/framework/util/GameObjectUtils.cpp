/*
 * Copies, walks, wraps and unwraps objects in the scene tree. The operations that reparent an
 * object set its local position explicitly afterwards, so its final place does not depend on what
 * reparenting does to it.
 */
#include "framework/util/GameObjectUtils.h"

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace framework {

engine::GameObject& GameObjectUtils::CreateGameObject(const engine::Template& prefab, engine::GameObject* parent) {
    // Without a parent there must be a current world, since the pointer is dereferenced unchecked.
    engine::World& world = parent ? parent->world() : *engine::World::current();
    engine::GameObject& copy = prefab.instantiate(world);
    if (!parent) return copy;
    // Read before reparenting, while the copy still has the position it was instantiated with.
    const engine::vec3 position = copy.transform().position();
    copy.setParent(parent);
    copy.transform().setLocalPosition(position);
    return copy;
}

// The children are read after `action` has run on their parent, so children it adds are visited
// too, and `action` must leave the object alive.
void GameObjectUtils::DoWithAllChilds(engine::GameObject& root, const std::function<void(engine::GameObject&)>& action) {
    action(root);
    for (engine::GameObject* child : root.children()) DoWithAllChilds(*child, action);
}

engine::GameObject& GameObjectUtils::IncapsulateGameObject(engine::GameObject& object, engine::vec3 offset,
                                                           engine::vec3 containerOffset) {
    engine::GameObject* parent = object.parent();
    engine::GameObject& container =
        parent ? parent->createChild(object.name() + "_container") : object.world().createObject(object.name() + "_container");
    const engine::vec3 at = object.transform().localPosition();
    // The two offsets cancel: an object at x = 3 with offset 1 gets a container at 4 and a local x
    // of -1, which is still 3.
    container.transform().setLocalPosition(at + offset);
    object.setParent(&container);
    object.transform().setLocalPosition(-offset);
    // Applied after the object is inside, so this shift carries the object along with its
    // container.
    container.transform().setLocalPosition(container.transform().localPosition() + containerOffset);
    return container;
}

engine::GameObject* GameObjectUtils::DecapsulateGameObject(engine::GameObject& container) {
    if (container.childCount() == 0) return nullptr;
    engine::GameObject& child = container.child(0);
    // Moved out first, so the child is no longer under the container when that is destroyed. Its
    // own local position is then replaced by the container's, so an earlier wrapping offset is not
    // undone.
    child.setParent(container.parent());
    child.transform().setLocalPosition(container.transform().localPosition());
    container.destroy();
    return &child;
}

// An empty reference gives null quietly; an exception thrown while reaching the object is logged
// and also gives null.
engine::GameObject* GameObjectUtils::SafeGetGameObject(const engine::Ref<engine::Component>& component) {
    try {
        return component ? &component->gameObject() : nullptr;
    } catch (const std::exception& error) {
        engine::Log::error("GameObject is null: {}", error.what());
        return nullptr;
    }
}

}  // namespace framework
