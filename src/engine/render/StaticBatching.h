#pragma once

namespace engine {

class GameObject;

/// Merges the static renderers under a root (those with isStatic set) into a few large meshes, one for each
/// material and each square of the ground, so that a scene of many props costs few draws while distant squares
/// are still culled. The originals stay in place, hidden, and keep their colliders and logic.
class StaticBatching final {
public:
    /// Side of the ground squares that batches are cut into, scene units.
    static constexpr float kCellSize = 32;

    /// Returns the number of batches made.
    static int Combine(GameObject& root);
};

}  // namespace engine
