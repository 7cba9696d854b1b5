#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Environment.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/Sun.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

namespace engine {
namespace {

Color Hex(const char* hex) { return Color::FromHex(hex); }

/// A small lit yard: rolling-coloured ground, crates, a tank-like block with a turret, a smoke column, sparks and a
/// trail, seen from behind and above as the battle camera sees a tank.
class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            display = std::make_unique<Display>(DisplayOptions{.width = 960, .height = 540});
        } catch (const std::exception& error) {
            GTEST_SKIP() << error.what();
        }
        world.addSystem<RenderSystem>(world);
        loop = std::make_unique<FrameLoop>(world, display.get());

        GameObject& sun = world.createObject("Sun");
        sun.transform().setEulerAngles({50, 35, 0});
        sun.addComponent<Sun>();
        world.createObject("Environment").addComponent<Environment>();

        GameObject& cameraObject = world.createObject("Camera");
        camera = &cameraObject.addComponent<Camera>();
        camera->fieldOfView = 50;
        cameraObject.transform().setPosition({0, 4.5f, -12});
        cameraObject.transform().lookAt({0, 1, 2});

        solid("Ground", Primitives::Plane(400, 40, Hex("#7C8F5A").toVec4()), {0, 0, 0});
        for (int i = 0; i < 6; ++i) {
            const float x = -9.0f + 3.6f * static_cast<float>(i);
            solid("Crate", Primitives::Box({1.6f, 1.6f, 1.6f}, Hex("#A47A4C").toVec4()),
                  {x, 0.8f, 9.0f + static_cast<float>(i % 2) * 3});
        }
        // As on the game's tanks, the root stands on the ground and the hull is a child.
        tank = &world.createObject("Tank");
        tank->transform().setPosition({0, 0, 2});
        GameObject& hull = tank->createChild("Hull");
        hull.transform().setLocalPosition({0, 0.9f, 0});
        addRenderer(hull, Primitives::Box({3.2f, 1.2f, 5.6f}, Hex("#5E7049").toVec4()));
        GameObject& turret = tank->createChild("Turret");
        turret.transform().setLocalPosition({0, 1.8f, -0.2f});
        addRenderer(turret, Primitives::Box({2.2f, 0.8f, 2.6f}, Hex("#6B7F53").toVec4()));
        GameObject& gun = turret.createChild("Gun");
        gun.transform().setLocalPosition({0, 0.1f, 2.6f});
        addRenderer(gun, Primitives::Box({0.3f, 0.3f, 3.2f}, Hex("#4A5A3A").toVec4()));
        tank->addComponent<BlobShadow>();

        GameObject& sphere = solid("Rock", Primitives::Sphere(1.6f, 20, Hex("#8D8A84").toVec4()), {6, 1.0f, 4});
        (void)sphere;
        solid("Tower", Primitives::Cylinder(1.2f, 7, 20, Hex("#B8AE9A").toVec4()), {-7, 0, 5});

        GameObject& smoke = world.createObject("Smoke");
        smoke.transform().setPosition({-3.5f, 0.3f, 6});
        smoke.transform().setEulerAngles({-90, 0, 0});
        auto& s = smoke.addComponent<ParticleSystem>();
        s.looping = true;
        s.rateOverTime = 30;
        s.startLifetime = {2.0f, 3.0f};
        s.startSpeed = {1.5f, 2.5f};
        s.startSize = {0.8f, 1.4f};
        s.endSize = 3;
        s.startColor = Color(0.55f, 0.55f, 0.55f, 0.7f);
        s.endColor = Color(0.75f, 0.75f, 0.75f, 0);
        s.coneAngle = 12;
        smokeSystem = &s;

