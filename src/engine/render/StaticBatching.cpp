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
        int cellX, cellZ;
        bool scenery;      ///< Scenery batches apart, so that the lowest quality can leave them out far away.
        bool castShadows;  ///< So does what casts no shadow, so that the shadow map leaves it out.
        bool operator<(const Key& o) const {
            return std::tie(look, cellX, cellZ, scenery, castShadows) <
                   std::tie(o.look, o.cellX, o.cellZ, o.scenery, o.castShadows);
        }
    };
    struct Batch {
        MaterialPtr material;
        std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
        bool castShadows = false;
        bool scenery = false;
    };
    std::map<Key, Batch> batches;
    const mat4 toRoot = root.transform().worldToLocal();
    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
        if (!r->isStatic || r->hiddenByBatch || !r->mesh || !r->enabled()) continue;
        const mat4 model = toRoot * r->transform().localToWorld();
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
        // Each triangle goes to the square of its centre, so that a large mesh such as the ground is cut up too.
        std::vector<vec3> placed(r->mesh->vertices.size());
        for (std::size_t v = 0; v < placed.size(); ++v) placed[v] = vec3(model * vec4(r->mesh->vertices[v].position, 1));
        for (std::size_t s = 0; s < r->mesh->submeshCount(); ++s) {
            const MaterialPtr& material =
                r->sharedMaterials.empty() ? nullptr : r->sharedMaterials[std::min(s, r->sharedMaterials.size() - 1)];
            const std::size_t drawnAs = look(material);
            const vec4 tint = looks[drawnAs].tinted ? material->tint().toVec4() : vec4(1);
            // Each source vertex once in each batch, in the order the submesh first uses it there.
            std::map<Batch*, std::map<std::uint32_t, std::uint32_t>> remaps;
            const auto sub = r->mesh->submesh(s);
            for (std::uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
                const std::uint32_t* corners = &r->mesh->indices[i];
                const vec3 centre = (placed[corners[0]] + placed[corners[1]] + placed[corners[2]]) / 3.0f;
                const Key key{drawnAs, static_cast<int>(std::floor(centre.x / kCellSize)),
                              static_cast<int>(std::floor(centre.z / kCellSize)), r->scenery, r->castShadows};
                Batch& batch = batches[key];
                batch.material = looks[drawnAs].material;
                batch.scenery = r->scenery;
                batch.castShadows = r->castShadows;
                Mesh& out = *batch.mesh;
                auto& remap = remaps[&batch];
                for (int c = 0; c < 3; ++c) {
                    auto [it, added] = remap.emplace(corners[c], static_cast<std::uint32_t>(out.vertices.size()));
                    if (added) {
                        Vertex v = r->mesh->vertices[corners[c]];
                        v.position = placed[corners[c]];
                        v.normal = glm::normalize(normals * v.normal);
                        v.color *= tint;
                        out.vertices.push_back(v);
                    }
                    out.indices.push_back(it->second);
                }
            }
        }
        r->hiddenByBatch = true;
    }
    int made = 0;
    for (auto& [key, batch] : batches) {
        GameObject& object = root.createChild("Static Batch " + std::to_string(made++));
        object.setLayer(root.layer());
        batch.mesh->name = object.name();
        // Kept for as long as the scene: without the room that growing them left.
        batch.mesh->vertices.shrink_to_fit();
        batch.mesh->indices.shrink_to_fit();
        batch.mesh->changed();
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = batch.mesh;
        renderer.sharedMaterials = {batch.material ? batch.material : std::make_shared<Material>()};
        renderer.castShadows = batch.castShadows;
        renderer.scenery = batch.scenery;
        renderer.staticBatch = true;
    }
    return made;
}

}  // namespace engine
