#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// What a cast found.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    /// The body's object when the collider belongs to one, else the collider's own object.
    GameObject* transform = nullptr;
    vec3 point{0};
    vec3 normal{0};
    float distance = 0;

    GameObject* gameObject() const;
};

/// Whether casts report trigger colliders on the masked layers.
enum class QueryTriggers { Collide, Ignore };

inline constexpr std::uint32_t kAllLayers = ~0u;

}  // namespace engine