        GameObject& sparks = world.createObject("Sparks");
        sparks.transform().setPosition({3, 1.2f, 5});
        sparks.transform().setEulerAngles({-60, 0, 0});
        auto& p = sparks.addComponent<ParticleSystem>();
        p.looping = true;
        p.rateOverTime = 60;
        p.startLifetime = {0.4f, 0.8f};
        p.startSpeed = {4, 8};
        p.startSize = {0.15f, 0.3f};
        p.gravity = 1;
        p.additive = true;
        p.startColor = Color(1, 0.8f, 0.35f, 1);
        p.endColor = Color(1, 0.35f, 0.1f, 0);
        p.coneAngle = 35;

        GameObject& shell = world.createObject("Shell");
        shell.transform().setPosition({-6, 2, 0});
        auto& trail = shell.addComponent<TrailRenderer>();
        trail.time = 1;
        trail.startWidth = 0.35f;
        trail.startColor = Color(1, 0.9f, 0.6f, 1);
        trail.endColor = Color(1, 0.6f, 0.2f, 0);
        trail.additive = true;
        shellObject = &shell;
    }

    void TearDown() override {
        world.destroyAll();
        loop.reset();
        display.reset();
    }

    MeshRenderer& addRenderer(GameObject& o, MeshPtr mesh) {
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.sharedMaterials = {std::make_shared<Material>()};
        return r;
    }
    GameObject& solid(const char* name, MeshPtr mesh, vec3 at) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        addRenderer(o, std::move(mesh));
        return o;
    }

    /// Runs a second and a half, with the shell flying so that its trail has a length.
    Picture settle() {
        for (int i = 0; i < 45; ++i) {
            shellObject->transform().translate({0.25f, 0.02f, 0.15f});
            loop->advance(loop->virtualStep());
        }
        return loop->screenshot();
    }

    static float Brightness(const Picture& image, vec2 viewport) {
        const int x = static_cast<int>(viewport.x * static_cast<float>(image.width));
        const int y = static_cast<int>((1 - viewport.y) * static_cast<float>(image.height));
        const auto* p = image.pixel(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
        return (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
    }
    static void Save(const Picture& image, const char* name) {
        const auto folder = std::filesystem::path(TREADLINE_BINARY_DIR) / "pictures";
        std::filesystem::create_directories(folder);
        image.savePng(folder / name);
    }

    World world;
    std::unique_ptr<Display> display;
    std::unique_ptr<FrameLoop> loop;
    Camera* camera = nullptr;
    GameObject* tank = nullptr;
    GameObject* shellObject = nullptr;
    ParticleSystem* smokeSystem = nullptr;
};

TEST_F(RenderScene, DrawsALitShadowedSceneWithParticles) {
    const Picture image = settle();
    Save(image, "lit-scene.png");
    ASSERT_EQ(image.width, Screen::width());

    // The tank's shadow falls on the ground away from the sun; the sun is behind-left of the view.
    const vec3 tankBase = camera->worldToViewportPoint({0, 0.02f, 2});
    const vec3 shadowed = camera->worldToViewportPoint({-1.2f, 0.0f, 5.6f});
    const vec3 openGround = camera->worldToViewportPoint({3.5f, 0.0f, -2.5f});
    EXPECT_GT(tankBase.z, 0);
    EXPECT_LT(Brightness(image, shadowed), Brightness(image, openGround) * 0.85f) << "no shadow behind the tank";
    // The sky is a gradient: lighter at the horizon than overhead.
    camera->transform().lookAt(camera->transform().position() + vec3(0, 0.6f, 1));
    const Picture sky = loop->screenshot();
    EXPECT_GT(Brightness(sky, {0.5f, 0.35f}), Brightness(sky, {0.5f, 0.98f})) << "the sky has no gradient";
    EXPECT_GT(smokeSystem->particles().size(), 20u);
}

TEST_F(RenderScene, LeavesOutWhatNoCameraSees) {
    (void)settle();
    const auto before = world.system<RenderSystem>()->lastFrame();
    for (int i = 0; i < 5; ++i) solid("BehindTheCamera", Primitives::Box({1, 1, 1}), {0, 1, -30.0f - static_cast<float>(i)});
    (void)loop->screenshot();
    const auto after = world.system<RenderSystem>()->lastFrame();
    EXPECT_EQ(after.culled, before.culled + 5);
    EXPECT_GT(after.triangles, 0);
}

TEST_F(RenderScene, LowestQualityKeepsBakedLightAndPutsABlobUnderTheTank) {
    world.system<RenderSystem>()->setQuality(RenderQuality::Low);
    const Picture image = settle();
    Save(image, "lit-scene-low.png");
    const vec3 beside = camera->worldToViewportPoint({1.95f, 0.0f, 2});
    const vec3 open = camera->worldToViewportPoint({3.5f, 0.0f, -2.5f});
    EXPECT_LT(Brightness(image, beside), Brightness(image, open) * 0.95f) << "no blob at the tank's edge";
}

// The shadow map leaves out the faces turned from the sun, as the picture leaves out those turned from the camera:
// a roof whose face looks down at the ground casts a shadow when it is two-sided and none when it is one-sided.
TEST_F(RenderScene, ASurfaceTurnedFromTheSunCastsAShadowWhenItIsTwoSided) {
    GameObject& roof = solid("Roof", Primitives::Plane(3), {-4, 2.5f, -4});
    roof.transform().setEulerAngles({180, 0, 0});
    Material& material = roof.getComponent<MeshRenderer>()->material();
    const vec3 toward = world.findObjectOfType<Sun>()->transform().forward();
    ASSERT_LT(toward.y, 0);
    const vec3 under = roof.transform().position() + toward * (roof.transform().position().y / -toward.y);
    const vec3 shade = camera->worldToViewportPoint(under);
    const vec3 open = camera->worldToViewportPoint(under + vec3(-3, 0, 0));
    for (const bool twoSided : {true, false}) {
        material.doubleSided = twoSided;
        const Picture image = settle();
        const float ratio = Brightness(image, shade) / Brightness(image, open);
        if (twoSided)
            EXPECT_LT(ratio, 0.85f) << "no shadow under the two-sided roof";
        else
            EXPECT_GT(ratio, 0.95f) << "a shadow under the one-sided roof, which the sun sees from behind";
    }
}

// What never moves keeps its depths in the shadow map from frame to frame: after the view moves a little, the
// picture is the one drawn with every caster drawn again, moving tank and all, for fewer draws.
TEST_F(RenderScene, KeepsTheShadowsOfWhatNeverMovesAsTheViewMoves) {
    for (GameObject* effect : {&smokeSystem->gameObject(), shellObject, world.find("Sparks")})
        if (effect) effect->setActive(false);
    GameObject& yard = world.createObject("Yard");
    for (int i = 0; i < 4; ++i) {
        GameObject& wall = yard.createChild("Wall");
        wall.transform().setPosition({-6.0f + 4.0f * static_cast<float>(i), 2, -3});
        addRenderer(wall, Primitives::Box({1, 4, 1}, Color::FromHex("#9A8F7C").toVec4())).isStatic = true;
    }
    ASSERT_GT(StaticBatching::Combine(yard), 0);
    (void)settle();

    auto* render = world.system<RenderSystem>();
    camera->transform().translate({1.3f, 0.2f, 0.7f});
    tank->transform().translate({0.6f, 0, 0.4f});
    const Picture kept = loop->screenshot();
    const int keptDraws = render->lastFrame().drawCalls;
    // A view that goes far and comes back has every still caster drawn again.
    camera->transform().translate({60, 0, 0});
    (void)loop->screenshot();
    camera->transform().translate({-60, 0, 0});
    const Picture fresh = loop->screenshot();
    EXPECT_LT(keptDraws, render->lastFrame().drawCalls) << "the still casters were drawn again";
    Save(kept, "still-shadows-kept.png");
    Save(fresh, "still-shadows-fresh.png");

    int differing = 0;
    for (std::size_t i = 0; i < kept.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(kept.rgba[i + c] - fresh.rgba[i + c]) > 4) {
                ++differing;
                break;
            }
    EXPECT_LT(differing, kept.width * kept.height / 5000) << differing << " pixels: the kept shadows are not where they fall";
}

// Still props whose materials differ only in their tint are drawn as one batch, each in its own colour; a glass
// prop and a two-sided one keep batches of their own. The picture is the one drawn before batching, at either end
// of the qualities.
TEST_F(RenderScene, BatchesPropsThatDifferOnlyInTintTogetherInTheirOwnColours) {
    for (GameObject* effect : {&smokeSystem->gameObject(), shellObject, world.find("Sparks")})
        if (effect) effect->setActive(false);
    auto* render = world.system<RenderSystem>();
    GameObject& yard = world.createObject("Yard");
    const auto red = std::make_shared<Material>(Hex("#C0392B")), blue = std::make_shared<Material>(Hex("#2E86C1"));
    const auto glass = std::make_shared<Material>(Color(0.6f, 0.8f, 0.9f, 0.5f), Material::Shading::Transparent);
    const auto sheet = std::make_shared<Material>(Hex("#C0392B"));
    sheet->doubleSided = true;
    const auto prop = [&](float x, const MaterialPtr& material) {
        GameObject& o = yard.createChild("Prop");
        o.transform().setPosition({x, 1, 4});
        auto& r = addRenderer(o, Primitives::Box({1.4f, 2, 1.4f}));
        r.sharedMaterials = {material};
        r.isStatic = true;
    };
    prop(-4.5f, red);
    prop(-1.5f, blue);
    prop(1.5f, glass);
    prop(4.5f, sheet);
    const auto draw = [&](RenderQuality quality) {
        render->setQuality(quality);
        return std::pair{settle(), render->lastFrame().drawCalls};
    };
    const auto [lowBefore, lowDrawsBefore] = draw(RenderQuality::Low);
    const auto [highBefore, highDrawsBefore] = draw(RenderQuality::High);
    ASSERT_EQ(StaticBatching::Combine(yard), 3);
    const auto [lowAfter, lowDrawsAfter] = draw(RenderQuality::Low);
    const auto [highAfter, highDrawsAfter] = draw(RenderQuality::High);
    EXPECT_EQ(lowDrawsAfter, lowDrawsBefore - 1);
    EXPECT_LT(highDrawsAfter, highDrawsBefore);
    EXPECT_EQ(red->tint().toVec4(), Hex("#C0392B").toVec4()) << "batching changed a prop's own material";
    Save(highAfter, "tinted-batch.png");
    for (const auto& [before, after] : {std::pair{&lowBefore, &lowAfter}, std::pair{&highBefore, &highAfter}}) {
        int differing = 0;
        for (std::size_t i = 0; i < before->rgba.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(before->rgba[i + c] - after->rgba[i + c]) > 4) {
                    ++differing;
                    break;
                }
        EXPECT_LT(differing, before->width * before->height / 5000) << differing << " pixels changed by batching";
    }
}

// A batch of crates over many squares of the ground, some of them behind the camera, draws only the squares it sees:
// each alone at the higher qualities, and those that follow one another in runs at the lowest, which is bound by
// the work of each draw. Either way the picture is the one drawn before batching.
TEST_F(RenderScene, DrawsTheSquaresOfABatchThatItSeesInRunsAtTheLowestQuality) {
    for (GameObject* effect : {&smokeSystem->gameObject(), shellObject, world.find("Sparks")})
        if (effect) effect->setActive(false);
    camera->shadows = false;  // so that every draw counted is one of the picture
    auto* render = world.system<RenderSystem>();
    GameObject& yard = world.createObject("Yard");
    const auto crate = Primitives::Box({1.5f, 1.5f, 1.5f}, Hex("#A47A4C").toVec4());
    int crates = 0;
    for (int x = -6; x <= 6; ++x)
        for (int z = -8; z <= 4; ++z) {  // half of them behind the camera
            GameObject& o = yard.createChild("Crate");
            o.transform().setPosition({static_cast<float>(x) * 14 + 7, 0.75f, static_cast<float>(z) * 14 + 20});
            addRenderer(o, crate).isStatic = true;
            ++crates;
        }
    struct Frame {
        Picture picture;
        RenderSystem::Stats stats;
    };
    const auto draw = [&](RenderQuality quality) {
        render->setQuality(quality);
        Picture picture = settle();
        return Frame{std::move(picture), render->lastFrame()};
    };
    const Frame lowBefore = draw(RenderQuality::Low), highBefore = draw(RenderQuality::High);
    ASSERT_EQ(StaticBatching::Combine(yard), 1);
    const Frame lowAfter = draw(RenderQuality::Low), highAfter = draw(RenderQuality::High);

    // Draws the batch added, less the crates it replaced: the squares seen at high quality, the runs at the lowest.
    const int squares = highAfter.stats.drawCalls - highBefore.stats.drawCalls;
    const int runs = lowAfter.stats.drawCalls - lowBefore.stats.drawCalls;
    EXPECT_LT(runs, squares);
    const int yardTriangles = crates * static_cast<int>(crate->triangleCount());
    EXPECT_LT(highAfter.stats.triangles, highBefore.stats.triangles + yardTriangles / 2) << "squares out of view were drawn";
    EXPECT_LT(lowAfter.stats.triangles, lowBefore.stats.triangles + yardTriangles / 2) << "squares out of view were drawn";
    Save(lowAfter.picture, "batch-squares-low.png");
    for (const auto& [before, after] : {std::pair{&lowBefore, &lowAfter}, std::pair{&highBefore, &highAfter}}) {
        int differing = 0;
        for (std::size_t i = 0; i < before->picture.rgba.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(before->picture.rgba[i + c] - after->picture.rgba[i + c]) > 4) {
                    ++differing;
                    break;
                }
        EXPECT_LT(differing, before->picture.width * before->picture.height / 5000) << differing << " pixels changed";
    }
}

// Far background scenery is left out at the lowest quality only, and batching keeps it apart from the cover
// beside it, which is drawn at any distance.
TEST_F(RenderScene, TheLowestQualityDrawsBackgroundSceneryOnlyNearTheCamera) {
    auto* render = world.system<RenderSystem>();
    const auto triangles = [&](RenderQuality quality) {
        render->setQuality(quality);
        (void)loop->screenshot();
        return render->lastFrame().triangles;
    };
    (void)settle();
    const int lowBefore = triangles(RenderQuality::Low), highBefore = triangles(RenderQuality::High);

    GameObject& yard = world.createObject("Yard");
    const auto box = Primitives::Box({2, 2, 2});
    const auto prop = [&](vec3 at, bool scenery) {
        GameObject& o = yard.createChild("Prop");
        o.transform().setPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = box;
        r.isStatic = true;
        r.scenery = scenery;
    };
    const float far = RenderSystem::kLowSceneryDistance + 40;
    prop({10, 1, 40}, true);    // near scenery
    prop({10, 1, far}, true);   // far scenery
    prop({14, 1, far}, true);   // far scenery
    prop({18, 1, far}, false);  // far cover, in the same square of the ground
    ASSERT_EQ(StaticBatching::Combine(yard), 2);

    const int each = static_cast<int>(box->triangleCount());
    EXPECT_EQ(triangles(RenderQuality::Low) - lowBefore, 2 * each) << "the near scenery and the far cover";
    EXPECT_EQ(triangles(RenderQuality::High) - highBefore, 4 * each);
}

// A white square turned on a black ground, seen straight on: the higher qualities smooth its edges, the lowest
// leaves them stepped, and neither changes what lies wholly inside or outside it.
TEST_F(RenderScene, TheHigherQualitiesSmoothEdgesAndLeaveFlatPartsAsTheyAre) {
    camera->orthographic = true;
    camera->orthographicSize = 12;
    camera->clear = Camera::Clear::Color;
    camera->backgroundColor = Color(0, 0, 0, 1);
    camera->transform().setPosition({0, 100, 0});
    camera->transform().setEulerAngles({-90, 0, 0});
    GameObject& square = world.createObject("Square");
    square.transform().setPosition({0, 110, 0});
    square.transform().setEulerAngles({0, 20, 0});
    addRenderer(square, Primitives::Box({8, 1, 8})).sharedMaterials = {
        std::make_shared<Material>(Color(1, 1, 1, 1), Material::Shading::Unlit)};

    struct Counts {
        int between = 0, white = 0, black = 0;
    };
    const auto count = [&](RenderQuality quality) {
        world.system<RenderSystem>()->setQuality(quality);
        const Picture image = settle();
        Counts c;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const int v = image.pixel(x, y)[1];
                (v >= 250 ? c.white : v <= 5 ? c.black : c.between)++;
            }
        return c;
    };
    const Counts low = count(RenderQuality::Low);
    const Counts high = count(RenderQuality::High);
    const Counts medium = count(RenderQuality::Medium);
    EXPECT_GT(low.white, 20000) << "the square is drawn";
    EXPECT_LT(low.between, 20) << "the lowest quality's edges are stepped";
    // The square's edge is about 4 x 180 pixels long: most of the pixels it crosses take a share of both sides.
    for (const Counts& smoothed : {high, medium}) {
        EXPECT_GT(smoothed.between, 300) << "the edges are smoothed";
        EXPECT_LT(smoothed.between, 3000) << "only the edges";
        EXPECT_GT(smoothed.white, low.white - 3000) << "the inside stays white";
        EXPECT_GT(smoothed.black, low.black - 3000) << "the ground stays black";
    }

    // What lies off the edges is the new picture, not what the window held before.
    camera->backgroundColor = Color(0.5f, 0.5f, 0.5f, 1);
    const Picture grey = settle();
    int greyGround = 0, stillBlack = 0;
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x) {
            const int v = grey.pixel(x, y)[1];
            greyGround += v >= 120 && v <= 136;
            stillBlack += v <= 5;
        }
    EXPECT_GT(greyGround, low.black - 3000) << "the ground turns grey";
    EXPECT_EQ(stillBlack, 0);
}

