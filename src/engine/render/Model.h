#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

/// A model read from a glTF binary (.glb): its meshes with their materials, and the tree of nodes that places them,
/// already turned into this world's axes (left-handed: the file's +x becomes -x, and triangles keep facing out).
/// Vertex colours carry the light baked into the model.
class Model final {
public:
    struct Node {
        std::string name;
        vec3 position{0};
        quat rotation{1, 0, 0, 0};
        vec3 scale{1};
        int mesh = -1;
        std::vector<int> children;
    };

    /// Throws AssetError naming the file when it cannot be read as a model.
    static std::shared_ptr<Model> Load(const std::filesystem::path& path);
    static std::shared_ptr<Model> Parse(const std::vector<unsigned char>& bytes, const std::string& name);

    const std::string& name() const { return _name; }
    const std::vector<Node>& nodes() const { return _nodes; }
    const std::vector<int>& roots() const { return _roots; }
    const std::vector<MeshPtr>& meshes() const { return _meshes; }
    std::size_t triangleCount() const;

    /// Makes the node tree as children of `parent`, one game object a node, with a MeshRenderer where a node has a
    /// mesh. When nodes are named ...LOD0, ...LOD1 ..., `parent` gets one LodGroup that switches them together.
    void instantiate(GameObject& parent) const;
    /// The same under a new detached root named after the model.
    std::unique_ptr<GameObject> instantiate(World& world) const;

private:
    void build(GameObject& parent, int node) const;

    std::string _name;
    std::vector<Node> _nodes;
    std::vector<int> _roots;
    std::vector<MeshPtr> _meshes;
    std::vector<std::vector<MaterialPtr>> _materials;  ///< For each mesh, one a submesh.
};

}  // namespace engine
