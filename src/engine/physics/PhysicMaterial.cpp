/*
 * Hands out one shared material for each name, made on first request and kept in a static map, so
 * that a change through one holder shows for the others.
 */
#include "engine/physics/PhysicMaterial.h"

#include <map>

namespace engine {

std::shared_ptr<PhysicMaterial> PhysicMaterial::Named(std::string_view name) {
    static std::map<std::string, std::shared_ptr<PhysicMaterial>, std::less<>> materials;
    auto it = materials.find(name);
    if (it != materials.end()) return it->second;
    auto material = std::make_shared<PhysicMaterial>();
    material->name = std::string(name);
    materials.emplace(material->name, material);
    return material;
}

}  // namespace engine
