// treadline-gallery DIR [--size WxH] [--language CODE] [--assets FOLDER] [--only PREFIX]...
//
// Draws every tank, every arena and every effect with the game's renderer and writes one PNG a picture into DIR,
// with triangles.txt: the triangles of each battle view at each quality level, from the renderer's statistics.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Environment.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/LodGroup.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatchRoot.h"
#include "engine/render/Sun.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct Options {
    fs::path out;
    int width = 1280;
    int height = 720;
    std::string language = "en";
    fs::path assets = TREADLINE_ASSET_DIR;
    std::vector<std::string> only;  ///< Prefixes of picture names; empty for all.
};

// The tanks of the game data, by class: main battle tanks, light tanks, destroyers.
const std::vector<std::string> kTanks = {
    "BulwarkTank", "WardenTank", "RampartTank", "CitadelTank", "MonolithTank", "HornetTank",   "MartenTank",  "LynxTank",
    "KestrelTank", "WraithTank", "LancerTank",  "PikeTank",    "HalberdTank",  "BasiliskTank", "ObeliskTank",
};
const std::vector<std::string> kArenas = {"TrainingGround", "DesertRefinery", "SnowRailYard", "RiverVillage", "HarbourDusk"};

bool Uniform(const Picture& image) {
    if (image.empty()) return true;
    for (std::size_t i = 4; i < image.rgba.size(); i += 4)
        if (std::memcmp(&image.rgba[i], image.rgba.data(), 3) != 0) return false;
    return true;
}

/// Makes one picture after another in fresh worlds on one window.
class Gallery {
public:
    explicit Gallery(Options options)
        : _options(std::move(options)), _display({.width = _options.width, .height = _options.height, .resizable = false}) {
        Screen::setSize(_options.width, _options.height);
        fs::create_directories(_options.out);
    }

    bool wanted(const std::string& name) const {
        if (_options.only.empty()) return true;
        for (const auto& prefix : _options.only)
            if (name.starts_with(prefix)) return true;
        return false;
    }

    /// Builds a scene with `build`, lets `seconds` pass, draws it and writes it as `name`.png. Returns the triangles.
    int picture(const std::string& name, RenderQuality quality, double seconds, const std::function<void(World&)>& build,
                bool save = true) {
        World world;
        World::setCurrent(&world);
        auto& renderer = world.addSystem<RenderSystem>(world);
        renderer.setQuality(quality);
        build(world);
        FrameLoop loop(world, &_display);
        if (seconds > 0) loop.advance(seconds);
        const Picture image = loop.screenshot();
        const int triangles = renderer.lastFrame().triangles;
        if (triangles == 0 || Uniform(image)) throw std::runtime_error(name + ": nothing was drawn");
        if (save) {
            image.savePng(_options.out / (name + ".png"));
            std::printf("%s.png  %d triangles, %d draws\n", name.c_str(), triangles, renderer.lastFrame().drawCalls);
            _written.push_back(name);
        }
        world.destroyAll();
        World::setCurrent(nullptr);
        return triangles;
    }

    const Options& options() const { return _options; }
    std::shared_ptr<Model> model(const std::string& resource) {
        auto& cached = _models[resource];
        if (!cached) cached = Model::Load(_options.assets / (resource + ".glb"));
        return cached;
    }
    TexturePtr sprite(const std::string& name) {
        auto& cached = _sprites[name];
        if (!cached) cached = Texture::Load(_options.assets / "Media/Effects" / (name + ".png"));
        return cached;
    }
    std::size_t written() const { return _written.size(); }

private:
    Options _options;
    Display _display;
    std::map<std::string, std::shared_ptr<Model>> _models;
    std::map<std::string, TexturePtr> _sprites;
    std::vector<std::string> _written;
};

void AddLight(World& world, vec3 sunAngles = {45, 210, 0}) {
    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles(sunAngles);
    sun.addComponent<Sun>();
    world.createObject("Environment").addComponent<Environment>();
}

