/*
 * Keeps triangle meshes in memory and puts them on the graphics card when they are first drawn.
 * Code that edits the vertices or indices calls changed(), which only renews the bounds and sets a
 * flag; bind() does the uploading, so a mesh can be built before there is a GL context. The GL
 * names count only for the context generation they were made in, which bind() and the destructor
 * both check. Primitives fills the same public vectors and ends each shape with Done(), which
 * calls changed().
 */
#include "engine/render/Mesh.h"

#include "engine/render/Display.h"
#include "engine/render/Gl.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <map>

namespace engine {

Mesh::~Mesh() {
    // Names from an earlier context mean nothing in the present one, where the same numbers may
    // belong to other objects; deleting them would destroy those.
    if (_generation != Display::contextGeneration()) return;
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
}

void Mesh::changed() {
    _bounds = Bounds();
    for (const auto& v : vertices) _bounds.add(v.position);
    _dirty = true;
}

Mesh::Submesh Mesh::submesh(std::size_t index) const {
    if (submeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    return submeshes.at(index);
}

bool Mesh::encloses(std::size_t index) const {
    const Submesh sub = submesh(index);
    // Four triangles, 12 indices, are the fewest that can close round a space: a tetrahedron.
    if (sub.indexCount < 12 || sub.firstIndex + sub.indexCount > indices.size()) return false;
    // Corners at the same place are one corner: faces with edges of their own share them by position.
    std::map<std::array<float, 3>, std::uint32_t> places;
    const auto place = [&](std::uint32_t vertex) {
        const vec3 p = vertices[vertex].position;
        // A new place takes the count so far as its number, 0 for the first, and a known one keeps
        // its own. The map compares with less-than, so -0.0 and 0.0 are one place.
        return places.emplace(std::array<float, 3>{p.x, p.y, p.z}, static_cast<std::uint32_t>(places.size())).first->second;
    };
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> crossings;  // +1 each way from the lower corner, -1 back
    double volume = 0;
    for (std::uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
        const std::array<std::uint32_t, 3> corner{place(indices[i]), place(indices[i + 1]), place(indices[i + 2])};
        // Such a triangle has no area. It must be left out: corners (4, 4, 7) would count -1 on
        // the edge (4, 4), which nothing could balance, though 4 to 7 and 7 to 4 cancel.
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0]) continue;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t from = corner[static_cast<std::size_t>(k)], to = corner[static_cast<std::size_t>((k + 1) % 3)];
            // A triangle running 2 to 5 adds 1 to the edge (2, 5), and its neighbour running 5 to
            // 2 takes it away.
            crossings[{std::min(from, to), std::max(from, to)}] += from < to ? 1 : -1;
        }
        const vec3 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                   c = vertices[indices[i + 2]].position;
        // Six times the signed volume between the triangle and the origin. Over a closed surface
        // the origin's position cancels out: a unit box gives 6, or -6 with its faces turned
        // inward.
        volume += static_cast<double>(glm::dot(a, glm::cross(b, c)));
    }
    if (crossings.empty() || volume <= 0) return false;
    for (const auto& [edge, balance] : crossings)
        if (balance != 0) return false;
    return true;
}

void Mesh::computeNormals() {
    for (auto& v : vertices) v.normal = vec3(0);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // The cross product keeps its full length, twice the triangle's area, so that large
        // triangles weigh more in a shared corner's normal.
        const vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    // A vertex in no triangle, or whose triangles cancel out, has no direction to normalise and
    // gets straight up.
    for (auto& v : vertices) v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : vec3(0, 1, 0);
}

void Mesh::bind() {
    if (_generation != Display::contextGeneration()) {
        // The old context took its objects with it, so the names are dropped without deleting, and
        // everything is made and uploaded again from the copy in memory.
        _vao = _vbo = _ibo = 0;
        _dirty = true;
        _generation = Display::contextGeneration();
    }
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    } else {
        glBindVertexArray(_vao);
    }
    if (_dirty) {
        // The array buffer binding is not part of the vertex array and may by now be another
        // mesh's. The index buffer is part of it and came back when the vertex array was bound.
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        _dirty = false;
    }
}

namespace Primitives {
namespace {

/// Adds a flat quad a, b, c, d whose edge cross product (b - a) x (c - a) points out of its front.
void Quad(Mesh& m, vec3 a, vec3 b, vec3 c, vec3 d, vec4 color) {
    const vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, color, {0, 0}});
    m.vertices.push_back({b, n, color, {1, 0}});
    m.vertices.push_back({c, n, color, {1, 1}});
    m.vertices.push_back({d, n, color, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshPtr Done(std::shared_ptr<Mesh> mesh, const char* name) {
    mesh->name = name;
    mesh->changed();
    return mesh;
}

}  // namespace

MeshPtr Box(vec3 size, vec4 color) {
    auto m = std::make_shared<Mesh>();
    const vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return vec3(x * h.x, y * h.y, z * h.z); };
    Quad(*m, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), color);  // back (-z)
    Quad(*m, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), color);      // front (+z)
    Quad(*m, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), color);  // left (-x)
    Quad(*m, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), color);      // right (+x)
    Quad(*m, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color);      // top (+y)
    Quad(*m, p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), color);  // bottom (-y)
    return Done(m, "Box");
}

MeshPtr Plane(float size, int cells, vec4 color) {
    auto m = std::make_shared<Mesh>();
    const float step = size / static_cast<float>(cells);
    const float start = -size * 0.5f;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const float x0 = start + step * static_cast<float>(x), z0 = start + step * static_cast<float>(z);
            Quad(*m, {x0, 0, z0}, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0}, color);
        }
    // The texture runs along x and z, once a cell.
    for (auto& v : m->vertices) v.uv = {(v.position.x - start) / step, (v.position.z - start) / step};
    return Done(m, "Plane");
}

MeshPtr Sphere(float radius, int segments, vec4 color) {
    auto m = std::make_shared<Mesh>();
    // Four segments are the fewest that give a body: with three there is one ring, and both its
    // rows are poles.
    const int rings = segments / 2;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
            // The last column lies where column 0 does but has u 1 instead of 0, so the texture
            // does not run backwards across the seam.
            m->vertices.push_back({n * radius, n, color, {static_cast<float>(s) / segments, static_cast<float>(r) / rings}});
        }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * row + s, b = a + row;
            for (std::uint32_t i : {a, b + 1, a + 1, a, b, b + 1}) m->indices.push_back(i);
        }
    return Done(m, "Sphere");
}

MeshPtr Cylinder(float radius, float height, int segments, vec4 color) {
    auto m = std::make_shared<Mesh>();
    auto rim = [&](int s, float y) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        return vec3(std::sin(a) * radius, y, std::cos(a) * radius);
    };
    // Each segment is a side quad and a wedge of the top. There is no bottom, so encloses() is
    // false for this shape.
    for (int s = 0; s < segments; ++s) {
        Quad(*m, rim(s + 1, 0), rim(s + 1, height), rim(s, height), rim(s, 0), color);
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.push_back({{0, height, 0}, {0, 1, 0}, color, {0.5f, 0.5f}});
        m->vertices.push_back({rim(s, height), {0, 1, 0}, color, {0, 0}});
        m->vertices.push_back({rim(s + 1, height), {0, 1, 0}, color, {1, 0}});
        for (std::uint32_t i : {0u, 1u, 2u}) m->indices.push_back(base + i);
    }
    return Done(m, "Cylinder");
}

}  // namespace Primitives
}  // namespace engine
