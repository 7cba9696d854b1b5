// treadline-gallery DIR [--size WxH] [--language CODE] [--assets FOLDER] [--only PREFIX]...
//
// Draws every tank, every arena and every effect with the game's renderer and writes one PNG a picture into DIR,
// with triangles.txt: the triangles of each battle view at each quality level, from the renderer's statistics.
// Then every screen into DIR/Screens, in the window size and the language asked for, built by the interface's
// picture tests, which check as they go that every label fits.
#include "combat/effects/EffectTypes.h"
#include "combat/effects/GamePoolManager.h"
#include "combat/effects/ManagerFX.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Enum.h"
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
#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatchRoot.h"
#include "engine/render/Sun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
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
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct Options {
    fs::path out;
    int width = 1280;
    int height = 720;
    std::string language = "English";  ///< The screens' language, by the game's name of it.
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
        : _options(std::move(options)),
          _display({.width = _options.width, .height = _options.height, .resizable = false}),
          _assets(_options.assets) {
        Screen::setSize(_options.width, _options.height);
        Assets::setCurrent(&_assets);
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
        // The effects' pools outlive a world; empty them while their objects are still there.
        combat::GamePoolManager::ClearAll();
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
    std::size_t written() const { return _written.size(); }
    Assets& assets() { return _assets; }

private:
    Options _options;
    Display _display;
    Assets _assets;
    std::map<std::string, std::shared_ptr<Model>> _models;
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

/// Marks every renderer at and below `object` as background scenery.
void MarkScenery(GameObject& object) {
    if (auto* renderer = object.getComponent<MeshRenderer>()) renderer->scenery = true;
    for (GameObject* child : object.children()) MarkScenery(*child);
}

void MarkShadowless(GameObject& object) {
    if (auto* renderer = object.getComponent<MeshRenderer>()) renderer->castShadows = false;
    for (GameObject* child : object.children()) MarkShadowless(*child);
}

/// An arena with a battle in it: five tanks of each side along the lanes, and the player's tank at `player`, seen
/// from behind and above it. `top` looks straight down over the play area instead.
void BuildArena(Gallery& gallery, World& world, const std::string& arena, const std::string& player, bool top) {
    const Environment::Settings air = Air(arena);
    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles(arena == "HarbourDusk" ? vec3{22, 250, 0} : vec3{48, 215, 0});
    auto& light = sun.addComponent<Sun>();
    if (arena == "HarbourDusk") light.color = Color::FromHex("#FFC89A");
    world.createObject("Environment").addComponent<Environment>().settings = air;

    GameObject& root = world.adoptRoot(gallery.model("Arenas/Meshes/" + arena)->instantiate(world));
    // Marked as the arena's scene marks it: the lowest quality draws the background scenery only near the camera.
    if (GameObject* far = FindDeep(root, "Scenery")) MarkScenery(*far);
    // And, as there, the ground takes shadows but casts none.
    if (GameObject* ground = FindDeep(root, "Ground")) MarkShadowless(*ground);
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
    figures << "arena view low medium high\n";
    for (const auto& arena : kArenas) {
        for (const auto& [marker, label] : places) {
            const std::string name = fmt::format("Arena_{}_{}", arena, label);
            if (!gallery.wanted(name)) continue;
            auto draw = [&](RenderQuality quality, bool save) {
                return gallery.picture(
                    save ? name + (quality == RenderQuality::Low ? "_Low" : "") : name, quality, 0.1,
                    [&](World& world) { BuildArena(gallery, world, arena, marker, false); }, save);
            };
            const int high = draw(RenderQuality::High, true);
            const int low = draw(RenderQuality::Low, true);
            const int medium = draw(RenderQuality::Medium, false);
            figures << fmt::format("{} {} {} {} {}\n", arena, label, low, medium, high);
        }
        const std::string top = fmt::format("Arena_{}_Top", arena);
        if (gallery.wanted(top))
            gallery.picture(top, RenderQuality::High, 0.1, [&](World& world) { BuildArena(gallery, world, arena, "", true); });
    }
}

/// Flies its object along its +z, as a shell does.
class Flight final : public Component {
public:
    float speed = 40;

protected:
    void update() override { transform().translate(transform().forward() * speed * gameObject().world().time().deltaTime()); }
};

/// Where and how the battle shows one kind of effect, and how long after its start the picture is taken.
struct Staging {
    enum class Place {
        Ground,  ///< On the ground, as a hit or a blast.
        Tank,    ///< On a tank, as an ability or a burning wreck.
        Armour,  ///< On a tank's side, facing the camera, as a hit.
        Muzzle,  ///< At a tank's muzzle, along its gun.
        Flight,  ///< Behind a shell that flies across the view.
    };
    Place place;
    double seconds;
    bool lasting = false;  ///< Played as the battle plays its lasting effects, looping until stopped.
};

Staging StagingOf(combat::EffectTypes kind) {
    using E = combat::EffectTypes;
    using P = Staging::Place;
    switch (kind) {
        case E::StandartShot: return {P::Muzzle, 0.08};
        case E::StandartTrail:
        case E::SuperTrail: return {P::Flight, 0.22};
        case E::Smoke: return {P::Ground, 1.5};
        case E::ArteliryMark: return {P::Ground, 1.0, true};
        case E::Napalm: return {P::Ground, 1.2};
        case E::ActiveShield:
        case E::Forsage:
        case E::XRay:
        case E::Repair:
        case E::SiegeMode:
        case E::StunShot: return {P::Tank, 0.8, true};
        // Played once as a tank arrives, it loops by itself until it is stopped.
        case E::InvulnerabilityShield: return {P::Tank, 0.8};
        case E::TankBurn: return {P::Tank, 1.2, true};
        case E::HitTank: return {P::Armour, 0.1};
        case E::BigExplosion: return {P::Tank, 0.3};
        default: return {P::Ground, 0.25};
    }
}

/// Every effect template of the battle, shown by the battle's own effects manager as the battle plays it.
void Effects(Gallery& gallery) {
    constexpr float kShellSpeed = 45;
    for (int index = 0; index < combat::kEffectTypeCount; ++index) {
        const auto kind = static_cast<combat::EffectTypes>(index);
        const std::string name = fmt::format("Effect_{}", engine::EnumName(kind));
        if (!gallery.wanted(name)) continue;
        const Staging staging = StagingOf(kind);
        gallery.picture(name, RenderQuality::High, staging.seconds, [&](World& world) {
            AddLight(world);
            AddGround(world);
            auto* manager =
                gallery.assets().load<Template>("Effects/ManagerFX")->instantiate(world).getComponent<combat::ManagerFX>();
            if (!manager) throw std::runtime_error("Effects/ManagerFX has no effects manager");
            const vec3 camera = ThreeQuarter(11, 3.4f) + vec3(0, 0, 0.5f);
            vec3 at{0, 0, 0};
            vec3 angles{0, 0, 0};
            switch (staging.place) {
                case Staging::Place::Ground: break;
                case Staging::Place::Tank:
                    AddTank(gallery, world, "BulwarkTank", {0, 0, 0}, 90);
                    angles = {0, 90, 0};
                    break;
                case Staging::Place::Armour:
                    AddTank(gallery, world, "BulwarkTank", {0, 0, 0}, 90);
                    at = {0.4f, 1.3f, 1.7f};
                    angles = {0, glm::degrees(std::atan2(camera.x, camera.z)), 0};
                    break;
                case Staging::Place::Muzzle: {
                    GameObject& tank = AddTank(gallery, world, "BulwarkTank", {-3, 0, 0}, 90);
                    GameObject* muzzle = FindDeep(tank, "Muzzle");
                    at = muzzle ? muzzle->transform().position() : vec3(1.8f, 2, 0);
                    angles = {0, 90, 0};
                    break;
                }
                case Staging::Place::Flight:
                    at = {-8, 1.6f, 1};
                    angles = {0, 85, 0};
                    break;
            }
            const int shown = manager->PlayEffect(kind, at, angles, 0, true, staging.lasting);
            if (staging.place == Staging::Place::Flight) {
                // The trail and the shell it follows fly together.
                if (GameObject* trail = manager->EffectObject(shown)) trail->addComponent<Flight>().speed = kShellSpeed;
                GameObject& shell = world.adoptRoot(gallery.model("Bullets/Shell/Shell")->instantiate(world));
                shell.transform().setPosition(at);
                shell.transform().setEulerAngles(angles);
                shell.addComponent<Flight>().speed = kShellSpeed;
            }
            AddCamera(world, camera, {0, 1.4f, 0}, 50);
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

/// The language names of the game, by the codes of its text tables.
const std::pair<const char*, const char*> kLanguages[] = {
    {"EN", "English"},    {"RU", "Russian"},
    {"DE", "German"},     {"ES", "Spanish"},
    {"FR", "French"},     {"ES(LATAM)", "Spanish(LATAM)"},
    {"PT", "Portuguese"}, {"PT(BR)", "Portuguese(BR)"},
    {"TR", "Turkish"},    {"TH", "Thai"},
};

/// The game's name of a language given by its code ("de", "pt(br)") or by its name; empty when there is none.
std::string LanguageName(const std::string& given) {
    auto same = [](const std::string& a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [code, name] : kLanguages)
        if (same(given, code) || same(given, name)) return name;
    return {};
}

/// The text as one word for the shell.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// Every screen of the game, built as the interface's picture tests build them, in one window size and one
/// language, into DIR/Screens. Returns whether every screen's labels fitted.
bool Screens(Gallery& gallery, const fs::path& programs) {
    const Options& options = gallery.options();
    const fs::path folder = fs::absolute(options.out / "Screens");
    fs::create_directories(folder);
    setenv("TREADLINE_PICTURE_DIR", folder.c_str(), 1);
    setenv("TREADLINE_PICTURE_SIZE", fmt::format("{}x{}", options.width, options.height).c_str(), 1);
    setenv("TREADLINE_PICTURE_LANGUAGE", options.language.c_str(), 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::pair<const char*, const char*> suites[] = {{"tests_framework", "InterfacePictures.*"}, {"tests_ui", "*Pictures*"}};
    const fs::path log = folder / "screens.log";
    fs::remove(log);
    bool fitted = true;
    for (const auto& [program, filter] : suites) {
        const fs::path binary = programs / program;
        if (!fs::exists(binary)) throw std::runtime_error(binary.string() + " is not built");
        const std::string command =
            fmt::format("{} --gtest_filter={} >>{} 2>&1", Quoted(binary.string()), Quoted(filter), Quoted(log.string()));
        if (std::system(command.c_str()) != 0) fitted = false;
    }
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".png") ++pictures;
    std::printf("Screens: %d pictures in %s, %s\n", pictures, folder.c_str(),
                fitted ? "every label fits" : "some checks failed (see screens.log)");
    if (pictures == 0) throw std::runtime_error("no screen was drawn (see " + log.string() + ")");
    return fitted;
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
                const std::string given = value();
                options.language = LanguageName(given);
                if (options.language.empty()) throw std::invalid_argument("--language wants a code such as de, not " + given);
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
        bool fitted = true;
        if (gallery.wanted("Screens")) {
            std::error_code error;
            fs::path programs = fs::read_symlink("/proc/self/exe", error).parent_path();
            if (error) programs = fs::absolute(argv[0]).parent_path();
            fitted = Screens(gallery, programs);
        } else if (gallery.written() == 0) {
            return 1;
        }
        return fitted ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "treadline-gallery: %s\n", error.what());
        return 1;
    }
}
