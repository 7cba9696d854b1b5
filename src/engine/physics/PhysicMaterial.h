#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Surface properties shared by reference among colliders. Identity matters: the ground under a wheel is told
/// apart by the material object its collider holds.
struct PhysicMaterial {
    std::string name;
    float friction = 0.6f;
    float bounciness = 0;

    /// The one material of that name, made with default values on first use; settings may then tune it.
    static std::shared_ptr<PhysicMaterial> Named(std::string_view name);
};

}  // namespace engine
