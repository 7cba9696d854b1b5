/*
 * Turns a model path into live parts under the waking object and adjusts them by name. LoadModel
 * finds the .glb through the current assets and keeps the parsed result, which awake instantiates
 * and Preload can fetch earlier. Visit then walks the new hierarchy once for each non-empty name
 * list, adding colliders or setting renderer flags, so instantiation has to come first.
 */
#include "combat/tank/ModelView.h"

#include "engine/assets/Assets.h"
#include "engine/core/AssetFault.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"

#include <algorithm>
#include <map>
#include <memory>

namespace combat {

TL_COMPONENT(ModelView);

namespace {
std::size_t gModelsRead = 0;

// Every copy of one model shares its parsed file.
std::shared_ptr<engine::Model> LoadModel(const std::string& path) {
    // Filled only on success: the right side of the assignment below is evaluated first, so a load
    // that throws leaves no null entry for later callers to find.
    static std::map<std::string, std::shared_ptr<engine::Model>> cache;
    if (auto found = cache.find(path); found != cache.end()) return found->second;
    engine::Assets* assets = engine::Assets::current();
    if (!assets) throw engine::AssetError("no assets to load the model " + path + " from");
    const auto file = assets->folder().find(path, {".glb"});
    // A template of the game's own names the model, so a model that is not there or does not read is a broken game.
    if (file.empty()) {
        engine::AssetFault::report("no model at " + path);
        throw engine::AssetError("no model at " + path);
    }
    try {
        ++gModelsRead;
        return cache[path] = engine::Model::Load(file);
    } catch (const std::exception& error) {
        engine::AssetFault::report(error.what());
        throw;
    }
}

// `inside` is handed down, so one exact name match, the root's own included, takes in the whole
// subtree below it.
void Visit(engine::GameObject& object, const std::vector<std::string>& names, bool inside,
           const std::function<void(engine::GameObject&)>& onSolid) {
    inside = inside || std::find(names.begin(), names.end(), object.name()) != names.end();
    if (inside) onSolid(object);
    for (engine::GameObject* child : object.children()) Visit(*child, names, inside, onSolid);
}
}  // namespace

std::size_t ModelView::ModelsRead() { return gModelsRead; }

void ModelView::Preload(const std::string& path) {
    if (!path.empty()) LoadModel(path);
}

void ModelView::awake() {
    if (model.empty()) return;
    LoadModel(model)->instantiate(gameObject());
    if (!solid.empty()) Visit(gameObject(), solid, false, [this](engine::GameObject& part) { MakeSolid(part); });
    if (!scenery.empty())
        Visit(gameObject(), scenery, false, [](engine::GameObject& part) {
            if (auto* renderer = part.getComponent<engine::MeshRenderer>()) renderer->scenery = true;
        });
    if (!shadowless.empty())
        Visit(gameObject(), shadowless, false, [](engine::GameObject& part) {
            if (auto* renderer = part.getComponent<engine::MeshRenderer>()) renderer->castShadows = false;
        });
}

void ModelView::MakeSolid(engine::GameObject& part) {
    auto* renderer = part.getComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->mesh) return;
    // The finest level alone collides; the coarser ones only stand in for it far away.
    const std::string& name = part.name();
    // "Rock_LOD1" is skipped, while "Rock_LOD0" and a plain "Rock" go on to get a collider.
    if (name.find("_LOD") != std::string::npos && name.find("_LOD0") == std::string::npos) return;
    std::vector<engine::vec3> vertices;
    vertices.reserve(renderer->mesh->vertices.size());
    for (const engine::Vertex& v : renderer->mesh->vertices) vertices.push_back(v.position);
    // The positions are copied in vertex order, so the mesh's indices fit them unchanged.
    part.addComponent<engine::MeshCollider>().setTriangles(std::move(vertices), renderer->mesh->indices);
}

}  // namespace combat