Camera& AddCamera(World& world, vec3 at, vec3 lookAt, float fieldOfView = 50) {
    GameObject& eye = world.createObject("Camera");
    auto& camera = eye.addComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    eye.transform().setPosition(at);
    eye.transform().lookAt(lookAt);
    return camera;
}

void AddGround(World& world, const char* colour = "#7E8A5C") {
    GameObject& ground = world.createObject("Ground");
    auto& r = ground.addComponent<MeshRenderer>();
    r.mesh = Primitives::Plane(600, 60, Color::FromHex(colour).toVec4());
    r.sharedMaterials = {std::make_shared<Material>(Color(1, 1, 1, 1))};
    r.isStatic = true;
}

/// Places a tank on the ground at `at`, its front towards `heading` degrees about +y.
GameObject& AddTank(Gallery& gallery, World& world, const std::string& prefab, vec3 at, float heading) {
    GameObject& tank = world.adoptRoot(gallery.model("Tanks/" + prefab + "/" + prefab)->instantiate(world));
    tank.transform().setPosition(at);
    tank.transform().setEulerAngles({0, heading, 0});
    tank.addComponent<BlobShadow>();
    // The tank's levels of detail switch at 35 m and 80 m whatever its size, as seen with a 60 degree view.
    if (auto* lod = tank.getComponent<LodGroup>(); lod && lod->levelCount() == 3) {
        const float perMetre = 1.0f / (2 * std::tan(glm::radians(30.0f)));
        lod->size = 1;
        lod->setThreshold(0, perMetre / 35);
        lod->setThreshold(1, perMetre / 80);
    }
    return tank;
}

/// A camera `distance` metres away in front and to the model's left, three quarters round, a little above.
vec3 ThreeQuarter(float distance, float height) {
    // The model's front is +z and, in this world's axes, its left is -x.
    const float angle = glm::radians(38.0f);
    return {-std::sin(angle) * distance, height, std::cos(angle) * distance};
}

void Tanks(Gallery& gallery) {
    for (const auto& prefab : kTanks) {
        const std::string name = "Tank_" + prefab.substr(0, prefab.size() - 4);
        if (gallery.wanted(name)) {
            gallery.picture(name, RenderQuality::High, 0.1, [&](World& world) {
                AddLight(world);
                AddGround(world);
                AddTank(gallery, world, prefab, {0, 0, 0}, 0);
                AddCamera(world, ThreeQuarter(14, 4.2f) + vec3(0, 0, 1.5f), {0, 1.1f, 1.5f}, 42);
            });
        }
        if (gallery.wanted(name + "_100m")) {
            gallery.picture(name + "_100m", RenderQuality::High, 0.1, [&](World& world) {
                AddLight(world);
                AddGround(world);
                AddTank(gallery, world, prefab, {0, 0, 0}, 90);
                AddCamera(world, {0, 4, 100}, {0, 1.2f, 0}, 50);
            });
        }
    }
    // The three classes side by side at 100 m: the outline alone must tell them apart.
    if (gallery.wanted("Tanks_Classes_100m")) {
        gallery.picture("Tanks_Classes_100m", RenderQuality::High, 0.1, [&](World& world) {
            AddLight(world);
            AddGround(world);
            const char* lineup[] = {"BulwarkTank", "HornetTank", "LancerTank", "CitadelTank", "KestrelTank", "ObeliskTank"};
            for (int i = 0; i < 6; ++i) AddTank(gallery, world, lineup[i], {-27.5f + 11.0f * static_cast<float>(i), 0, 0}, 90);
            AddCamera(world, {0, 4, 100}, {0, 1.2f, 0}, 50);
        });
    }
}

GameObject* FindDeep(GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (GameObject* child : root.children())
        if (GameObject* found = FindDeep(*child, name)) return found;
    return nullptr;
}

