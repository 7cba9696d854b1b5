#pragma once

namespace engine {

class GameObject;

/// Merges the static renderers under a root (those with isStatic set) into a few large meshes, one for each way of
/// drawing, each cut into squares of the ground (MeshRenderer::parts), so that a scene of many props costs few draws
/// while squares out of view are still left out. The originals stay in place, hidden, and keep their colliders and
/// logic.
class StaticBatching final {
public:
    /// Side of the ground squares that batches are cut into, scene units.
    static constexpr float kCellSize = 32;

    /// Returns the number of batches made, one renderer each.
    static int Combine(GameObject& root);
};

}  // namespace engine
