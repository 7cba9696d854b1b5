#include "engine/render/StaticBatching.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <map>
#include <tuple>

namespace engine {

int StaticBatching::Combine(GameObject& root) {
    struct Key {
        const Material* material;
        int cellX, cellZ;
        bool operator<(const Key& o) const { return std::tie(material, cellX, cellZ) < std::tie(o.material, o.cellX, o.cellZ); }
    };
    struct Batch {
        MaterialPtr material;
        std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
        bool castShadows = false;
    };
    std::map<Key, Batch> batches;
    const mat4 toRoot = root.transform().worldToLocal();
    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>()) {
        if (!r->isStatic || r->hiddenByBatch || !r->mesh || !r->enabled()) continue;
        const mat4 model = toRoot * r->transform().localToWorld();
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
        const vec3 center = r->worldBounds().center();
        for (std::size_t s = 0; s < r->mesh->submeshCount(); ++s) {
            const MaterialPtr& material =
                r->sharedMaterials.empty() ? nullptr : r->sharedMaterials[std::min(s, r->sharedMaterials.size() - 1)];
            const Key key{material.get(), static_cast<int>(std::floor(center.x / kCellSize)),
                          static_cast<int>(std::floor(center.z / kCellSize))};
            Batch& batch = batches[key];
            batch.material = material;
            batch.castShadows = batch.castShadows || r->castShadows;
            Mesh& out = *batch.mesh;
            const auto sub = r->mesh->submesh(s);
            // Each source vertex once, in the order the submesh first uses it.
            std::map<std::uint32_t, std::uint32_t> remap;
            for (std::uint32_t i = sub.firstIndex; i < sub.firstIndex + sub.indexCount; ++i) {
                const std::uint32_t source = r->mesh->indices[i];
                auto [it, added] = remap.emplace(source, static_cast<std::uint32_t>(out.vertices.size()));
                if (added) {
                    Vertex v = r->mesh->vertices[source];
                    v.position = vec3(model * vec4(v.position, 1));
                    v.normal = glm::normalize(normals * v.normal);
                    out.vertices.push_back(v);
                }
                out.indices.push_back(it->second);
            }
        }
        r->hiddenByBatch = true;
    }
    int made = 0;
    for (auto& [key, batch] : batches) {
        GameObject& object = root.createChild("Static Batch " + std::to_string(made++));
        object.setLayer(root.layer());
        batch.mesh->name = object.name();
        batch.mesh->changed();
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = batch.mesh;
        renderer.sharedMaterials = {batch.material ? batch.material : std::make_shared<Material>()};
        renderer.castShadows = batch.castShadows;
    }
    return made;
}

}  // namespace engine
