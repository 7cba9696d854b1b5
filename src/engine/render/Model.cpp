/*
 * Turns a binary glTF file into a Model and builds objects from it. Parse() does the reading once:
 * it joins each glTF mesh's triangle primitives into one Mesh with a submesh and a material
 * apiece, mirrors x to change the handedness, and checks the node numbers. instantiate() then only
 * walks the nodes, giving renderers the model's shared meshes and materials, and adds a LodGroup
 * where the object names call for one. Meshes and nodes keep the file's numbering, by which nodes
 * refer to them.
 */
#include "engine/render/Model.h"

#include "engine/assets/Assets.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

namespace engine {
namespace {

/// glTF colours are linear; the game's colours, like its pictures, are as displayed.
float ToDisplay(float linear) { return std::pow(std::max(linear, 0.0f), 1.0f / 2.2f); }
// Alpha is not a light and passes unchanged, while a linear 0.5 becomes about 0.73.
vec4 ToDisplay(vec4 c) { return {ToDisplay(c.r), ToDisplay(c.g), ToDisplay(c.b), c.a}; }

/// The file's right-handed axes to ours: mirror x.
vec3 Mirror(vec3 v) { return {-v.x, v.y, v.z}; }
// A turn about x is the same in a mirror across x, while turns about y and z run the other way: 90
// degrees about y becomes -90.
quat Mirror(quat q) { return {q.w, q.x, -q.y, -q.z}; }

bool DecodePicture(tinygltf::Image* image, const int, std::string* error, std::string*, int, int, const unsigned char* bytes,
                   int size, void*) {
    // An exception is stopped here instead of passing through the library; its text goes back as
    // the error, which Parse() raises again as an AssetError.
    try {
        Picture decoded =
            Picture::Decode(bytes, static_cast<std::size_t>(size), image->name.empty() ? "embedded picture" : image->name);
        image->width = decoded.width;
        image->height = decoded.height;
        image->component = 4;
        image->bits = 8;
        image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        image->image = std::move(decoded.rgba);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

/// Reads every element of an accessor as up to four floats, integers normalised when the accessor says so or
/// `normalise` asks for it.
std::vector<vec4> Read(const tinygltf::Model& m, int index, bool normalise, const std::string& file) {
    std::vector<vec4> out;
    // An attribute that is not there comes as -1 and gives an empty list, which Parse() takes for
    // absent.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return out;
    const auto& accessor = m.accessors[static_cast<std::size_t>(index)];
    // glTF lets an accessor go without a buffer view; its elements are then zeros.
    if (accessor.bufferView < 0) return std::vector<vec4>(accessor.count, vec4(0));
    const auto& view = m.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const auto& buffer = m.buffers[static_cast<std::size_t>(view.buffer)];
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    if (components <= 0 || componentSize <= 0) throw AssetError(file + ": unreadable accessor " + std::to_string(index));
    const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(components * componentSize);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a whole stride: 10 positions of 12 bytes at
    // stride 32 end 300 bytes after the start. Without this test the reads below could leave the
    // buffer.
    if (accessor.count > 0 &&
        start + stride * (accessor.count - 1) + static_cast<std::size_t>(components * componentSize) > buffer.data.size())
        throw AssetError(file + ": accessor " + std::to_string(index) + " runs past its buffer");
    const bool norm = normalise || accessor.normalized;
    // Components that the accessor lacks keep these values, so a colour of three gets alpha 1.
    out.resize(accessor.count, vec4(0, 0, 0, 1));
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* at = buffer.data.data() + start + stride * i;
        for (int c = 0; c < components && c < 4; ++c) {
            const unsigned char* p = at + c * componentSize;
            float value = 0;
            switch (accessor.componentType) {
                // Copied with memcpy because the bytes need not be aligned for a float, and
                // reading through a cast pointer would then be undefined behaviour.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, p, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = norm ? *p / 255.0f : *p; break;
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    // A signed byte goes down to -128, which over 127 is a little below -1, hence
                    // the limit.
                    value = norm ? std::max(static_cast<signed char>(*p) / 127.0f, -1.0f) : static_cast<signed char>(*p);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t v;
                    std::memcpy(&v, p, 2);
                    value = norm ? v / 65535.0f : v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t v;
                    std::memcpy(&v, p, 2);
                    value = norm ? std::max(v / 32767.0f, -1.0f) : v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t v;
                    std::memcpy(&v, p, 4);
                    value = static_cast<float>(v);
                    break;
                }
                default: throw AssetError(file + ": unknown component type in accessor " + std::to_string(index));
            }
            out[i][c] = value;
        }
    }
    return out;
}

// Read() would not do for indices: a float holds every whole number only up to 16777216.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& m, int index, const std::string& file) {
    std::vector<std::uint32_t> out;
    const auto& accessor = m.accessors.at(static_cast<std::size_t>(index));
    const auto& view = m.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
    const auto& buffer = m.buffers.at(static_cast<std::size_t>(view.buffer));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(size);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (size <= 0 ||
        (accessor.count > 0 && start + stride * (accessor.count - 1) + static_cast<std::size_t>(size) > buffer.data.size()))
        throw AssetError(file + ": index accessor " + std::to_string(index) + " runs past its buffer");
    out.reserve(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + stride * i;
        std::uint32_t v = 0;
        if (size == 1) v = *p;
        if (size == 2) {
            std::uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        }
        if (size == 4) std::memcpy(&v, p, 4);
        out.push_back(v);
    }
    return out;
}

// Makes a new material at each call, even for the same index, so that Parse() can turn doubleSided
// off for one primitive without touching another. Textures are shared instead, through the map
// that the caller keeps for the whole file.
MaterialPtr MakeMaterial(const tinygltf::Model& m, int index, std::map<int, TexturePtr>& textures) {
    auto material = std::make_shared<Material>();
    if (index < 0 || index >= static_cast<int>(m.materials.size())) return material;
    const auto& source = m.materials[static_cast<std::size_t>(index)];
    material->name = source.name;
    const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
    if (factor.size() == 4)
        material->setTint(Color(ToDisplay(static_cast<float>(factor[0])), ToDisplay(static_cast<float>(factor[1])),
                                ToDisplay(static_cast<float>(factor[2])), static_cast<float>(factor[3])));
    if (source.emissiveFactor.size() == 3)
        material->emission = Color(ToDisplay(static_cast<float>(source.emissiveFactor[0])),
                                   ToDisplay(static_cast<float>(source.emissiveFactor[1])),
                                   ToDisplay(static_cast<float>(source.emissiveFactor[2])));
    material->doubleSided = source.doubleSided;
    if (source.alphaMode == "BLEND") material->shading = Material::Shading::Transparent;
    // Tested after the alpha mode, so unlit wins when a material is both.
    if (source.extensions.count("KHR_materials_unlit")) material->shading = Material::Shading::Unlit;
    const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
    if (texture >= 0 && texture < static_cast<int>(m.textures.size())) {
        const int image = m.textures[static_cast<std::size_t>(texture)].source;
        if (image >= 0 && image < static_cast<int>(m.images.size())) {
            // Keyed by image, not by texture: two glTF textures over one image share one Texture.
            // The first look-up puts in a null pointer, which the test below finds and fills.
            auto& cached = textures[image];
            if (!cached) {
                const auto& picture = m.images[static_cast<std::size_t>(image)];
                cached = std::make_shared<Texture>(Picture{picture.width, picture.height, picture.image});
            }
            material->texture = cached;
        }
    }
    return material;
}

bool EndsWithLod(const std::string& name, int level) {
    // Level 1 fits Hull_LOD1 but not Hull_LOD10, as the whole end must match; case counts.
    const std::string suffix = "LOD" + std::to_string(level);
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

namespace {
// Models load through the asset cache: one shared model per resource path ("Tanks/BulwarkTank/BulwarkTank").
[[maybe_unused]] const bool kModelLoader = [] {
    // This runs while the program's statics are being set up, so .glb files have their loader
    // without a call from elsewhere.
    Assets::registerLoader<Model>({".glb"}, [](const std::filesystem::path& file, Assets&) { return Model::Load(file); });
    return true;
}();
}  // namespace

std::shared_ptr<Model> Model::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path.string() + ": cannot open");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes, path.string());
}