/// The sky and air of each arena: a clear day, a hazy desert, a pale winter, a damp river morning, a harbour at dusk.
Environment::Settings Air(const std::string& arena) {
    Environment::Settings air;
    if (arena == "DesertRefinery") {
        air.skyZenith = Color::FromHex("#4F86C2");
        air.skyHorizon = Color::FromHex("#E6D3B0");
        air.fogStart = 50;
        air.fogEnd = 380;
    } else if (arena == "SnowRailYard") {
        air.skyZenith = Color::FromHex("#7F9DBF");
        air.skyHorizon = Color::FromHex("#DCE4EC");
        air.fogStart = 40;
        air.fogEnd = 320;
    } else if (arena == "HarbourDusk") {
        air.skyZenith = Color::FromHex("#2E3F6E");
        air.skyHorizon = Color::FromHex("#E59A6A");
        air.ambientSky = Color::FromHex("#5A5E86");
        air.fogStart = 50;
        air.fogEnd = 360;
    }
    return air;
}

struct ArenaView {
    std::string name;
    RenderQuality quality;
    bool scenery;  ///< Whether the scenery beyond the boundary is drawn.
};

/// An arena with a battle in it: five tanks of each side along the lanes, and the player's tank at `player`, seen
/// from behind and above it. `top` looks straight down over the play area instead.
void BuildArena(Gallery& gallery, World& world, const std::string& arena, const std::string& player, bool top, bool scenery) {
    const Environment::Settings air = Air(arena);
    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles(arena == "HarbourDusk" ? vec3{22, 250, 0} : vec3{48, 215, 0});
    auto& light = sun.addComponent<Sun>();
    if (arena == "HarbourDusk") light.color = Color::FromHex("#FFC89A");
    world.createObject("Environment").addComponent<Environment>().settings = air;

    GameObject& root = world.adoptRoot(gallery.model("Arenas/Meshes/" + arena)->instantiate(world));
    if (!scenery)
        if (GameObject* far = FindDeep(root, "Scenery"))
            for (GameObject* child : far->children())
                if (child->name().starts_with("Scenery_")) child->setActive(false);
    root.addComponent<StaticBatchRoot>();
    auto marker = [&](const std::string& name) {
        GameObject* found = FindDeep(root, name);
        if (!found) throw std::runtime_error(arena + " has no marker " + name);
        return found->transform().position();
    };
    // Side A's tanks face base B (-z), side B's face base A.
    const char* sideA[] = {"BulwarkTank", "HornetTank", "LancerTank", "WardenTank", "KestrelTank"};
    const char* sideB[] = {"RampartTank", "LynxTank", "HalberdTank", "CitadelTank", "PikeTank"};
    const char* lanes[] = {"Middle_1", "West_1", "East_1", "Middle_3", "West_2"};
    for (int i = 0; i < 5; ++i) {
        AddTank(gallery, world, sideA[i], marker(std::string("PathA_") + lanes[i]), 180);
        AddTank(gallery, world, sideB[i], marker(std::string("PathB_") + lanes[i]), 0);
    }
    if (top) {
        Camera& camera = AddCamera(world, {0, 150, 0}, {0, 0, 0});
        camera.orthographic = true;
        camera.orthographicSize = 100;
        camera.farClipPlane = 400;
        // Base B at the top of the picture, as on the minimap.
        camera.gameObject().transform().lookAt({0, 0, 0}, {0, 0, -1});
        return;
    }
    // The player's tank heads for the centre; the camera rides 9 m behind and 4.5 m above it.
    vec3 at = marker(player);
    vec3 ahead = glm::normalize(vec3(0, 0, 0) - vec3(at.x, 0, at.z));
    if (player == "PointB") {
        at += vec3(0, 0, 10);
        ahead = {0, 0, -1};
    } else {
        at += ahead * 6.0f;
    }
    const float heading = glm::degrees(std::atan2(ahead.x, ahead.z));
    AddTank(gallery, world, "CitadelTank", at, heading);
    AddCamera(world, at - ahead * 9.0f + vec3(0, 4.5f, 0), at + ahead * 30.0f, 60);
}

