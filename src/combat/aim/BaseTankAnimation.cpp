#include "combat/aim/BaseTankAnimation.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/Bulwark_GroundMaterials.h"
#include "combat/tank/PathTankController.h"
#include "engine/assets/Template.h"
#include "engine/render/ParticleSystem.h"
#include "match/BaseGameMode.h"

#include "engine/core/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "framework/util/CustomLayers.h"

#include <algorithm>
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cstdlib>

namespace combat {

TL_COMPONENT(BaseTankAnimation);

namespace {
// Shares of the screen's height below which each level gives way to the next.
constexpr std::array kFineThresholds{0.1f, 0.05f, 0.0f};
constexpr std::array kCoarseThresholds{0.9f, 0.75f, 0.0f};
constexpr float kAimAboveCentreOfMass = 1;
constexpr float kDustWheelSpeed = 2;  // km/h of a track below which it raises no dust
constexpr float kAllyEyeHeight = 2;
}  // namespace

void BaseTankAnimation::describe(engine::Fields& fields) {
    fields.add("meshRenderers", meshRenderers);
    fields.add("COM", COM);
    fields.add("visibleCheckPoints", visibleCheckPoints);
}

void BaseTankAnimation::onAppInitialized() {
    addRpc("ChangeHideCountRPC", [this](const platform::relay::ValueList& a, const platform::relay::RpcInfo& info) {
        const auto* value = a.size() == 1 ? a[0].get<std::int32_t>() : nullptr;
        if (!value) return;
        // Only the tank's own abilities hide it, one effect at a time.
        if (std::abs(*value) != 1 || !relayView()->fromController(info)) {
            engine::Log::warn("ChangeHideCountRPC of {} from {} ignored", *value, info.sender);
            return;
        }
        _hideCount += *value;
    });
}

void BaseTankAnimation::ChangeHideCount(int value) {
    // A tank that is going takes its hiding with it on every client; a call now would reach a view already gone.
    if (!relayView() || gameObject().destroyRequested()) {
        _hideCount += value;
        return;
    }
    rpc("ChangeHideCountRPC", platform::relay::RpcTarget::All, {value});
}

void BaseTankAnimation::start() {
    // The model is built when the tank wakes, so a template cannot list its renderers: take every one under the tank.
    if (meshRenderers.empty())
        for (engine::MeshRenderer* renderer : gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
            meshRenderers.emplace_back(renderer);
    InitQuality(GraphicsQuality());
    InitCenterPoint();
    startRoutine(InitWheelsFxWithDelay(), "InitWheelsFx");
}

int BaseTankAnimation::GraphicsQuality() const { return _gameOptions ? _gameOptions->GraphicsQuality() : 1; }

engine::Routine BaseTankAnimation::InitWheelsFxWithDelay() {
    co_await engine::until([this] {
        const auto* drive = Drive();
        return drive && !drive->LeftWheels().empty();
    });
    InitWheelsFx();
}

void BaseTankAnimation::InitWheelsFx() {
    if (GraphicsQuality() == 0) return;
    _grounds = Bulwark_GroundMaterials::Instance();
    if (_grounds->frictions.empty() || !_grounds->frictions.front().groundParticles) return;
    engine::GameObject& dust =
        _grounds->frictions.front().groundParticles->instantiate(world(), transform().position(), transform().rotation());
    dust.setName(gameObject().name() + dust.name());
    auto& systems = _particleSystems.emplace_back();
    for (engine::ParticleSystem* particles : dust.getComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->setEmissionEnabled(false);
        systems.emplace_back(particles);
    }
    _dustOn.push_back(false);
    _particlesTransforms.emplace_back(&dust);
}

PathTankController* BaseTankAnimation::Drive() const {
    if (!_pathTankController) _pathTankController = gameObject().getComponent<PathTankController>();
    return _pathTankController.getOrNull();
}

void BaseTankAnimation::lateUpdate() {
    if (_particlesTransforms.empty() || !_grounds) return;
    const engine::Camera* camera = engine::Camera::main();
    const float radius = _grounds->wheelsParticlesEnableRadius;
    const engine::vec3 toCamera = camera ? camera->transform().position() - transform().position() : engine::vec3(1e6f);
    const bool near = glm::dot(toCamera, toCamera) < radius * radius;
    for (std::size_t i = 0; i < _particlesTransforms.size(); ++i) {
        // Most tanks are far from the camera with their dust off: there is nothing to switch, and neither the dust,
        // the drive nor the emitters are read. Only this tank switches its emitters, so a switch is thrown only when
        // it changes.
        if (!near && !_dustOn[i]) continue;
        engine::GameObject* dust = _particlesTransforms[i].getOrNull();
        if (!dust) continue;
        const auto* drive = Drive();
        if (!drive) return;
        const float w = i == 0 ? drive->averageWheelColliderRPM_L() : drive->averageWheelColliderRPM_R();
        const bool on = near && std::abs(w) > kDustWheelSpeed;
        if (on != static_cast<bool>(_dustOn[i])) {
            for (const auto& particles : _particleSystems[i])
                if (particles) particles->setEmissionEnabled(on);
            _dustOn[i] = on;
        }
        if (!on) continue;
        // Backing up, the dust rises in front of the tracks.
        const engine::quat turn = w < 0 ? glm::angleAxis(glm::radians(180.0f), engine::kUp) : engine::quat(1, 0, 0, 0);
        dust->transform().setPositionAndRotation(transform().position(), transform().rotation() * turn);
    }
}

void BaseTankAnimation::RegisterGun(engine::GameObject& gun) {
    for (engine::MeshRenderer* renderer : gun.getComponentsInChildren<engine::MeshRenderer>(true))
        gunMeshRenderers.emplace_back(renderer);
}

void BaseTankAnimation::SetMeshRendererEnable(bool enabled) {
    for (auto* list : {&meshRenderers, &gunMeshRenderers})
        for (const auto& renderer : *list)
            if (renderer) renderer->setEnabled(enabled);
}

void BaseTankAnimation::InitQuality(int graphicsQuality) {
    auto groups = gameObject().getComponentsInChildren<engine::LodGroup>(true);
    const auto& thresholds = graphicsQuality != 0 ? kFineThresholds : kCoarseThresholds;
    for (engine::LodGroup* group : groups)
        for (std::size_t level = 0; level < thresholds.size() && level < group->levelCount(); ++level)
            group->setThreshold(level, thresholds[level]);
}

void BaseTankAnimation::InitCenterPoint() {
    const engine::vec3 com = COM ? COM->transform().position() : transform().position();
    centerPosition = com + engine::kUp * kAimAboveCentreOfMass - transform().position();
}

}  // namespace combat

namespace combat {

namespace {
const engine::GameObject& RootOf(const engine::GameObject& object) {
    const engine::GameObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    return *root;
}
}  // namespace

void BaseTankAnimation::onDestroy() {
    dispatch(framework::NotificationType::ObjectOutlinedAbort, &gameObject());
    for (const auto& dust : _particlesTransforms)
        if (dust) dust->destroy();
    framework::DIRelayBehaviour::onDestroy();
}

void BaseTankAnimation::SelectTank(engine::vec3 aimOffset) {
    _frameCount = _maxFrameCount;
    centerPosition = aimOffset;
    if (_tracker) return;
    // In a match, a player with no tank of their own left (watching allies) outlines nothing.
    const match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
    if (mode && !mode->OurPlayerDamageHandler()) return;
    dispatch(framework::NotificationType::ObjectOutlined, &gameObject());
    if (auto* outline = gameObject().getComponent<engine::Outline>()) outline->show(0);
    _tracker = startRoutine(Unselect(), "Unselect");
}

engine::Routine BaseTankAnimation::Unselect() {
    while (_frameCount > 0) {
        --_frameCount;
        co_await engine::nextFrame();
    }
    if (auto* outline = gameObject().getComponent<engine::Outline>()) outline->hide(0);
    _tracker = {};
    dispatch(framework::NotificationType::ObjectOutlinedAbort, &gameObject());
}

bool BaseTankAnimation::IsVisible() const {
    if (_hideCount > 0) return false;
    // The sights are the camera's on each check point, then each ally's from just above itself on the first one
    // (what an ally sees, the player sees too). The tank is visible when any of them sees it, so they may be asked
    // in any order: the one that saw it last is asked first, as it mostly still does, which spares a cast each.
    const std::size_t points = visibleCheckPoints.size();
    match::BaseGameMode* mode = nullptr;
    bool modeKnown = false;
    const auto allies = [&]() -> const std::vector<match::IMatchTank*>* {
        if (!modeKnown) {
            mode = _gameService ? _gameService->gameMode() : nullptr;
            modeKnown = true;
        }
        if (!mode || !mode->hasDamageHandlers() || visibleCheckPoints.empty() || !visibleCheckPoints.front()) return nullptr;
        return &mode->DamageHandlers();
    };
    const auto sees = [&](std::size_t sight) {
        if (sight < points) {
            const auto& point = visibleCheckPoints[sight];
            return point && IsVisiblePoint(*point, engine::vec3(0), nullptr);
        }
        const auto* tanks = allies();
        if (!tanks || sight - points >= tanks->size()) return false;
        match::IMatchTank* tank = (*tanks)[sight - points];
        const auto* ally = dynamic_cast<const TankDamageHandler*>(tank);
        if (!ally || tank->isOurPlayer() || tank->pathIndex() != mode->OurPlayerPathIndex()) return false;
        return IsVisiblePoint(*visibleCheckPoints.front(), engine::kUp * kAllyEyeHeight, &ally->gameObject());
    };
    const std::size_t last = _lastSight;
    if (last != kNoSight && sees(last)) return true;
    const auto firstSeeing = [&](std::size_t from, std::size_t to) {
        for (std::size_t sight = from; sight < to; ++sight)
            if (sight != last && sees(sight)) {
                _lastSight = sight;
                return true;
            }
        return false;
    };
    if (firstSeeing(0, points)) return true;
    const auto* tanks = allies();
    return tanks && firstSeeing(points, points + tanks->size());
}

bool BaseTankAnimation::IsVisibleLately() const {
    if (_hideCount > 0) return false;
    const std::int64_t frame = world().frameCount();
    const std::int64_t age = frame - _seenFrame;
    // Found on the tank's turn, and whenever the answer kept is older than the frames it may be kept for. The two
    // sides take turns, so that the sights of a match spread over the frames.
    const auto* drive = Drive();
    const std::int64_t side = drive && drive->pathIndex > 0 ? drive->pathIndex : 0;
    const bool turn = (frame + side) % kSightFrames == 0;
    if (_seenFrame < 0 || age < 0 || age >= kSightFrames || (age > 0 && turn)) {
        _seen = IsVisible();
        _seenFrame = frame;
    }
    return _seen;
}

bool BaseTankAnimation::IsVisiblePoint(const engine::GameObject& point, engine::vec3 offset,
                                       const engine::GameObject* viewer) const {
    if (_hideCount > 0) return false;
    const engine::Camera* camera = engine::Camera::main();
    if (!viewer && !camera) return false;
    const engine::vec3 origin = (viewer ? viewer->transform().position() : camera->transform().position()) + offset;
    const engine::vec3 target = point.transform().position();
    const float distance = glm::distance(origin, target);
    if (distance <= 0) return true;
    // The player sees past their own tank, and an ally past itself. The filter holds one pointer to what it needs,
    // so that wrapping it for the cast allocates nothing.
    struct PastWhom {
        const BaseTankAnimation& self;
        const engine::GameObject* viewerRoot;
        const engine::GameObject* own = nullptr;
        bool ownKnown = false;
    } past{*this, viewer ? &RootOf(*viewer) : nullptr};
    const auto seeThrough = [&past](const engine::Collider& collider) {
        if (!past.ownKnown) {
            past.own = past.self.OwnTank();
            past.ownKnown = true;
        }
        const engine::GameObject& root = RootOf(collider.gameObject());
        return &root == past.own || &root == past.viewerRoot;
    };
    bool passed = false;
    const auto hit = engine::PhysicsWorld::Of(world()).raycast(origin, (target - origin) / distance, distance,
                                                               framework::CustomLayers::Mask::CameraBullet,
                                                               engine::QueryTriggers::Collide, seeThrough, &passed);
    // A clear line sees the point; one that met only what it sees past does not.
    if (!hit) return !passed;
    return &RootOf(hit->collider->gameObject()) == &RootOf(point);
}

const engine::GameObject* BaseTankAnimation::OwnTank() const {
    if (!_battleCamera) _battleCamera = Bulwark_MainCamera::Of(world());
    return _battleCamera ? _battleCamera->CurrentTank() : nullptr;
}

}  // namespace combat
