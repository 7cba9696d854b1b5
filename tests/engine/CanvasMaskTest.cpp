#include "CanvasFixture.h"

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/RectMask.h"

#include <cmath>
#include <optional>
#include <vector>

namespace engine {
namespace {

/// What a triangle list carries at a screen point, found in the triangle that holds it.
std::optional<CanvasVertex> Interpolated(const std::vector<CanvasVertex>& corners, const std::vector<std::uint32_t>& indices,
                                         vec2 p) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const CanvasVertex &a = corners[indices[i]], &b = corners[indices[i + 1]], &c = corners[indices[i + 2]];
        const vec2 ab = b.position - a.position, ac = c.position - a.position, ap = p - a.position;
        const float area = ab.x * ac.y - ab.y * ac.x;
        if (std::abs(area) < 1e-6f) continue;
        const float v = (ap.x * ac.y - ap.y * ac.x) / area, w = (ab.x * ap.y - ab.y * ap.x) / area, u = 1 - v - w;
        if (u < -1e-4f || v < -1e-4f || w < -1e-4f) continue;
        CanvasVertex out = a;
        out.uv = a.uv * u + b.uv * v + c.uv * w;
        out.shape = a.shape * u + b.shape * v + c.shape * w;
        return out;
    }
    return std::nullopt;
}

// A map far larger than the small window it scrolls and turns in: only the window's part is sent to be shaded, and
// every pixel of that part gets the same texture place and panel shape as the whole map would give it.
TEST_F(CanvasTest, AMaskedShapeIsCutToItsMaskAndShadesAsTheWholeShapeWould) {
    // The same map in two windows at the same place, one of them masked; one at a time is shown.
    auto windowWithMap = [&](const char* name) -> GameObject& {
        GameObject& window = element(*root, name, {-400, 200}, {240, 240});
        GameObject& map = element(window, "Map", {30, -20}, {1300, 1300});
        map.addComponent<Image>().setPanelStyle({12, 2, 0.3f, 0});
        return window;
    };
    GameObject& open = windowWithMap("Open");
    GameObject& masked = windowWithMap("Masked");
    masked.addComponent<RectMask>();
    const Rect mask = RectOf(masked)->screenRect();

    for (const float degrees : {0.0f, 37.0f}) {
        SCOPED_TRACE(degrees);
        for (GameObject* window : {&open, &masked}) window->children()[0]->transform().setLocalEulerAngles({0, 0, degrees});
        open.setActive(true);
        masked.setActive(false);
        const CanvasMesh& whole = canvasSystem.buildMesh();
        ASSERT_GE(whole.vertices.size(), 4u);
        const std::vector<CanvasVertex> wholeCorners = whole.vertices;
        const std::vector<std::uint32_t> wholeIndices = whole.indices;

        open.setActive(false);
        masked.setActive(true);
        const CanvasMesh& cut = canvasSystem.buildMesh();
        ASSERT_GE(cut.vertices.size(), 3u);
        for (const CanvasVertex& v : cut.vertices) {
            EXPECT_GE(v.position.x, mask.x - 1.01f);
            EXPECT_LE(v.position.x, mask.x + mask.width + 1.01f);
            EXPECT_GE(v.position.y, mask.y - 1.01f);
            EXPECT_LE(v.position.y, mask.y + mask.height + 1.01f);
        }
        // Sample the mask's pixels on a grid: each is covered by the cut shape, with the whole shape's values.
        for (float x = mask.x + 0.5f; x < mask.x + mask.width; x += 13)
            for (float y = mask.y + 0.5f; y < mask.y + mask.height; y += 13) {
                const auto expected = Interpolated(wholeCorners, wholeIndices, {x, y});
                const auto got = Interpolated(cut.vertices, cut.indices, {x, y});
                ASSERT_TRUE(expected.has_value());
                ASSERT_TRUE(got.has_value()) << "pixel " << x << ", " << y << " left out";
                EXPECT_NEAR(got->uv.x, expected->uv.x, 1e-4f);
                EXPECT_NEAR(got->uv.y, expected->uv.y, 1e-4f);
                EXPECT_NEAR(got->shape.x, expected->shape.x, 0.02f);
                EXPECT_NEAR(got->shape.y, expected->shape.y, 0.02f);
                EXPECT_NEAR(got->shape.z, expected->shape.z, 1e-3f);
                EXPECT_NEAR(got->shape.w, expected->shape.w, 1e-3f);
                // The panel's rim and its plain middle are drawn by different programs, but with the same style.
                EXPECT_EQ(vec3(got->style), vec3(expected->style));
            }
    }
}

TEST_F(CanvasTest, AShapeWhollyInsideItsMaskIsKeptAsItIsAndOneWhollyOutsideIsLeftOut) {
    GameObject& window = element(*root, "Window", {0, 0}, {400, 300});
    window.addComponent<RectMask>();
    GameObject& inside = element(window, "Inside", {10, 10}, {100, 60});
    inside.addComponent<Image>();
    GameObject& outside = element(window, "Outside", {0, 400}, {100, 60});
    outside.addComponent<Image>();

    const CanvasMesh& mesh = canvasSystem.buildMesh();
    ASSERT_FALSE(mesh.indices.empty());
    // Only the inner shape, uncut: its own corners bound every piece, and its pieces cover it once.
    const Rect r = RectOf(inside)->screenRect();
    for (const CanvasVertex& v : mesh.vertices) {
        EXPECT_TRUE(v.position.x >= r.x && v.position.x <= r.x + r.width) << v.position.x;
        EXPECT_TRUE(v.position.y >= r.y && v.position.y <= r.y + r.height) << v.position.y;
    }
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                   c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    EXPECT_NEAR(area, r.width * r.height, 0.5f);
}

}  // namespace
}  // namespace engine
