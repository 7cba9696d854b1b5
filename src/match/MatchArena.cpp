/*
 * Assembles one battle from the objects of an arena scene, drives it each frame and takes it apart
 * again. onAppInitialized fills the shared context first, then makes the controller and the mode
 * manager on top of it. The mode, capture points, poles and animations follow later, when the
 * manager calls back into makeMode. Every part keeps a reference to the same context, so update
 * refreshes its clocks before it ticks the parts, and onDestroy releases them in an order that
 * respects who refers to whom.
 */
#include "match/MatchArena.h"

#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateWarmer.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "framework/util/MyRandom.h"
#include "match/CapturePointAnimation.h"
#include "match/CapturePoints.h"
#include "match/GameController.h"
#include "match/GameModeManager.h"
#include "match/GameService.h"
#include "match/PathController.h"
#include "match/PointsCaptureGameMode.h"
#include "match/PointsCaptureTeamGameMode.h"
#include "match/TandemMultiplayerService.h"

#include <algorithm>
#include <cmath>

namespace match {

TL_COMPONENT(MatchArena);

namespace {
glm::vec4 ToVec(const data::Color& c) { return {c.r, c.g, c.b, c.a}; }
engine::Color ToColor(glm::vec4 c) { return {c.r, c.g, c.b, c.a}; }

/// The poles stand on the ground below their markers: what a bullet would hit.
constexpr std::uint32_t kGroundLayers = 34561;
// The ray starts this far above the pole, so ground slightly higher than the marker is still
// found.
constexpr float kPoleRayLift = 2;
constexpr float kPoleRayLength = 50;

// Depth-first search that includes the root itself; the first match wins, and null means that no
// object has the name.
engine::GameObject* Find(engine::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (engine::GameObject* child : root.children())
        if (engine::GameObject* found = Find(*child, name)) return found;
    return nullptr;
}
}  // namespace

/// The zone poles of one point, one on each of its direct children, planted on the ground on their first frame.
class ZonePoles final : public IZonePoles {
public:
    ZonePoles(engine::GameObject& point, std::shared_ptr<engine::Template> prefab, std::string tinted)
        : _point(&point), _prefab(std::move(prefab)), _tinted(std::move(tinted)) {}

    bool generated() const override { return _generated; }
    // Reads the first renderer still present, since SetColor gives them all the same colour. With
    // none, as before generate has run, the result is all zeros.
    glm::vec4 color() const override {
        for (const auto& renderer : _renderers)
            if (renderer) {
                const engine::Color c = renderer->material().tint();
                return {c.r, c.g, c.b, c.a};
            }
        return {};
    }
    // Reaches only what generate has collected: a colour set before that changes nothing and is
    // not remembered for later.
    void SetColor(glm::vec4 color) override {
        for (const auto& renderer : _renderers)
            if (renderer) renderer->material().setColor("_TintColor", ToColor(color));
        for (const auto& particles : _particles)
            if (particles) particles->startColor = ToColor(color);
    }