void Arenas(Gallery& gallery, std::ofstream& figures) {
    const std::pair<const char*, const char*> places[] = {{"BaseA", "NearBaseA"}, {"PointB", "Middle"}, {"BaseB", "NearBaseB"}};
    figures << "arena view low low+scenery medium high\n";
    for (const auto& arena : kArenas) {
        for (const auto& [marker, label] : places) {
            const std::string name = fmt::format("Arena_{}_{}", arena, label);
            if (!gallery.wanted(name)) continue;
            auto draw = [&](RenderQuality quality, bool scenery, bool save) {
                return gallery.picture(
                    save ? name + (quality == RenderQuality::Low ? "_Low" : "") : name, quality, 0.1,
                    [&](World& world) { BuildArena(gallery, world, arena, marker, false, scenery); }, save);
            };
            const int high = draw(RenderQuality::High, true, true);
            const int low = draw(RenderQuality::Low, false, true);
            const int lowScenery = draw(RenderQuality::Low, true, false);
            const int medium = draw(RenderQuality::Medium, true, false);
            figures << fmt::format("{} {} {} {} {} {}\n", arena, label, low, lowScenery, medium, high);
        }
        const std::string top = fmt::format("Arena_{}_Top", arena);
        if (gallery.wanted(top))
            gallery.picture(top, RenderQuality::High, 0.1,
                            [&](World& world) { BuildArena(gallery, world, arena, "", true, true); });
    }
}

/// Flies its object along its +z, as a shell does.
class Flight final : public Component {
public:
    float speed = 40;

protected:
    void update() override { transform().translate(transform().forward() * speed * gameObject().world().time().deltaTime()); }
};

/// One particle system pointing along `angles` at `at`.
ParticleSystem& Emitter(Gallery& gallery, World& world, const std::string& sprite, vec3 at, vec3 angles) {
    GameObject& o = world.createObject(sprite);
    o.transform().setPosition(at);
    o.transform().setEulerAngles(angles);
    auto& p = o.addComponent<ParticleSystem>();
    p.texture = gallery.sprite(sprite);
    p.looping = true;
    return p;
}

