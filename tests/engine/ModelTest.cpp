/*
 * Follows a model from glTF bytes to objects in a world, and checks the mesh test that tells
 * closed surfaces from open ones. Glb builds a small file in memory, so the Model tests control
 * its node tree while mesh, colours and material stay fixed; Model::Parse reads it, and
 * instantiate with adoptRoot turns it into a hierarchy to inspect. The ModelAssets tests instead
 * load real files through Assets and need the source tree's assets folder on disk.
 */
#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

/// A glTF binary: one triangle with vertex colours, under `nodes` (JSON) that name mesh 0.
std::vector<unsigned char> Glb(const std::string& nodes, const std::string& sceneNodes) {
    // The binary chunk: 36 bytes of positions, 48 of colours and 8 of indices, 92 in all. The
    // lengths and offsets in the JSON below are literals, so they must be changed along with these
    // arrays.
    std::vector<unsigned char> bin;
    auto put = [&](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bin.insert(bin.end(), p, p + size);
    };
    // The triangle faces +z in the file's right-handed axes.
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // A linear 0.214 is about 0.5 once encoded as sRGB, which is the value the tests look for.
    const float colors[] = {0.214f, 0.214f, 0.214f, 1, 1, 0, 0, 1, 0, 0, 1, 1};
    // The fourth index only pads the chunk to a multiple of four bytes; the accessor counts three
    // and its view is 6 bytes long.
    const std::uint16_t indices[] = {0, 1, 2, 0};
    put(positions, sizeof positions);
    put(colors, sizeof colors);
    put(indices, sizeof indices);
    std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":)" + sceneNodes + R"(}],"nodes":)" + nodes +
        R"(,"meshes":[{"primitives":[{"attributes":{"POSITION":0,"COLOR_0":1},"indices":2,"material":0}]}],)"
        R"("materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0.214,1,1,1]}}],)"
        R"("buffers":[{"byteLength":92}],)"
        R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":48},)"
        R"({"buffer":0,"byteOffset":84,"byteLength":6}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
        R"({"bufferView":1,"componentType":5126,"count":3,"type":"VEC4"},)"
        R"({"bufferView":2,"componentType":5123,"count":3,"type":"SCALAR"}]})";
    while (json.size() % 4) json += ' ';
    std::vector<unsigned char> out;
    // Copies the word in the machine's own byte order. The format is little-endian, so the result
    // is a valid file only on a little-endian machine.
    auto word = [&](std::uint32_t v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), p, p + 4);
    };
    word(0x46546C67);
    word(2);
    // The total covers the 12-byte header and, for each of the two chunks, 8 bytes of length and
    // type before its data. The JSON has been padded with spaces by now, so both lengths written
    // from it include the padding.
    word(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    word(static_cast<std::uint32_t>(json.size()));
    word(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    word(static_cast<std::uint32_t>(bin.size()));
    word(0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

TEST(Model, TurnsTheFileIntoThisWorldsAxesAndKeepsTrianglesFacingOut) {
    const auto model =
        Model::Parse(Glb(R"([{"name":"Body","children":[1],"translation":[1,0,0],"rotation":[0,0.7071068,0,0.7071068]},)"
                         R"({"name":"Turret","mesh":0,"translation":[0,1,2]}])",
                         "[0]"),
                     "Tanks/Test.glb");
    const Mesh& mesh = *model->meshes().at(0);
    ASSERT_EQ(mesh.triangleCount(), 1u);
    const vec3 a = mesh.vertices[mesh.indices[0]].position, b = mesh.vertices[mesh.indices[1]].position,
               c = mesh.vertices[mesh.indices[2]].position;
    EXPECT_FLOAT_EQ(mesh.vertices[1].position.x, -1) << "the file's +x is our -x";
    // Mirroring x alone would flip the triangle: edges (-1,0,0) and (0,1,0) have a cross product
    // along -z. The index order has to be reversed as well to bring it back to +z.
    EXPECT_GT(glm::cross(b - a, c - a).z, 0) << "the triangle still faces +z";
    // The file has no normals, so these can only come from the geometry.
    EXPECT_GT(glm::dot(mesh.vertices[0].normal, vec3(0, 0, 1)), 0.99f) << "normals made from the triangles";
    EXPECT_NEAR(mesh.vertices[0].color.r, 0.5f, 0.01f) << "linear colours become displayed ones";

    World world;
    GameObject& root = world.adoptRoot(model->instantiate(world));
    // The root takes its name from the path, without folder or extension; the file's own nodes
    // hang below it.
    EXPECT_EQ(root.name(), "Test");
    GameObject* turret = root.find("Body/Turret");
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(turret->getComponent<MeshRenderer>(), nullptr);
    // This 0.5 comes from the material's base colour factor, not from the vertex colours, so both
    // need the conversion to displayed values.
    EXPECT_NEAR(turret->getComponent<MeshRenderer>()->sharedMaterials.at(0)->tint().r, 0.5f, 0.01f);
    // The body sits at our -1 and turns by -90 degrees about y: the mirror of the file's +90.
    EXPECT_NEAR(root.find("Body")->transform().position().x, -1, 1e-5f);
    // The turret's local (0, 1, 2) is unchanged by the mirror in x. The body's -90 degrees about y
    // turn it to (-2, 1, 0), and the body's place at (-1, 0, 0) makes it (-3, 1, 0).
    const vec3 turretAt = turret->transform().position();
    EXPECT_NEAR(turretAt.x, -1 - 2, 1e-4f) << "the file's local +z of a body turned left points to our -x";
    EXPECT_NEAR(turretAt.y, 1, 1e-4f);
    EXPECT_NEAR(turretAt.z, 0, 1e-4f);
}

TEST(Model, NodesNamedAsLevelsOfDetailShareOneGroup) {
    const auto model = Model::Parse(Glb(R"([{"name":"Hull","children":[1,2,3]},{"name":"Hull_LOD0","mesh":0},)"
                                        R"({"name":"Hull_LOD1","mesh":0},{"name":"Turret","children":[4,5]},)"
                                        R"({"name":"Turret_LOD0","mesh":0},{"name":"Turret_LOD1","mesh":0}])",
                                        "[0]"),
                                    "Lods.glb");
    World world;
    GameObject& root = world.adoptRoot(model->instantiate(world));
    auto* lod = root.getComponent<LodGroup>();
    ASSERT_NE(lod, nullptr);
    ASSERT_EQ(lod->levelCount(), 2u);
    // Hull_LOD0 and Turret_LOD0 have different parents, yet both belong to level 0 of the root's
    // group.
    EXPECT_EQ(lod->levels[0].objects.size(), 2u) << "hull and turret switch together";
    EXPECT_EQ(lod->threshold(1), 0) << "the last level shows however small";
    EXPECT_EQ(root.getComponentsInChildren<LodGroup>().size(), 1u);
}

TEST(Model, ABadFileIsAnErrorThatNamesIt) {
    const std::vector<unsigned char> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'};
    try {
        Model::Parse(garbage, "Tanks/Broken.glb");
        // Reached only if Parse returns. FAIL records the failure and leaves the test, so a
        // missing exception cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const AssetError& error) {
        EXPECT_NE(std::string(error.what()).find("Tanks/Broken.glb"), std::string::npos) << error.what();
    }
    // The container and its JSON are well formed here; only the link to node 7 in a list of one
    // node is wrong, so the error must come from checking the node tree.
    auto broken = Glb(R"([{"name":"A","children":[7]}])", "[0]");
    EXPECT_THROW(Model::Parse(broken, "Missing.glb"), AssetError) << "a child that does not exist";
}

TEST(ModelAssets, ModelsAndPicturesComeThroughTheCacheOncePerPath) {
    Assets assets(TREADLINE_SOURCE_DIR "/assets");
    auto model = assets.load<Model>("Tanks/BulwarkTank/BulwarkTank");
    ASSERT_NE(model, nullptr);
    // Both pointers are compared while the first is still held, so equality means one shared model
    // and not a second parse.
    EXPECT_EQ(assets.load<Model>("Tanks/BulwarkTank/BulwarkTank"), model);
    EXPECT_NE(assets.load<Texture>("Tanks/Track"), nullptr);
    // A path with no file gives null, whereas Model::Parse throws on bad content; callers have to
    // handle the two differently.
    EXPECT_EQ(assets.load<Model>("Tanks/NoSuchTank/NoSuchTank"), nullptr);
}

// The file marks every surface two-sided; those that close round a space are drawn one-sided all the same.
TEST(ModelAssets, ATanksClosedPartsDrawOneSidedAndItsOpenOnesTwoSided) {
    Assets assets(TREADLINE_SOURCE_DIR "/assets");
    auto model = assets.load<Model>("Tanks/BulwarkTank/BulwarkTank");
    ASSERT_NE(model, nullptr);
    World world;
    GameObject& root = world.adoptRoot(model->instantiate(world));
    for (auto [part, twoSided] : {std::pair{"Hull_LOD0", false}, {"WheelsLeft_LOD0", true}}) {
        GameObject* object = root.findDeep(part);
        ASSERT_NE(object, nullptr) << part;
        auto* renderer = object->getComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << part;
        EXPECT_EQ(renderer->sharedMaterials.at(0)->doubleSided, twoSided) << part;
    }
}

// Reverses each triangle by swapping its last two corners, so (0, 1, 2) becomes (0, 2, 1). It
// changes the mesh in place and returns the same pointer. The bound i + 2 < size copes with an
// empty list and skips an incomplete last triple.
MeshPtr Turned(MeshPtr mesh) {
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    return mesh;
}

// Needs at least three indices: the size is unsigned, and subtracting from less would wrap to a
// huge number.
MeshPtr WithoutLastTriangle(MeshPtr mesh) {
    mesh->indices.resize(mesh->indices.size() - 3);
    return mesh;
}

TEST(Mesh, KnowsASurfaceThatClosesRoundASpaceFacingOut) {
    // Closing is not enough: the box turned inside out has no gap but faces inward, so it must not
    // count. The plain box has separate corners for each face, so shared edges have to be
    // recognised by position and not by index.
    const struct {
        const char* shape;
        MeshPtr mesh;
        bool encloses;
    } cases[] = {
        {"a box, its faces' corners apart", Primitives::Box({1, 2, 3}), true},
        {"a box turned inside out", Turned(Primitives::Box({1, 1, 1})), false},
        {"a box with a hole", WithoutLastTriangle(Primitives::Box({1, 1, 1})), false},
        {"a flat square", Primitives::Plane(4, 2), false},
        {"a cylinder with no bottom", Primitives::Cylinder(1, 2), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mesh->encloses(0), c.encloses) << c.shape;
}

}  // namespace
}  // namespace engine