std::shared_ptr<Model> Model::Parse(const std::vector<unsigned char>& bytes, const std::string& name) {
    tinygltf::TinyGLTF loader;
    // Must come before loading: the library's own decoder is left out by TINYGLTF_NO_STB_IMAGE
    // above.
    loader.SetImageLoader(DecodePicture, nullptr);
    tinygltf::Model source;
    std::string error, warning;
    const bool ok = loader.LoadBinaryFromMemory(&source, &error, &warning, bytes.data(), static_cast<unsigned>(bytes.size()));
    if (!ok) throw AssetError(name + ": " + (error.empty() ? "not a glTF binary" : error));

    auto model = std::make_shared<Model>();
    model->_name = std::filesystem::path(name).stem().string();
    std::map<int, TexturePtr> textures;
    for (const auto& mesh : source.meshes) {
        auto out = std::make_shared<Mesh>();
        out->name = mesh.name;
        std::vector<MaterialPtr> materials;
        bool needNormals = false;
        for (const auto& primitive : mesh.primitives) {
            // Strips, fans, lines and points are passed over. Leaving a primitive out, here or for
            // want of positions, skips its submesh and its material alike, so the two lists stay
            // in step.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES) continue;
            auto attribute = [&](const char* key) {
                auto it = primitive.attributes.find(key);
                return it == primitive.attributes.end() ? -1 : it->second;
            };
            const auto positions = Read(source, attribute("POSITION"), false, name);
            if (positions.empty()) continue;
            const auto normals = Read(source, attribute("NORMAL"), false, name);
            // Integer colours and texture coordinates are normalised whatever the accessor says:
            // an unsigned byte of 255 reads as 1.
            const auto colors = Read(source, attribute("COLOR_0"), true, name);
            const auto uvs = Read(source, attribute("TEXCOORD_0"), true, name);
            // Each primitive counts its vertices from 0: after one of 24 vertices, index 5 of the
            // next becomes 29.
            const auto base = static_cast<std::uint32_t>(out->vertices.size());
            for (std::size_t i = 0; i < positions.size(); ++i) {
                Vertex v;
                v.position = Mirror(vec3(positions[i]));
                // Where an attribute is missing or shorter than the positions, the defaults of
                // Vertex stay: normal up, colour white, uv 0.
                if (i < normals.size()) v.normal = Mirror(vec3(normals[i]));
                if (i < colors.size()) v.color = ToDisplay(colors[i]);
                if (i < uvs.size()) v.uv = vec2(uvs[i]);
                out->vertices.push_back(v);
            }
            std::vector<std::uint32_t> indices;
            if (primitive.indices >= 0) {
                indices = ReadIndices(source, primitive.indices, name);
            } else {
                for (std::uint32_t i = 0; i < positions.size(); ++i) indices.push_back(i);
            }
            const auto first = static_cast<std::uint32_t>(out->indices.size());
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                for (std::size_t k : {i, i + 2, i + 1}) {  // the mirror turns the winding round; turn it back
                    // Compared with this primitive's own vertices, before base is added, so that
                    // it cannot reach into another's. computeNormals() and encloses() index the
                    // vertices without checking and rely on this.
                    if (indices[k] >= positions.size()) throw AssetError(name + ": a triangle points past its vertices");
                    out->indices.push_back(base + indices[k]);
                }
            }
            out->submeshes.push_back({first, static_cast<std::uint32_t>(out->indices.size()) - first});
            if (normals.empty()) needNormals = true;
            materials.push_back(MakeMaterial(source, primitive.material, textures));
        }
        if (needNormals) out->computeNormals();
        // A two-sided surface that closes round a space shows only its outside: drawn one-sided, it looks the same
        // for half the rasterising, in the picture and in the shadow map.
        for (std::size_t s = 0; s < materials.size(); ++s)
            if (materials[s]->doubleSided && out->encloses(s)) materials[s]->doubleSided = false;
        // Kept for as long as the model: without the room that growing them left.
        out->vertices.shrink_to_fit();
        out->indices.shrink_to_fit();
        out->changed();
        // Pushed even when it has no triangles, so that the place in this list stays the mesh's
        // number in the file, which node.mesh names.
        model->_meshes.push_back(out);
        model->_materials.push_back(std::move(materials));
    }
    for (const auto& node : source.nodes) {
        Node n;
        n.name = node.name;
        n.mesh = node.mesh;
        n.children = node.children;
        if (node.matrix.size() == 16) {
            mat4 m;
            // glTF lists a matrix column by column, as glm holds it: number 13 goes to m[3][1],
            // the y of the translation.
            for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
            const mat4 mirror = glm::scale(mat4(1), vec3(-1, 1, 1));
            // The right-hand mirror takes a point to the file's axes and the left one brings the
            // result back. A translation of (2, 0, 0) comes out as (-2, 0, 0).
            m = mirror * m * mirror;
            n.position = vec3(m[3]);
            // Each of the first three columns is a rotated axis times its scale, so its length is
            // the scale, and dividing by it leaves the rotation.
            n.scale = {glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))};
            const glm::mat3 rotation{vec3(m[0]) / n.scale.x, vec3(m[1]) / n.scale.y, vec3(m[2]) / n.scale.z};
            n.rotation = glm::quat_cast(rotation);
        } else {
            if (node.translation.size() == 3)
                n.position = Mirror(vec3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                                         static_cast<float>(node.translation[2])));
            // glTF stores x, y, z, w, while the constructor takes w first, hence the 3 in front.
            if (node.rotation.size() == 4)
                n.rotation = Mirror(quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                         static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
            if (node.scale.size() == 3)
                n.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                           static_cast<float>(node.scale[2])};
        }
        model->_nodes.push_back(std::move(n));
    }
    // defaultScene is negative when the file names none; the first scene is then used.
    const int scene = source.defaultScene >= 0 ? source.defaultScene : 0;
    if (scene < static_cast<int>(source.scenes.size()))
        model->_roots = source.scenes[static_cast<std::size_t>(scene)].nodes;
    else
        for (std::size_t i = 0; i < model->_nodes.size(); ++i) model->_roots.push_back(static_cast<int>(i));
    // Checked once here, since build() indexes the nodes unchecked.
    for (int root : model->_roots)
        if (root < 0 || root >= static_cast<int>(model->_nodes.size())) throw AssetError(name + ": a scene names a missing node");
    for (const auto& n : model->_nodes)
        for (int child : n.children)
            if (child < 0 || child >= static_cast<int>(model->_nodes.size()))
                throw AssetError(name + ": a node names a missing child");
    return model;
}