/// Each sprite as the game's particle effect: what it looks like a moment after it starts.
void Effects(Gallery& gallery) {
    const vec3 up{-90, 0, 0};
    struct Effect {
        std::string name;
        double seconds;
        std::function<void(World&)> build;
    };
    const std::vector<Effect> effects = {
        {"Smoke", 3.0,
         [&](World& w) {
             auto& p = Emitter(gallery, w, "Smoke", {0, 0.3f, 0}, up);
             p.rateOverTime = 14;
             p.startLifetime = {2.5f, 3.5f};
             p.startSpeed = {1.2f, 2.0f};
             p.startSize = {1.0f, 1.6f};
             p.endSize = 3;
             p.coneAngle = 12;
             p.drag = 0.3f;
             p.startColor = Color(0.45f, 0.45f, 0.46f, 0.85f);
             p.endColor = Color(0.75f, 0.75f, 0.76f, 0);
         }},
        {"Dust", 2.0,
         [&](World& w) {
             for (float x : {-1.4f, 1.4f}) {
                 auto& p = Emitter(gallery, w, "Dust", {x, 0.2f, -2}, {-20, 180, 0});
                 p.rateOverTime = 30;
                 p.startLifetime = {1.5f, 2.2f};
                 p.startSpeed = {1.5f, 3.0f};
                 p.startSize = {1.0f, 1.6f};
                 p.endSize = 3.2f;
                 p.coneAngle = 35;
                 p.drag = 0.8f;
                 p.startColor = Color::FromHex("#B59C78");
                 p.endColor = Color(0.8f, 0.72f, 0.58f, 0);
             }
         }},
        {"Fire", 1.5,
         [&](World& w) {
             auto& p = Emitter(gallery, w, "Fire", {0, 0.2f, 0}, up);
             p.additive = true;
             p.rateOverTime = 40;
             p.startLifetime = {0.6f, 1.0f};
             p.startSpeed = {1.5f, 3.0f};
             p.startSize = {0.9f, 1.5f};
             p.endSize = 0.4f;
             p.coneAngle = 15;
             p.radius = 0.5f;
             p.startColor = Color(1, 0.75f, 0.35f, 1);
             p.endColor = Color(0.9f, 0.25f, 0.05f, 0);
         }},
        {"Flash", 0.05,
         [&](World& w) {
             auto& p = Emitter(gallery, w, "Flash", {0, 1.5f, 0}, {0, 90, 0});
             p.additive = true;
             p.looping = false;
             p.rateOverTime = 0;
             p.burst = 4;
             p.startLifetime = {0.15f, 0.2f};
             p.startSpeed = {2, 6};
             p.startSize = {1.4f, 2.0f};
             p.coneAngle = 10;
             p.startColor = Color(1, 0.9f, 0.6f, 1);
             p.endColor = Color(1, 0.5f, 0.1f, 0);
         }},
        {"Spark", 0.15,
         [&](World& w) {
             auto& p = Emitter(gallery, w, "Spark", {0, 1.2f, 0}, {0, 180, 0});
             p.additive = true;
             p.looping = false;
             p.rateOverTime = 0;
             p.burst = 40;
             p.startLifetime = {0.3f, 0.7f};
             p.startSpeed = {5, 11};
             p.startSize = {0.12f, 0.25f};
             p.gravity = 1;
             p.coneAngle = 70;
             p.startColor = Color(1, 0.85f, 0.5f, 1);
             p.endColor = Color(1, 0.4f, 0.1f, 0);
         }},
        // A shell in flight: a ribbon behind it and a hot head.
        {"Tracer", 0.3,
         [&](World& w) {
             GameObject& shell = w.createObject("Shell");
             shell.transform().setPosition({-9, 1.8f, -3});
             shell.transform().setEulerAngles({0, 75, 0});
             shell.addComponent<Flight>().speed = 45;
             auto& trail = shell.addComponent<TrailRenderer>();
             trail.additive = true;
             trail.time = 0.12f;
             trail.startWidth = 0.18f;
             trail.endWidth = 0.02f;
             trail.minVertexDistance = 0.3f;
             trail.startColor = Color(1, 0.85f, 0.45f, 1);
             trail.endColor = Color(1, 0.45f, 0.1f, 0);
             auto& head = shell.addComponent<ParticleSystem>();
             head.texture = gallery.sprite("Tracer");
             head.additive = true;
             head.looping = true;
             head.rateOverTime = 60;
             head.startLifetime = {0.04f, 0.04f};
             head.startSpeed = {0, 0};
             head.startSize = {0.7f, 0.7f};
             head.startColor = Color(1, 0.9f, 0.6f, 1);
         }},
        {"Shockwave", 0.25,
         [&](World& w) {
             auto& p = Emitter(gallery, w, "Shockwave", {0, 1.5f, 0}, up);
             p.additive = true;
             p.looping = false;
             p.rateOverTime = 0;
             p.burst = 1;
             p.startLifetime = {0.6f, 0.6f};
             p.startSpeed = {0, 0};
             p.startSize = {1, 1};
             p.endSize = 9;
             p.startColor = Color(1, 0.9f, 0.75f, 0.9f);
             p.endColor = Color(1, 0.8f, 0.6f, 0);
         }},
        {"Debris", 0.45,
         [&](World& w) {
             auto& p = Emitter(gallery, w, "Debris", {0, 0.5f, 0}, up);
             p.looping = false;
             p.rateOverTime = 0;
             p.burst = 24;
             p.startLifetime = {1.2f, 1.6f};
             p.startSpeed = {5, 9};
             p.startSize = {0.25f, 0.55f};
             p.gravity = 1;
             p.coneAngle = 40;
             p.startColor = Color::FromHex("#8A7762");
             p.endColor = Color(0.45f, 0.39f, 0.32f, 1);
         }},
        // A fireball: fire, smoke, debris and a shockwave at once, as when a tank is destroyed.
        {"Explosion", 0.35,
         [&](World& w) {
             auto& fire = Emitter(gallery, w, "Fire", {0, 0.8f, 0}, up);
             fire.additive = true;
             fire.looping = false;
             fire.rateOverTime = 0;
             fire.burst = 30;
             fire.startLifetime = {0.7f, 1.1f};
             fire.startSpeed = {2, 5};
             fire.startSize = {1.5f, 2.6f};
             fire.endSize = 1.6f;
             fire.coneAngle = 60;
             fire.drag = 2;
             fire.startColor = Color(1, 0.8f, 0.4f, 1);
             fire.endColor = Color(0.8f, 0.2f, 0.05f, 0);
             auto& smoke = Emitter(gallery, w, "Smoke", {0, 1, 0}, up);
             smoke.looping = false;
             smoke.rateOverTime = 0;
             smoke.burst = 10;
             smoke.startLifetime = {2, 3};
             smoke.startSpeed = {1, 3};
             smoke.startSize = {2, 3};
             smoke.endSize = 2;
             smoke.coneAngle = 50;
             smoke.drag = 1;
             smoke.startColor = Color(0.5f, 0.47f, 0.44f, 0.4f);
             smoke.startDelay = 0.1f;
             smoke.endColor = Color(0.5f, 0.5f, 0.5f, 0);
             auto& ring = Emitter(gallery, w, "Shockwave", {0, 1, 0}, up);
             ring.additive = true;
             ring.looping = false;
             ring.rateOverTime = 0;
             ring.burst = 1;
             ring.startLifetime = {0.7f, 0.7f};
             ring.startSpeed = {0, 0};
             ring.endSize = 12;
             ring.startColor = Color(1, 0.85f, 0.6f, 0.8f);
             ring.endColor = Color(1, 0.8f, 0.6f, 0);
         }},
    };
    for (const auto& effect : effects) {
        const std::string name = "Effect_" + effect.name;
        if (!gallery.wanted(name)) continue;
        gallery.picture(name, RenderQuality::High, effect.seconds, [&](World& world) {
            AddLight(world);
            AddGround(world);
            AddCamera(world, {0, 2.6f, 8}, {0, 1.8f, 0}, 50);
            effect.build(world);
        });
    }
    // The soft blob that stands in for shadows at the lowest quality.
    if (gallery.wanted("Effect_BlobShadow"))
        gallery.picture("Effect_BlobShadow", RenderQuality::Low, 0.1, [&](World& world) {
            AddLight(world);
            AddGround(world);
            AddTank(gallery, world, "BulwarkTank", {0, 0, 0}, 0);
            AddCamera(world, ThreeQuarter(14, 4.2f) + vec3(0, 0, 1.5f), {0, 1.1f, 1.5f}, 42);
        });
}

int Usage() {
    std::fprintf(stderr, "usage: treadline-gallery DIR [--size WxH] [--language CODE] [--assets FOLDER] [--only PREFIX]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--size") {
                const std::string size = value();
                if (std::sscanf(size.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width < 16 ||
                    options.height < 16 || options.width > 8192 || options.height > 8192)
                    throw std::invalid_argument("--size wants WIDTHxHEIGHT, not " + size);
            } else if (arg == "--language") {
                options.language = value();
            } else if (arg == "--assets") {
                options.assets = value();
            } else if (arg == "--only") {
                options.only.push_back(value());
            } else if (arg.starts_with("-") || !options.out.empty()) {
                return Usage();
            } else {
                options.out = arg;
            }
        } catch (const std::invalid_argument& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return Usage();
        }
    }
    if (options.out.empty()) return Usage();
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
        Gallery gallery(options);
        std::ofstream figures(options.out / "triangles.txt");
        Tanks(gallery);
        Arenas(gallery, figures);
        Effects(gallery);
        std::printf("%zu pictures in %s\n", gallery.written(), options.out.c_str());
        return gallery.written() > 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "treadline-gallery: %s\n", error.what());
        return 1;
    }
}
