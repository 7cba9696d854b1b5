#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One corner of a triangle. The colour carries the light baked into the model (occlusion) times its paint.
struct Vertex {
    vec3 position{0};
    vec3 normal{0, 1, 0};
    vec4 color{1};
    vec2 uv{0};
};

/// Triangles on the graphics card, with a copy kept in memory for bounds and batching. Submeshes are ranges of
/// the indices, each drawn with the material of the same number. A triangle (a, b, c) faces where the cross product
/// (b - a) x (c - a) points, which in this left-handed world is clockwise as seen on screen.
class Mesh final {
public:
    struct Submesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;  ///< Empty means one submesh of all indices.

    /// Call after changing the vertices or indices: recomputes the bounds and uploads again before the next draw.
    void changed();
    const Bounds& bounds() const { return _bounds; }
    std::size_t submeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    Submesh submesh(std::size_t index) const;
    std::size_t triangleCount() const { return indices.size() / 3; }

    /// Smooth normals from the triangles, for meshes that come without.
    void computeNormals();
    /// Whether a submesh's triangles close round a space and all face out of it: each edge, its corners taken by
    /// position, is crossed as often one way as the other, and the volume is positive. No face turned from the
    /// camera can then be seen from outside, and drawing both faces of such a surface adds nothing to the picture.
    bool encloses(std::size_t submesh) const;

    /// Binds the vertex array for drawing, uploading first when needed. Needs a current GL context.
    void bind();

private:
    Bounds _bounds;
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    unsigned _generation = 0;  ///< The GL context that the names belong to.
    bool _dirty = true;
};

using MeshPtr = std::shared_ptr<Mesh>;

/// Simple shapes with flat faces, centred on the origin unless said otherwise; for tests, markers and stand-ins.
namespace Primitives {
MeshPtr Box(vec3 size, vec4 color = vec4(1));
/// A flat square on the ground plane facing up, `size` on a side, split into `cells` squares a side; its texture
/// repeats once a cell, u along x and v along z.
MeshPtr Plane(float size, int cells = 1, vec4 color = vec4(1));
MeshPtr Sphere(float radius, int segments = 16, vec4 color = vec4(1));
/// Standing on the ground plane, from y 0 to y `height`.
MeshPtr Cylinder(float radius, float height, int segments = 16, vec4 color = vec4(1));
}  // namespace Primitives

}  // namespace engine