std::size_t Model::triangleCount() const {
    // Counts each mesh once, however many nodes show it.
    std::size_t count = 0;
    for (const auto& m : _meshes) count += m->triangleCount();
    return count;
}

void Model::build(GameObject& parent, int index) const {
    const Node& node = _nodes[static_cast<std::size_t>(index)];
    GameObject& object = parent.createChild(node.name.empty() ? "Node" : node.name);
    object.transform().setLocalPosition(node.position);
    object.transform().setLocalRotation(node.rotation);
    object.transform().setLocalScale(node.scale);
    // A node that only groups others has mesh -1 and gets no renderer.
    if (node.mesh >= 0 && node.mesh < static_cast<int>(_meshes.size())) {
        auto& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = _meshes[static_cast<std::size_t>(node.mesh)];
        // Copies the pointers, not the materials: instances share them until a renderer is asked
        // for material() or materials() and makes its own.
        renderer.sharedMaterials = _materials[static_cast<std::size_t>(node.mesh)];
    }
    for (int child : node.children) build(object, child);
}

namespace {
/// Objects named ...LOD0, ...LOD1 ... anywhere under `root` are its levels of detail, switched together by one group.
void AddLodGroup(GameObject& root) {
    std::vector<std::vector<GameObject*>> levels;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        for (GameObject* c : o.children()) {
            for (int level = 0; level < 8; ++level)
                if (EndsWithLod(c->name(), level)) {
                    // The list grows to the highest level found, whatever order the objects come
                    // in; a number that no object bears leaves an empty level.
                    if (levels.size() <= static_cast<std::size_t>(level)) levels.resize(static_cast<std::size_t>(level) + 1);
                    levels[static_cast<std::size_t>(level)].push_back(c);
                }
            visit(*c);
        }
    };
    visit(root);
    // One level leaves nothing to switch between, and without a LOD0 there is nothing to show up
    // close.
    if (levels.size() < 2 || levels.front().empty()) return;
    auto& lod = root.addComponent<LodGroup>();
    // Three levels get the heights 0.1, 0.05 and 0.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        LodGroup::Level level;
        // Half the height at each step down; the last level shows however small.
        level.screenRelativeHeight = i + 1 == levels.size() ? 0.0f : 0.1f / static_cast<float>(1u << i);
        for (GameObject* o : levels[i]) level.objects.emplace_back(o);
        lod.levels.push_back(std::move(level));
    }
}
}  // namespace

void Model::instantiate(GameObject& parent) const {
    for (int root : _roots) build(parent, root);
    // Comes last because it searches the finished tree by name; objects that the parent already
    // had are searched too.
    AddLodGroup(parent);
}

std::unique_ptr<GameObject> Model::instantiate(World& world) const {
    auto root = world.createDetached(_name);
    instantiate(*root);
    return root;
}

}  // namespace engine
