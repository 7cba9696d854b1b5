#include "CanvasFixture.h"

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/SpriteAtlas.h"

#include <cstdint>
#include <vector>

namespace engine {
namespace {

// A shape joins an earlier batch of its kind only when nothing drawn since then lies under it: what overlaps keeps
// its order, what stands apart shares a draw.
TEST_F(CanvasTest, ShapesThatOverlapKeepTheirOrderAndTheOthersShareBatches) {
    const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    ASSERT_TRUE(canvasSystem.sprites().add("Solid", 8, 8, white.data()));
    const auto picture = [&](const char* name, vec2 at, float size) {
        element(*root, name, at, {size, size}).addComponent<Image>().setSprite("Solid");
    };
    picture("Below", {-300, 0}, 32);
    element(*root, "Panel", {-300, 0}, {30, 30}).addComponent<Image>();
    picture("Apart", {300, 0}, 32);
    picture("Above", {-300, 0}, 16);

    const CanvasMesh& mesh = canvasSystem.buildMesh();
    ASSERT_EQ(mesh.batches.size(), 3u);
    EXPECT_EQ(mesh.batches[0].kind, VertexKind::Sprite);
    EXPECT_EQ(mesh.batches[1].kind, VertexKind::Panel);
    EXPECT_EQ(mesh.batches[2].kind, VertexKind::Sprite);
    EXPECT_EQ(mesh.batches[0].indexCount, 12u) << "the picture that stands apart joins the first one";
    EXPECT_EQ(mesh.batches[2].indexCount, 6u) << "the picture over the panel comes after it";
    // The last batch is the small picture over the panel.
    for (std::uint32_t i = mesh.batches[2].firstIndex; i < mesh.batches[2].firstIndex + mesh.batches[2].indexCount; ++i) {
        const vec2 p = mesh.vertices[mesh.indices[i]].position;
        EXPECT_NEAR(std::abs(p.x - 340), 8, 1e-3f);
        EXPECT_NEAR(std::abs(p.y - 360), 8, 1e-3f);
    }
    std::uint32_t next = 0;
    for (const CanvasBatch& batch : mesh.batches) {
        EXPECT_EQ(batch.firstIndex, next);
        next += batch.indexCount;
    }
    EXPECT_EQ(next, mesh.indices.size());
}

}  // namespace
}  // namespace engine