    void generate(engine::World& world) {
        // Without a point or prefab the flag stays false, so generated() keeps saying so and the
        // next frame tries again. Once it is set, the call from each frame's update returns here.
        if (_generated || !_point || !_prefab) return;
        _generated = true;
        auto& physics = engine::PhysicsWorld::Of(world);
        for (engine::GameObject* marker : _point->children()) {
            engine::GameObject& pole = _prefab->instantiate(world, glm::vec3(0), glm::quat(1, 0, 0, 0), marker);
            const glm::vec3 at = pole.transform().position();
            // A pole at height 3 casts from 5 down to -45; ground hit at 1.2 moves it to 1.2 with
            // x and z unchanged. Without a hit the pole stays at its marker's height.
            if (auto hit = physics.raycast(at + glm::vec3(0, kPoleRayLift, 0), {0, -1, 0}, kPoleRayLength, kGroundLayers))
                pole.transform().setPosition({at.x, hit->point.y, at.z});
            // The banner takes the owner's colour; a pole without one is tinted whole.
            engine::GameObject* part = Find(pole, _tinted);
            for (auto* renderer : (part ? *part : pole).getComponentsInChildren<engine::MeshRenderer>())
                _renderers.emplace_back(renderer);
            // Particles are taken from the whole pole, even when only a part of it has its
            // renderers tinted.
            for (auto* particles : pole.getComponentsInChildren<engine::ParticleSystem>()) _particles.emplace_back(particles);
        }
    }

private:
    // These references do not own their objects, so each use tests them first.
    engine::Ref<engine::GameObject> _point;
    std::shared_ptr<engine::Template> _prefab;
    std::string _tinted;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    bool _generated = false;
};

// Constructor and destructor are defined here because the header only forward-declares the types
// held by the unique_ptr members, and destroying those needs the complete types.
MatchArena::MatchArena() = default;
MatchArena::~MatchArena() = default;

void MatchArena::describe(engine::Fields& fields) {
    fields.add("pathControllers", pathControllers);
    fields.add("capturePoints", capturePoints);
    fields.add("zonePolePrefab", zonePolePrefab);
    fields.add("zonePoleTintedPart", zonePoleTintedPart);
    fields.add("canSpawnTutorialBots", canSpawnTutorialBots);
    fields.add("navigationLayers", navigationLayers);
}

void MatchArena::onAppInitialized() {
    // Leaving here keeps _controller null, which update takes as the sign that there is no match
    // to run.
    if (!_multiplayer) {
        engine::Log::error("match: the arena has no multiplayer service, so no match");
        return;
    }
    if (_settings) {
        // The shared tuning in the names the capture points use.
        const auto& s = _settings->pointCaptureSettings;
        // The casts drop the fraction: 4.9 steps a second become 4.
        _capture.maxProgress = static_cast<std::int32_t>(s.captureProgressNeeded);
        _capture.pointsPerSecond = static_cast<std::int32_t>(s.captureStepsPerSecond);
        _capture.pointsPerTankDestroy = s.killScore;
        // The tuning gives the decay a second; a neutral point decays by whole steps, at least one.
        _capture.speedToZero =
            std::max(1, static_cast<std::int32_t>(std::lround(s.decayPerSecond / std::max(1.0f, s.captureStepsPerSecond))));
        _capture.winScore = s.winScore;
        _capture.neutralColor = ToVec(s.pointNeutralColor);
        _capture.blueColor = ToVec(s.pointPlayerColor);
        _capture.redColor = ToVec(s.pointEnemyColor);
        _capture.colorChangeTimer = s.colorFadeSeconds;
        _capture.colorBlinkTimer = s.blinkSeconds;
        // The texts are looked up once, here; without a locale service both messages stay empty.
        if (const framework::ILocaleService* locale = _locale.getOrNull()) {
            _capture.messageOnEnemyBeginCapturePoint = locale->GetString(_settings->messageOnEnemyBeginCapturePoint);
            _capture.messageOnEnemyCapturedPoint = locale->GetString(_settings->messageOnEnemyCapturedPoint);
        }
    }
    // The context must be filled before the controller and manager are made: the manager's
    // constructor already registers itself with the relay. The pointers to _capture and to this
    // arena borrow members that live as long as the context.
    _context.relay = &_multiplayer->relay();
    _context.multiplayer = _multiplayer.get();
    _context.bus = &framework::App::SharedNotificationDispatcher();
    _context.screens = this;
    _context.data = _multiplayer->matchData();
    _context.capture = &_capture;
    _context.gameplay = &framework::URandom::gameplay();
    _context.global = &framework::URandom::core();
    if (_tutorial && _tutorial->IsTutorialRun()) {
        _context.tutorialRun = true;
        // The stage count is reachable only through the concrete MatchData. With other match data,
        // or no user table, the context keeps its default of 1, which PlaceTutorial treats as the
        // second battle. The count must therefore be read before that call.
        if (const auto* data = dynamic_cast<MatchData*>(_context.data);
            data && data->context().user && data->context().user->user)
            _context.completeTutorialStages = data->context().user->user->Current().completeTutorialStages;
        PlaceTutorial();
    }
    // The context holds exactly two paths, so further controllers are ignored. A missing point is
    // skipped and the later ones move down, so the first point present becomes index 0, the base.
    for (std::size_t side = 0; side < 2 && side < pathControllers.size(); ++side)
        if (pathControllers[side])
            for (const auto& point : pathControllers[side]->pathPoints)
                if (point) _context.paths[side].push_back(point->transform().position());

    _controller = std::make_unique<GameController>(_context);
    std::vector<GameModeManager::GameModeInfo> modes;
    // The modes are entered as recipes with no object yet. makeMode runs only when the manager
    // activates one of them, so the other is never built.
    for (GameMode gameMode : {GameMode::PointsCapture, GameMode::TeamPointCapture})
        modes.push_back({gameMode, nullptr, [this, gameMode] { return makeMode(gameMode); }});
    _manager = std::make_unique<GameModeManager>(_context, std::move(modes));
    if (_gameService) {
        _gameService->setGameController(_controller.get());
        _gameService->setGameModeManager(_manager.get());
    }
}

void MatchArena::PlaceTutorial() {
    if (!_tutorialSettings) return;
    const services::TutorialSettings& s = *_tutorialSettings;
    _context.tutorialBotLevel = s.idTankUpgradeEnemyBot;
    // Zero completed stages means the first battle, the only one that also fixes where the enemy
    // stands.
    if (_context.completeTutorialStages == 0) {
        _context.tutorialPlayerPosition = s.playerPositionInFirstBattle;
        _context.tutorialPlayerFacing = s.targetPositionInFirstBattle;
        _context.tutorialBotPosition = s.targetTankPositionInFirstBattle;
        return;
    }
    // The second battle faces the centre of the third capture point.
    _context.tutorialPlayerPosition = s.playerPositionInSecondBattle;
    // If the scene lacks that point or its centre marker, the facing stays unset.
    if (capturePoints && capturePoints->childCount() > 2 && capturePoints->child(2).childCount() > 0)
        _context.tutorialPlayerFacing = capturePoints->child(2).child(0).transform().position();
}

// Runs inside GameModeManager::ActivateGameMode, which calls Init on the result, so the capture
// points already exist by then. _mode owns the object; the manager and the game service only get
// raw pointers.
BaseGameMode* MatchArena::makeMode(GameMode gameMode) {
    // Tanks come from a service of the game or from an object of the scene.
    _context.spawner = framework::App::get<ITankSpawner>();
    // The scene is searched only if the app offers no spawner.
    if (!_context.spawner) _context.spawner = world().findObjectOfType<ITankSpawner>();
    if (!_context.spawner) engine::Log::warn("match: nothing makes tanks, so none will stand in the arena");
    if (gameMode == GameMode::TeamPointCapture) {
        auto team = std::make_unique<PointsCaptureTeamGameMode>(_context, *_controller);
        team->canSpawnTutorialBots = canSpawnTutorialBots;
        _mode = std::move(team);
    } else {
        _mode = std::make_unique<PointsCaptureGameMode>(_context, *_controller);
    }
    // _mode must be set before makeCapturePoints, which dereferences it for the points and for
    // their animations.
    if (_gameService) _gameService->setGameMode(_mode.get());
    makeCapturePoints();
    return _mode.get();
}

void MatchArena::makeCapturePoints() {
    // The first tutorial battle has no capture points.
    if (!capturePoints || !capturePoints->activeSelf() || (_context.tutorialRun && _context.completeTutorialStages == 0)) return;
    // Both lists grow together, so setups[i] and objects[i] describe the same point; the loop
    // below relies on that to match poles with points.
    std::vector<CapturePointController::PointSetup> setups;
    std::vector<engine::GameObject*> objects;
    for (engine::GameObject* point : capturePoints->children()) {
        // A skipped point leaves no gap: with the second of three inactive, the third takes index
        // 1. A point without children has no centre marker and cannot be used.
        if (!point->activeSelf() || point->childCount() == 0) continue;
        auto* sphere = point->getComponentInChildren<engine::SphereCollider>();
        // A point without a trigger sphere gets a radius of 8.
        setups.push_back({point->child(0).transform().position(), sphere ? sphere->radius() : 8.0f});
        objects.push_back(point);
    }
    _points = std::make_unique<CapturePointController>(_context, *_mode, setups);
    const auto made = _points->capturePoints();
    for (std::size_t i = 0; i < made.size(); ++i) {
        _poles.push_back(std::make_unique<ZonePoles>(*objects[i], zonePolePrefab, zonePoleTintedPart));
        // Poles and animations live in their own heap objects, so the references and pointers
        // handed out here stay valid while the vectors grow.
        _animations.push_back(std::make_unique<CapturePointAnimation>(_context, *_mode, *_poles.back()));
        made[i]->setAnimation(_animations.back().get());
    }
}

void MatchArena::start() {
    // The bots ask for routes only once the match is under way: the mesh is built meanwhile.
    engine::Navigation::Of(world()).buildInBackground(static_cast<std::uint32_t>(navigationLayers));
    PreloadBattleScreens();
}

// Does nothing without the UI settings or a current asset store, and skips a view that has no
// prefab.
void MatchArena::PreloadBattleScreens() {
    framework::UISystemSettings* screens = _uiSettings.getOrNull();
    engine::Assets* assets = engine::Assets::current();
    if (!screens || !assets) return;
    engine::TemplateWarmer warmer(world(), *assets);
    for (framework::ViewName view : {framework::ViewName::TankChooseScreen, framework::ViewName::GameScreen})
        if (const auto prefab = screens->getDialogPrefabForName(view)) warmer.warm(assets->pathOf(prefab.get()));
}

void MatchArena::update() {
    if (!_controller) return;
    const float dt = world().time().deltaTime();
    // Real time adds the unscaled step, while the parts below are ticked with dt. Both clocks are
    // set before any part runs, so all of them see the same time within a frame.
    _context.realTime += world().time().unscaledDeltaTime();
    _context.gameTime = world().time().time();
    // Poles come before the animations' update, so their renderers are in place when the
    // animations first colour them.
    for (auto& poles : _poles) poles->generate(world());
    _controller->update(dt);
    _manager->update(dt);
    if (_mode) _mode->update(dt);
    if (_points) _points->update(dt);
    for (auto& animation : _animations) animation->update(dt);
    // The screens read the win score of the match from the shared tuning.
    if (_settings) _settings->pointCaptureSettings.winScore = _capture.winScore;
}

void MatchArena::onDestroy() {
    if (_gameService) {
        // Each registration is withdrawn only if it is still this arena's own; an object that
        // another arena has registered meanwhile stays.
        if (_gameService->gameController() == _controller.get()) _gameService->setGameController(nullptr);
        if (_gameService->gameModeManager() == _manager.get()) _gameService->setGameModeManager(nullptr);
        if (_mode && _gameService->gameMode() == _mode.get()) _gameService->setGameMode(nullptr);
    }
    // Points and their looks before the mode they read, the mode before the controller.
    _animations.clear();
    _points.reset();
    // Each animation refers to its poles, so the poles go only after the animations.
    _poles.clear();
    // The manager's entry points at the mode, and its queued steps capture the manager, so it goes
    // before the mode and takes those steps with it.
    _manager.reset();
    _mode.reset();
    _controller.reset();
    DIBehaviour::onDestroy();
}

void MatchArena::ShowTankChooseScreen(std::optional<float> startTimer) {
    // The dialog's data is either a float or empty, so its reader must allow for both and cast to
    // exactly float.
    std::any data;
    if (startTimer) data = *startTimer;
    dispatch(framework::NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(framework::ViewName::TankChooseScreen,
                                                          framework::DialogCreationOptions::NoShroud, std::move(data)));
}

}  // namespace match
