/*
 * Lets a component ask for routes: calculatePath finds the world's mesh through Navigation and
 * queries it from the object's position.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/Navigation.h"

namespace engine {

TL_COMPONENT(NavMeshAgent);

void NavMeshAgent::describe(Fields& fields) {
    fields.add("radius", _radius);
    fields.add("height", _height);
}

bool NavMeshAgent::calculatePath(vec3 target, NavPath& path) const {
    // Cleared first, so an early return leaves no old route behind.
    path.clear();
    if (!isActiveAndEnabled()) return false;
    const NavMesh* mesh = Navigation::Of(world()).mesh();
    if (!mesh) return false;
    path = mesh->findPath(transform().position(), target);
    return path.found();
}

}  // namespace engine