TEST_F(RenderScene, OutlinesTheAimedTankAndShowsAnotherThroughAWall) {
    auto& outline = tank->addComponent<Outline>();
    GameObject& wall = solid("Wall", Primitives::Box({8, 4, 0.5f}, Hex("#9A8F80").toVec4()), {6, 2, 8});
    GameObject& hidden = solid("Hidden", Primitives::Box({3, 1.2f, 5}, Hex("#5E7049").toVec4()), {6, 0.9f, 12});
    (void)wall;
    auto& xray = hidden.addComponent<Outline>();
    GameObject& behind = solid("Behind", Primitives::Box({3, 1.2f, 3}, Hex("#5E7049").toVec4()), {3.5f, 0.9f, 12});
    auto& aimedBehind = behind.addComponent<Outline>();
    // Only the outlines may differ between the two pictures.
    for (const char* moving : {"Smoke", "Sparks", "Shell"}) world.find(moving)->setActive(false);
    const Picture before = settle();
    outline.show(0);
    xray.show(1);
    aimedBehind.show(0);
    const Picture after = loop->screenshot();
    Save(after, "outline.png");
    auto changed = [&](vec3 worldPoint, vec2 pixels) {
        if (after.empty()) return false;
        const vec3 v = camera->worldToScreenPoint(worldPoint);
        const int x = static_cast<int>(v.x + pixels.x), y = after.height - 1 - static_cast<int>(v.y + pixels.y);
        const auto* a = before.pixel(x, y);
        const auto* b = after.pixel(x, y);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
    };
    // Just right of the hull's near right edge, and over the wall where the hidden tank stands.
    EXPECT_TRUE(changed({1.6f, 0.9f, -0.8f}, {1.5f, 0})) << "no outline on channel 0";
    EXPECT_FALSE(changed({1.6f, 0.9f, -0.8f}, {12, 0})) << "the outline is too wide";
    EXPECT_TRUE(changed({6, 1.0f, 12}, {0, 0})) << "channel 1 does not show through the wall";
    EXPECT_FALSE(changed({3.5f, 0.9f, 12}, {0, 0})) << "channel 0 paints over a hidden part";
    outline.hide(0);
    xray.hide(1);
    EXPECT_FALSE(outline.shown(0));
}

