/*
 * Checks that a camera's projections agree with one another and with values worked out by hand. A
 * fixture poses one perspective camera for a 1280 x 720 screen; the tests turn world points into
 * viewport or screen points, go back again, or cast rays. The last test compares the camera, after
 * each change, with a second one made on the same object. The screen size is static state that
 * outlives a test, so the tests that change it set it back.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class CameraProjection : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        GameObject& o = world.createObject("Camera");
        camera = &o.addComponent<Camera>();
        camera->fieldOfView = 50;
        o.transform().setPosition({2, 3, -4});
        o.transform().setEulerAngles({15, 30, 0});  // pitched down, turned right
    }
    World world;
    Camera* camera = nullptr;
};

// The points include a negative depth and viewport positions outside 0 to 1, so no conversion may
// clamp. For example (1.4, -0.3) lands at screen x 1.4 * 1280 = 1792 and y -0.3 * 720 = -216.
TEST_F(CameraProjection, GoesBothWaysAtAnyDepthWithoutClipping) {
    for (vec3 viewport :
         {vec3(0.5f, 0.5f, 10), vec3(0, 0, 1), vec3(1.4f, -0.3f, 250), vec3(0.2f, 0.9f, 0.01f), vec3(0.3f, 0.6f, -7)}) {
        // This local hides the fixture's world for the rest of the loop body.
        const vec3 world = camera->viewportToWorldPoint(viewport);
        const vec3 back = camera->worldToViewportPoint(world);
        EXPECT_NEAR(back.x, viewport.x, 1e-4f) << viewport.z;
        EXPECT_NEAR(back.y, viewport.y, 1e-4f) << viewport.z;
        EXPECT_NEAR(back.z, viewport.z, 1e-3f) << "depth is scene units along the view";
        const vec3 screen = camera->worldToScreenPoint(world);
        EXPECT_NEAR(screen.x, viewport.x * 1280, 0.05f);
        EXPECT_NEAR(screen.y, viewport.y * 720, 0.05f) << "screen y grows upward";
        const vec3 again = camera->screenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(again, world), 0, 1e-3f);
    }
}

TEST_F(CameraProjection, PutsTheLookedAtPointInTheMiddleAndThingsBehindAtNegativeDepth) {
    const vec3 ahead = camera->transform().position() + camera->transform().forward() * 20.0f;
    const vec3 centre = camera->worldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 640, 1e-2f);
    EXPECT_NEAR(centre.y, 360, 1e-2f);
    EXPECT_NEAR(centre.z, 20, 1e-4f);
    const vec3 behind = camera->transform().position() - camera->transform().forward() * 5.0f;
    EXPECT_NEAR(camera->worldToViewportPoint(behind).z, -5, 1e-4f);
    // Right of the view is right on the screen, up is up.
    EXPECT_GT(camera->worldToScreenPoint(ahead + camera->transform().right()).x, 640);
    EXPECT_GT(camera->worldToScreenPoint(ahead + camera->transform().up()).y, 360);
    // The top edge of the view is half the vertical field of view above the middle.
    const vec3 top =
        camera->transform().position() + camera->transform().rotation() * vec3(0, std::tan(glm::radians(25.0f)), 1) * 10.0f;
    // The tangent of 25 degrees is about 0.466, so the point lies 10 units ahead and 4.66 up, on
    // the top edge for the field of view of 50 set in SetUp.
    EXPECT_NEAR(camera->worldToViewportPoint(top).y, 1, 1e-4f);
}

TEST_F(CameraProjection, CastsRaysThroughScreenPoints) {
    const Ray middle = camera->screenPointToRay({640, 360, 0});
    EXPECT_NEAR(glm::dot(middle.direction, camera->transform().forward()), 1, 1e-5f);
    // The ray starts on the near plane, not at the camera. Only for the middle ray is that
    // distance the plane's depth; a ray off the axis meets the plane farther out.
    EXPECT_NEAR(glm::distance(middle.origin, camera->transform().position()), camera->nearClipPlane, 1e-4f);
    const vec3 target = camera->viewportToWorldPoint({0.8f, 0.2f, 30});
    const Ray corner = camera->viewportPointToRay({0.8f, 0.2f, 0});
    // Measured from the ray's own origin, the point at depth 30 must lie along the ray, because
    // all depths at one viewport point share a line through the camera.
    const vec3 toTarget = glm::normalize(target - corner.origin);
    EXPECT_NEAR(glm::dot(toTarget, corner.direction), 1, 1e-5f);
}

TEST_F(CameraProjection, MeasuresItsViewportInItsOwnTarget) {
    camera->viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(camera->pixelRect(), (Rect{640, 0, 640, 720}));
    EXPECT_NEAR(camera->worldToScreenPoint(camera->viewportToWorldPoint({0.5f, 0.5f, 5})).x, 960, 1e-2f);
    camera->targetTexture = std::make_shared<RenderTexture>(256, 256);
    EXPECT_EQ(camera->pixelRect(), (Rect{128, 0, 128, 256}));
    EXPECT_EQ(Camera::main(), nullptr) << "a camera that draws into a picture is not the main one";
    camera->targetTexture.reset();
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(CameraProjection, LooksStraightDownForTheMinimap) {
    camera->orthographic = true;
    camera->orthographicSize = 100;
    camera->transform().setPosition({10, 200, 20});
    camera->transform().setEulerAngles({90, 0, 0});
    Screen::setSize(400, 400);
    // An orthographic size of 100 is half the height, so the view spans 200 units. The point is 70
    // - 20 = 50 north of the camera: 0.5 + 50 / 200 = 0.75. Its depth is the camera's height, 200.
    const vec3 north = camera->worldToViewportPoint({10, 0, 70});
    EXPECT_NEAR(north.x, 0.5f, 1e-4f);
    EXPECT_NEAR(north.y, 0.75f, 1e-4f) << "+z is up on the map";
    EXPECT_NEAR(north.z, 200, 1e-3f);
    EXPECT_NEAR(camera->worldToViewportPoint({60, 0, 20}).x, 0.75f, 1e-4f) << "+x is right on the map";
    Screen::setSize(1280, 720);
}

// The camera keeps what it worked out from its pose and field of view between calls: whatever changed since, each
// projection must be exactly that of a camera that never projected before.
TEST_F(CameraProjection, ProjectsAfterEveryChangeAsAFreshCameraWould) {
    GameObject& rig = world.createObject("Rig");
    camera->gameObject().setParent(&rig);
    const vec3 point{7, 1, 30};
    // The comparisons are exact, so a stale value shows even when it is nearly right. Only the
    // settings copied below are matched: a case that changes another one, such as the target
    // texture, needs it copied here too.
    const auto expectFresh = [&](const char* after) {
        // On the same object, so that it stands exactly where the camera does.
        Camera& fresh = camera->gameObject().addComponent<Camera>();
        fresh.fieldOfView = camera->fieldOfView;
        fresh.viewport = camera->viewport;
        fresh.orthographic = camera->orthographic;
        fresh.orthographicSize = camera->orthographicSize;
        EXPECT_EQ(camera->worldToViewportPoint(point), fresh.worldToViewportPoint(point)) << after;
        EXPECT_EQ(camera->worldToScreenPoint(point), fresh.worldToScreenPoint(point)) << after;
        EXPECT_EQ(camera->viewportToWorldPoint({0.3f, 0.7f, 12}), fresh.viewportToWorldPoint({0.3f, 0.7f, 12})) << after;
        EXPECT_EQ(camera->worldToCameraMatrix(), fresh.worldToCameraMatrix()) << after;
        fresh.destroy();
    };
    // Projects once before the first change, so that there are kept results that could go stale.
    const vec3 before = camera->worldToScreenPoint(point);
    expectFresh("nothing");
    camera->transform().setPosition({1, 2, 3});
    expectFresh("a move of the camera");
    rig.transform().setEulerAngles({0, 40, 0});
    expectFresh("a turn of its parent");
    camera->fieldOfView = 35;
    expectFresh("a zoom");
    camera->viewport = {0.25f, 0, 0.5f, 1};
    expectFresh("another viewport");
    Screen::setSize(800, 600);
    expectFresh("another screen");
    camera->orthographic = true;
    expectFresh("a switch to orthographic");
    // Back at the first screen size, the result can differ from the first one only through the
    // pose and the camera's settings, which shows that those changes took effect.
    Screen::setSize(1280, 720);
    EXPECT_NE(camera->worldToScreenPoint(point), before);
}

}  // namespace
}  // namespace engine
