#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavPath.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// How a navigation mesh is cut for the one kind of agent that walks it.
struct NavMeshSettings {
    /// Routes keep this far from walls: more than half an agent's length, so that one turning at a corner clears it.
    float agentRadius = 5;
    float agentHeight = 3;
    float maxClimb = 0.9f;  ///< The highest step an agent takes.
    float maxSlope = 40;    ///< Degrees.
    float cellSize = 0.5f;
    float cellHeight = 0.2f;
};

/// Where agents can go, built from the ground's triangles; answers route queries.
class NavMesh final {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds from triangles in world space (three points each, wound so that cross(b - a, c - a) points out
    /// of the solid). Null when nothing walkable is found. It touches nothing shared, so it may run on any thread;
    /// why a build failed, beyond finding nothing walkable, goes to `failure` when given and to the log otherwise.
    static std::unique_ptr<NavMesh> Build(const std::vector<vec3>& triangles, const NavMeshSettings& settings = {},
                                          std::string* failure = nullptr);

    const NavMeshSettings& settings() const { return _settings; }

    /// The route from `from` to `to`, both snapped to the mesh first.
    NavPath findPath(vec3 from, vec3 to) const;
    /// The nearest point of the mesh within the agent's reach of `point`.
    std::optional<vec3> nearestPoint(vec3 point) const;

    struct Detour;

private:
    NavMesh();

    NavMeshSettings _settings;
    std::unique_ptr<Detour> _detour;
};

}  // namespace engine
