#include "engine/render/StaticBatching.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

namespace {

/// Whether two solid materials draw alike but for their tint, which a batch carries in its vertex colours instead.
bool DrawnAlike(const Material& a, const Material& b) {
    return a.shading == b.shading && a.texture == b.texture && a.textureScale == b.textureScale &&
           a.textureOffset == b.textureOffset && a.emission.toVec4() == b.emission.toVec4() && a.doubleSided == b.doubleSided &&
           a.castShadows == b.castShadows;
}

}  // namespace

int StaticBatching::Combine(GameObject& root) {
    // Solid materials that differ only in their tint share a batch, each vertex's colour times its own material's
    // tint, so that a square of many coloured props is one draw; a blended material keeps batches of its own, as
    // those are drawn one by one far to near.
    struct Look {
        MaterialPtr material;  ///< What the batch draws with: for solid ones, white, the tint being in the vertices.
        bool tinted;           ///< The vertices carry the tint.
    };
    std::vector<Look> looks;
    std::map<const Material*, std::size_t> lookOf;
    const auto look = [&](const MaterialPtr& material) -> std::size_t {
        if (auto it = lookOf.find(material.get()); it != lookOf.end()) return it->second;
        std::size_t found = looks.size();
        if (material && !material->blended()) {
            for (std::size_t l = 0; l < looks.size() && found == looks.size(); ++l)
                if (looks[l].tinted && DrawnAlike(*looks[l].material, *material)) found = l;
            if (found == looks.size()) {
                auto white = material->clone();
                white->setTint(Color(1, 1, 1, 1));
                looks.push_back({std::move(white), true});
            }
        } else {
            looks.push_back({material, false});
        }
        lookOf.emplace(material.get(), found);
        return found;
    };
    struct Key {
        std::size_t look;
        bool scenery;      ///< Scenery batches apart, so that the lowest quality can leave them out far away.
        bool castShadows;  ///< So does what casts no shadow, so that the shadow map leaves it out.
        bool operator<(const Key& o) const {
            return std::tie(look, scenery, castShadows) < std::tie(o.look, o.scenery, o.castShadows);
        }
    };
    // What a renderer's submesh puts into one square: its triangles, by their first index.
    struct Piece {
        std::size_t source;
        std::vector<std::uint32_t> triangles;
    };
    struct Source {
        const Mesh* mesh;
        mat4 model;
        glm::mat3 normals;
        vec4 tint;
    };
    struct Batch {
        MaterialPtr material;
        std::map<std::pair<int, int>, std::vector<Piece>> squares;  ///< By row (z), then column (x): the mesh's order.
        bool castShadows = false;
        bool scenery = false;
    };
    std::vector<Source> sources;
    std::map<Key, Batch> batches;
    const mat4 toRoot = root.transform().worldToLocal();
    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
        if (!r->isStatic || r->hiddenByBatch || !r->mesh || !r->enabled()) continue;
        const mat4 model = toRoot * r->transform().localToWorld();
        // Each triangle goes to the square of its centre, so that a large mesh such as the ground is cut up too.
        std::vector<vec3> placed(r->mesh->vertices.size());
        for (std::size_t v = 0; v < placed.size(); ++v) placed[v] = vec3(model * vec4(r->mesh->vertices[v].position, 1));
        for (std::size_t s = 0; s < r->mesh->submeshCount(); ++s) {
            const MaterialPtr& material =
                r->sharedMaterials.empty() ? nullptr : r->sharedMaterials[std::min(s, r->sharedMaterials.size() - 1)];
            const std::size_t drawnAs = look(material);
            sources.push_back({r->mesh.get(), model, glm::transpose(glm::inverse(glm::mat3(model))),
                               looks[drawnAs].tinted ? material->tint().toVec4() : vec4(1)});
            Batch& batch = batches[Key{drawnAs, r->scenery, r->castShadows}];
            batch.material = looks[drawnAs].material;
            batch.scenery = r->scenery;
            batch.castShadows = r->castShadows;
            const auto sub = r->mesh->submesh(s);
            for (std::uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
                const std::uint32_t* corners = &r->mesh->indices[i];
                const vec3 centre = (placed[corners[0]] + placed[corners[1]] + placed[corners[2]]) / 3.0f;
                auto& pieces = batch.squares[{static_cast<int>(std::floor(centre.z / kCellSize)),
                                              static_cast<int>(std::floor(centre.x / kCellSize))}];
                if (pieces.empty() || pieces.back().source != sources.size() - 1) pieces.push_back({sources.size() - 1, {}});
                pieces.back().triangles.push_back(i);
            }
        }
        r->hiddenByBatch = true;
    }

    // Each source vertex once in each piece, in the order its triangles first use it. The mesh is counted before it
    // is filled, so that it is made at its size at once: an arena's batches are the largest meshes it keeps.
    std::vector<std::uint32_t> stamp, mapped;
    std::uint32_t generation = 0;
    const auto forEachNew = [&](const Piece& piece, auto&& use) {
        const Mesh& mesh = *sources[piece.source].mesh;
        if (stamp.size() < mesh.vertices.size()) {
            stamp.resize(mesh.vertices.size(), 0);
            mapped.resize(mesh.vertices.size());
        }
        ++generation;
        for (std::uint32_t first : piece.triangles)
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t index = mesh.indices[first + static_cast<std::uint32_t>(c)];
                if (stamp[index] != generation) {
                    stamp[index] = generation;
                    use(index);
                }
            }
    };
    int made = 0;
    for (auto& [key, batch] : batches) {
        GameObject& object = root.createChild("Static Batch " + std::to_string(made++));
        object.setLayer(root.layer());
        auto mesh = std::make_shared<Mesh>();
        mesh->name = object.name();
        std::size_t vertices = 0, indices = 0;
        for (const auto& [at, pieces] : batch.squares)
            for (const Piece& piece : pieces) {
                forEachNew(piece, [&](std::uint32_t) { ++vertices; });
                indices += piece.triangles.size() * 3;
            }
        mesh->vertices.reserve(vertices);
        mesh->indices.reserve(indices);
        std::vector<MeshRenderer::Part> parts;
        for (auto& [at, pieces] : batch.squares) {
            MeshRenderer::Part part;
            part.firstIndex = static_cast<std::uint32_t>(mesh->indices.size());
            for (Piece& piece : pieces) {
                const Source& source = sources[piece.source];
                forEachNew(piece, [&](std::uint32_t index) {
                    mapped[index] = static_cast<std::uint32_t>(mesh->vertices.size());
                    Vertex v = source.mesh->vertices[index];
                    v.position = vec3(source.model * vec4(v.position, 1));
                    v.normal = glm::normalize(source.normals * v.normal);
                    v.color *= source.tint;
                    part.box.add(v.position);
                    mesh->vertices.push_back(v);
                });
                for (std::uint32_t first : piece.triangles)
                    for (std::uint32_t c = 0; c < 3; ++c) mesh->indices.push_back(mapped[source.mesh->indices[first + c]]);
                std::vector<std::uint32_t>().swap(piece.triangles);
            }
            part.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - part.firstIndex;
            parts.push_back(part);
        }
        mesh->changed();
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.sharedMaterials = {batch.material ? batch.material : std::make_shared<Material>()};
        renderer.castShadows = batch.castShadows;
        renderer.scenery = batch.scenery;
        renderer.staticBatch = true;
        renderer.parts = std::move(parts);
    }
    return made;
}

}  // namespace engine