TEST_F(RenderScene, DrawsATopDownViewIntoAPictureForTheMinimap) {
    GameObject& above = world.createObject("MinimapCamera");
    auto& map = above.addComponent<Camera>();
    map.orthographic = true;
    map.orthographicSize = 12;
    map.clear = Camera::Clear::Color;
    map.backgroundColor = Color(0, 0, 0, 1);
    map.targetTexture = std::make_shared<RenderTexture>(128, 128);
    above.transform().setPosition({0, 60, 2});
    above.transform().setEulerAngles({90, 0, 0});
    const Picture screen = settle();
    const Picture picture = map.targetTexture->read();
    ASSERT_EQ(picture.width, 128);
    Save(picture, "minimap.png");
    EXPECT_NE(map.targetTexture->textureHandle(), 0u);
    EXPECT_EQ(Camera::main(), camera) << "the map's camera is not the main one";
    // The tank's turret (green) fills the middle; the crates (brown) are north, at the top of the picture.
    const auto* middle = picture.pixel(64, 64);
    EXPECT_GT(middle[1], middle[0]);
    EXPECT_GT(middle[1], middle[2]);
    const vec3 crate = map.worldToViewportPoint({-1.8f, 0.8f, 9});
    const auto* north = picture.pixel(static_cast<int>(crate.x * 128), static_cast<int>((1 - crate.y) * 128));
    EXPECT_GT(north[0], north[2] + 30) << "a crate is brown";
    EXPECT_LT(crate.y, 1);
    EXPECT_GT(crate.y, 0.75f);
    EXPECT_EQ(screen.width, Screen::width()) << "the window's picture is drawn as well";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Surfaces, ScrollAndTintTheirTexture) {
    std::unique_ptr<Display> display;
    try {
        display = std::make_unique<Display>(DisplayOptions{.width = 64, .height = 64, .samples = 0});
    } catch (const std::exception& error) {
        GTEST_SKIP() << error.what();
    }
    World world;
    world.addSystem<RenderSystem>(world);
    FrameLoop loop(world, display.get());
    GameObject& eye = world.createObject("Camera");
    auto& camera = eye.addComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 0.5f;
    eye.transform().setPosition({0, 0, -2});
    GameObject& track = world.createObject("Track");
    track.transform().setEulerAngles({-90, 0, 0});  // the plane's face turned toward the camera
    auto& renderer = track.addComponent<MeshRenderer>();
    renderer.mesh = Primitives::Plane(1);
    auto material = std::make_shared<Material>(Color(1, 1, 1), Material::Shading::Unlit);
    material->texture = std::make_shared<Texture>(Picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}});  // red, blue
    renderer.sharedMaterials = {material};

    auto left = [&] {
        const Picture shot = loop.screenshot();
        return std::array<int, 3>{shot.pixel(16, 32)[0], shot.pixel(16, 32)[1], shot.pixel(16, 32)[2]};
    };
    auto near = [](std::array<int, 3> seen, std::array<int, 3> wanted) {
        for (std::size_t i = 0; i < 3; ++i)
            if (std::abs(seen[i] - wanted[i]) > 8) return false;
        return true;
    };
    EXPECT_TRUE(near(left(), {255, 0, 0})) << "red on the left";
    renderer.material().setTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_TRUE(near(left(), {0, 0, 255})) << "half a turn of the texture";
    EXPECT_EQ(material->textureOffset, vec2(0)) << "the shared material is untouched";
    renderer.material().setColor("_Color", Color(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(near(left(), {0, 0, 128})) << "tinted";
    world.destroyAll();
}

}  // namespace
}  // namespace engine
