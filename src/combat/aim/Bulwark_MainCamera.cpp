/*
 * Moves the battle camera: it circles the player's tank, zooms to the gun, rides on a gun mount or
 * follows an ally once the player's tank is gone. update eases the field of view and the sight
 * shift towards their targets; lateUpdate then reads the input and places the camera. The angles
 * orbitX and orbitY are the master copy of the view, and ORBIT overwrites the transform from them.
 * Code that turns the transform directly must therefore call RefreshOrbitComponent, or its turn is
 * lost on the next frame. Nothing is followed until SetTarget names a tank.
 */
#include "combat/aim/Bulwark_MainCamera.h"

#include "engine/core/TypeRegistry.h"

#include "combat/aim/BaseTankAnimation.h"
#include "combat/aim/Bulwark_GunCamera.h"
#include "combat/aim/Bulwark_TankGunController.h"
#include "combat/aim/PlayerPathTankGunController.h"
#include "combat/damage/PlayerTankDamageHandler.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/Bulwark_Settings.h"
#include "combat/tank/Bulwark_UIDragController.h"
#include "combat/tank/Bulwark_UIMobileButtons.h"
#include "combat/tank/PathTankController.h"
#include "combat/tank/TutorialBattle.h"
#include "data/DataContext.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "match/BaseGameMode.h"
#include "match/GameService.h"

#include <algorithm>

namespace combat {

TL_COMPONENT(Bulwark_MainCamera);

Bulwark_MainCamera* Bulwark_MainCamera::Of(const engine::World& world) {
    // Kept for the last world asked: another world's, or a camera that ended or went inactive, is looked for anew.
    thread_local const engine::World* keptFor = nullptr;
    thread_local engine::Ref<Bulwark_MainCamera> kept;
    // The tests go from cheap to specific, and the empty check must come before the two that read
    // through the reference. The old world is compared by address only and never read. When no
    // camera is found the reference stays empty, so every call searches again.
    if (keptFor != &world || !kept || kept->ended() || !kept->gameObject().activeInHierarchy()) {
        kept = world.findObjectOfType<Bulwark_MainCamera>();
        keptFor = &world;
    }
    return kept.getOrNull();
}

namespace {
constexpr float kFollowRate = 10;  // the first glide onto the tank
// A 0.02 s frame closes a tenth of the gap that is left.
constexpr float kZoomRate = 5;     // field of view and sight shift
// The square of 0.1, compared with a squared distance.
constexpr float kArrivedSquared = 0.01f;
constexpr float kKeepPointDegrees = 10;  // while the field of view is further off than this, keep the aim point centred
constexpr float kIntroHeight = 3;

// Keeps a blend share in range, so a long frame lands on the goal and not past it: 0.3 s at a rate
// of 5 gives 1.5, cut to 1.
float Lerp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void ShakeParams::describe(engine::Fields& fields) {
    fields.add("shakeType", shakeType);
    fields.add("offset", offset);
    fields.add("delay", delay);
    fields.add("time", time);
}

void Bulwark_MainCamera::describe(engine::Fields& fields) {
    fields.add("pivot", pivot);
    fields.add("shakes", shakes);
    fields.add("orbitY", orbitY);
    fields.add("orbitDistance", orbitDistance);
    fields.add("orbitHeight", orbitHeight);
    fields.add("minOrbitY", minOrbitY);
    fields.add("maxOrbitY", maxOrbitY);
    fields.add("orbitXSpeed", orbitXSpeed);
    fields.add("orbitYSpeed", orbitYSpeed);
    fields.add("orbitCameraFOV", orbitCameraFOV);
    fields.add("orbitZoomCameraFOV", orbitZoomCameraFOV);
    fields.add("gunCameraFOV", gunCameraFOV);
    fields.add("ZoomCameraShift", ZoomCameraShift);
    fields.add("_attractMaxSpeed", _attractMaxSpeed);
    fields.add("_attractAcceleration", _attractAcceleration);
    fields.add("_attractRadius", _attractRadius);
}

void Bulwark_MainCamera::awake() {
    framework::DIBehaviour::awake();
    auto cameras = gameObject().getComponentsInChildren<engine::Camera>(true);
    cam = cameras.empty() ? nullptr : cameras.front();
    // Goal and current value start equal, which leaves update nothing to ease before the first
    // zoom.
    targetFieldOfView = orbitCameraFOV;
    if (cam) cam->fieldOfView = orbitCameraFOV;
}

void Bulwark_MainCamera::onAppInitialized() {
    startRoutine(Intro(), "Intro");
    subscribe(framework::NotificationType::SpectatorMode, &Bulwark_MainCamera::OnSpectatorMode);
    subscribe(framework::NotificationType::DamageTarget, &Bulwark_MainCamera::OnDamageTarget);
}

void Bulwark_MainCamera::OnSpectatorMode(framework::NotificationType, const framework::NotificationParams&) {
    SetSpectatorMode();
}

void Bulwark_MainCamera::OnDamageTarget(framework::NotificationType, const framework::NotificationParams& params) {
    if (!currentTank || !params.has_value()) return;
    // The message must be a list of at least three values, with the tank hit second and the damage
    // third. The pointer form of any_cast gives null for any other type, so a message of another
    // shape is ignored instead of throwing. The match is exact: damage sent as another integer
    // type would not count.
    const auto* values = std::any_cast<std::vector<std::any>>(&params);
    if (!values || values->size() < 3) return;
    const auto* hit = std::any_cast<engine::GameObject*>(&(*values)[1]);
    const auto* damage = std::any_cast<std::int32_t>(&(*values)[2]);
    if (!hit || *hit != currentTank.getOrNull() || !damage || *damage <= 0) return;
    if (!(*hit)->getComponent<PlayerTankDamageHandler>()) return;
    Shake(ShakeTypes::OnGetDamage);
}

int Bulwark_MainCamera::Team() {
    // A negative team means not known yet. Once found it is kept, so it can still be asked for
    // after the tank is gone.
    if (_team < 0 && currentTank)
        if (const auto* drive = currentTank->getComponent<PathTankController>()) _team = drive->pathIndex;
    return _team;
}

engine::GameObject* Bulwark_MainCamera::FindAllyTank(const engine::GameObject* last, bool next) {
    auto* games = framework::App::get<match::IGameService>();
    match::BaseGameMode* mode = games ? games->gameMode() : nullptr;
    if (!mode || !mode->hasDamageHandlers()) return nullptr;
    std::vector<engine::GameObject*> allies;
    for (match::IMatchTank* tank : mode->DamageHandlers()) {
        auto* handler = dynamic_cast<TankDamageHandler*>(tank);
        if (handler && !tank->isOurPlayer() && tank->pathIndex() == mode->OurPlayerPathIndex())
            allies.push_back(&handler->gameObject());
    }
    // Set before the empty check, so that lateUpdate waits out the delay before it searches again
    // when no ally is left.
    _findAllyDelay = FindAllyDelay;
    if (allies.empty()) return nullptr;
    const auto found = std::find(allies.begin(), allies.end(), last);
    const auto i = found == allies.end() ? 0 : static_cast<std::ptrdiff_t>(found - allies.begin());
    const auto count = static_cast<std::ptrdiff_t>(allies.size());
    // Makes ORBIT glide over to the new ally instead of jumping.
    _isOnTank = false;
    // Wraps at both ends: with three allies, next from index 2 gives 0 and previous from 0 gives
    // 2. A tank that is not in the list counts as index 0.
    const std::ptrdiff_t chosen = next ? (i + 1 < count ? i + 1 : 0) : (i - 1 >= 0 ? i - 1 : count - 1);
    return allies[static_cast<std::size_t>(chosen)];
}

// With no ally left this clears allyTank, and a spectating camera goes back to searching in
// lateUpdate.
void Bulwark_MainCamera::NextAllyTank() { allyTank = FindAllyTank(allyTank.getOrNull(), true); }

void Bulwark_MainCamera::PrevAllyTank() { allyTank = FindAllyTank(allyTank.getOrNull(), false); }

bool Bulwark_MainCamera::MagnetAimDisabled() const {
    // A missing link anywhere in the user data counts as magnet aim being allowed.
    return _data && _data->user && _data->user->user && _data->user->user->Current().disableMagnetAim;
}

void Bulwark_MainCamera::onDestroy() {
    currentTank = nullptr;
    currentRigid = nullptr;
    cam = nullptr;
    pivot = nullptr;
    framework::DIBehaviour::onDestroy();
}

void Bulwark_MainCamera::SetTarget(engine::GameObject& tank) {
    currentTank = &tank;
    GetTarget();
}

// Runs from SetTarget and again from update in each frame in which the tank or its rigidbody is
// missing. A tank without a rigidbody is not followed, so this keeps asking until one is there.
// The mode is set first because ResetCamera acts on it.
void Bulwark_MainCamera::GetTarget() {
    if (!currentTank) return;
    cameraMode = CameraMode::ORBIT;
    ResetCamera();
    currentRigid = currentTank->getComponent<engine::Rigidbody>();
    auto mounts = currentTank->getComponentsInChildren<Bulwark_GunCamera>(true);
    gunCam = mounts.empty() ? nullptr : mounts.front();
}

void Bulwark_MainCamera::ChangeCamera(CameraMode mode) {
    cameraMode = mode;
    ResetCamera();
}

void Bulwark_MainCamera::ResetCamera() {
    if (cameraMode == CameraMode::FPS) {
        // As a child of the mount with a zero local pose, the camera is carried by the gun without
        // further work. Without a mount only the field of view changes.
        if (gunCam) {
            gameObject().setParent(&gunCam->gameObject());
            transform().setLocalPosition(engine::vec3(0));
            transform().setLocalRotation(engine::quat(1, 0, 0, 0));
        }
        targetFieldOfView = gunCameraFOV;
        return;
    }
    // Orbiting needs a free camera, since a mount would go on carrying it.
    if (transform().parent()) gameObject().setParent(nullptr, true);
    if (!currentTank) return;
    auto* gun = currentTank->getComponent<Bulwark_TankGunController>();
    // The view starts out in the direction of the main gun, or of the hull if there is none.
    orbitX = gun && gun->MainGun() ? gun->MainGun()->transform().eulerAngles().y : currentTank->transform().eulerAngles().y;
    // Only the first approach is a glide; after it, a new target is taken up at once.
    if (_firstTankInited) {
        _isOnTank = true;
        ORBIT(*currentTank);
    }
}

// Sets goals only; update eases towards them over the next frames. It also works without a tank,
// which is how update drops the zoom after the tank is lost.
void Bulwark_MainCamera::ChangeCamera() {
    const bool wasZoomed = _zoomState;
    _zoomState = !wasZoomed;
    targetFieldOfView = wasZoomed ? orbitCameraFOV : orbitZoomCameraFOV;
    targetZoomCameraShift = wasZoomed ? engine::vec3(0) : ZoomCameraShift;
    if (!currentTank) return;
    if (auto* visuals = currentTank->getComponent<BaseTankAnimation>()) visuals->SetMeshRendererEnable(!_zoomState);
    // Taken at the moment of the toggle, so lateUpdate can hold this one point in the centre while
    // the zoom runs.
    _pointOnChangeFOV = LocatedTargetPosition();
}

engine::vec3 Bulwark_MainCamera::LocatedTargetPosition() const {
    if (!currentTank) return engine::vec3(0);
    auto* gun = currentTank->getComponent<Bulwark_TankGunController>();
    if (gun && gun->LocatedTarget()) return gun->LocatedTarget()->transform().position();
    // Without a gun marker, a point 100 units ahead of the hull stands in.
    return currentTank->transform().position() + currentTank->transform().forward() * 100.0f;
}

void Bulwark_MainCamera::SetSpectatorMode() {
    // Takes effect only when the player's own tank or its rigidbody is missing, because lateUpdate
    // follows that tank first.
    _trackerMode = TrackerModes::Spectator;
    _isOnTank = false;
}

void Bulwark_MainCamera::update() {
    const float dt = world().time().deltaTime();
    if (cam) cam->fieldOfView += (targetFieldOfView - cam->fieldOfView) * Lerp01(dt * kZoomRate);
    _zoomCameraShift += (targetZoomCameraShift - _zoomCameraShift) * Lerp01(dt * kZoomRate);
    if (!currentTank || !currentRigid) {
        // ChangeCamera is a toggle, so it may be called only while zoomed; the next frame finds
        // the zoom off and leaves it alone.
        if (_zoomState) ChangeCamera();
        GetTarget();
    }
}

void Bulwark_MainCamera::Inputs() {
    if (disableInput) return;
    if (!_settings) _settings = Bulwark_Settings::Instance();
    const float dt = world().time().deltaTime();
    float h = 0;
    float v = 0;
    switch (_settings->controllerType) {
        case ControllerType::Mobile:
            if (Bulwark_UIMobileButtons* merger = Bulwark_UIMobileButtons::Instance()) {
                const auto values = merger->GetValues();
                h = values.aimingHorizontal;
                v = values.aimingVertical;
                // The first tutorial battle waits for the player to look around.
                if ((h != 0 || v != 0) &&
                    CurrentTutorialBattle(_tutorialService.getOrNull(), _data.getOrNull()) == TutorialBattle::First)
                    _tutorialService->setIsCameraMoved(true);
            }
            break;
        case ControllerType::Keyboard:
            h = engine::Input::axis(_settings->mainGunXInput);
            v = engine::Input::axis(_settings->mainGunYInput);
            break;
        // Leaves before the angles and the zoom key are touched.
        case ControllerType::Custom: return;
    }
    // Degrees: an input of 0.5 with a speed of 12 over 0.02 s adds 1.2. The limits are not applied
    // here but in ORBIT.
    orbitX += dt * h * orbitXSpeed * 10;
    orbitY -= dt * v * orbitYSpeed * 10;
    // One press, one toggle: the key is read as it goes down, once a frame.
    if (_settings->controllerType == ControllerType::Keyboard && engine::Input::keyDown(_settings->changeCameraKB))
        ChangeCamera();
}

engine::vec3 Bulwark_MainCamera::OrbitPositionFor(const engine::quat& rotation, engine::GameObject& centre) const {
    const engine::Transform& c = centre.transform();
    // The height and distance turn with the view, while the zoom shift turns with the tank, so the
    // shift keeps its side of the hull as the player looks around.
    return c.position() + rotation * engine::vec3(0, orbitHeight, -orbitDistance) + c.rotation() * _zoomCameraShift;
}

// Writes the transform from orbitX and orbitY. The rotation is set at once in every case; only the
// position glides, and only until the camera has arrived.
void Bulwark_MainCamera::ORBIT(engine::GameObject& centre) {
    if (_zoomState) {
        orbitRotation = engine::EulerRotation({orbitY, orbitX, 0});
        // One unit behind the gun. The weapon slot's anchor takes the turret's place once weapons are loaded.
        auto* gun = centre.getComponent<Bulwark_TankGunController>();
        const engine::GameObject* anchor = gun && gun->Barrel() ? gun->Barrel() : &centre;
        orbitPosition = anchor->transform().position() + orbitRotation * engine::vec3(0, 0, -1);
    } else {
        while (orbitY > 180) orbitY -= 360;
        // An angle read back from the transform may come as 350 where -10 is meant. The step under
        // 180 has to come before the clamp, which would otherwise throw the view to maxOrbitY.
        orbitY = std::clamp(orbitY, minOrbitY, maxOrbitY);
        orbitRotation = engine::EulerRotation({orbitY, orbitX, 0});
        orbitPosition = OrbitPositionFor(orbitRotation, centre);
    }
    transform().setRotation(orbitRotation);
    if (_isOnTank) {
        transform().setPosition(orbitPosition);
        return;
    }
    const engine::vec3 here = transform().position();
    // From 5 units away, a 0.02 s frame covers one and leaves four. The arrival test below uses
    // the gap after this step.
    const engine::vec3 next = here + (orbitPosition - here) * Lerp01(world().time().deltaTime() * kFollowRate);
    transform().setPosition(next);
    if (glm::dot(orbitPosition - next, orbitPosition - next) <= kArrivedSquared) {
        _isOnTank = true;
        // From now on ResetCamera skips the glide.
        _firstTankInited = true;
    }
}

// Takes the angles back from the transform after lookAt or the magnet has turned it, so that the
// next ORBIT continues from that view.
void Bulwark_MainCamera::RefreshOrbitComponent() {
    const engine::vec3 angles = transform().eulerAngles();
    orbitY = angles.x;
    orbitX = angles.y;
    orbitRotation = transform().rotation();
    if (currentTank) orbitPosition = OrbitPositionFor(orbitRotation, *currentTank);
}

void Bulwark_MainCamera::lateUpdate() {
    if (!currentTank || !currentRigid) {
        // Without spectating, the camera stays where the tank was lost.
        if (_trackerMode == TrackerModes::Normal) {
            _isOnTank = false;
            return;
        }
        if (allyTank) {
            Inputs();
            ORBIT(*allyTank);
        } else if (_findAllyDelay > 0) {
            // Spaces out the searches for an ally instead of walking the match's tanks every
            // frame.
            _findAllyDelay -= world().time().deltaTime();
        } else {
            allyTank = FindAllyTank(nullptr, true);
        }
        return;
    }
    if (!currentTank->activeInHierarchy()) return;
    Inputs();
    // On the gun mount the parent carries the camera, but the input above is still read, so the
    // zoom key keeps working.
    if (cameraMode != CameraMode::ORBIT) return;
    ORBIT(*currentTank);
    // The first ORBIT gives the position to look from, lookAt turns to the kept point, and the
    // second ORBIT moves the camera to fit the new angles. If the field of view has 40 degrees to
    // go, this lasts about 0.28 s, until 10 are left; then the player's input steers again.
    if (cam && std::abs(cam->fieldOfView - targetFieldOfView) > kKeepPointDegrees) {
        transform().lookAt(_pointOnChangeFOV, engine::kUp);
        RefreshOrbitComponent();
        ORBIT(*currentTank);
    }
}

void Bulwark_MainCamera::SetShakes(std::vector<ShakeParams> kinds, engine::GameObject* shaken) {
    shakes = std::move(kinds);
    pivot = shaken;
}

void Bulwark_MainCamera::Shake(ShakeTypes kind) {
    // Two shakes would both write the pivot's position, so the running one ends first, even when
    // the new kind has no entry.
    _shake.stop();
    const auto found = std::find_if(shakes.begin(), shakes.end(), [kind](const ShakeParams& s) { return s.shakeType == kind; });
    if (found == shakes.end() || !pivot) return;
    _shake = startRoutine(ShakeRoutine(*found), "Shake");
}

// The parameters come by value because the routine runs on after Shake returns, and SetShakes may
// replace the list they came from. The delay must be above zero, as it is what brings t down.
engine::Routine Bulwark_MainCamera::ShakeRoutine(ShakeParams p) {
    // Each cycle rises to the offset, falls back through zero to the opposite side and returns; the strength
    // falls linearly from cycle to cycle.
    for (float t = p.time; t > 0; t -= p.delay) {
        // With a time of 1 and a delay of 0.25 there are four cycles, at strengths 1, 0.75, 0.5
        // and 0.25.
        const float k = t / p.time;
        // The frame's time is taken off before the test, so a phase shorter than one frame is
        // skipped: a delay of 0.04 makes this phase 0.01 s, which a 0.016 s frame passes over.
        for (float d = p.delay * 0.25f; (d -= world().time().deltaTime()) > 0;) {
            pivot->transform().setLocalPosition(p.offset * k * (p.delay * 0.25f - d) / 0.25f);
            co_await engine::nextFrame();
        }
        for (float d = p.delay * 0.5f; (d -= world().time().deltaTime()) > 0;) {
            pivot->transform().setLocalPosition((p.offset - p.offset * (p.delay * 0.5f - d) / 0.5f) * k);
            co_await engine::nextFrame();
        }
        for (float d = p.delay * 0.25f; (d -= world().time().deltaTime()) > 0;) {
            pivot->transform().setLocalPosition(p.offset * k * (-d) / 0.25f);
            co_await engine::nextFrame();
        }
    }
    // The last step written stops short of zero, so the pivot is put back exactly.
    pivot->transform().setLocalPosition(engine::vec3(0));
}

// Turns the camera towards a point near the screen's centre and returns whether this target holds
// the magnet. The result can be true without any turn, as while a finger is down.
bool Bulwark_MainCamera::AttractToTarget(engine::vec3 point, const engine::GameObject* target) {
    if (!currentTank || !cam || MagnetAimDisabled()) return false;
    const std::int64_t frame = world().time().frameCount();
    // Keeps two close targets from pulling in turn. After a pull on frame 100 another target is
    // refused up to frame 102 and accepted from 103.
    if (frame - _lastAttractFrame <= 2 && target != _lastAttracTransform) return false;
    const engine::vec3 viewport = cam->worldToViewportPoint(point);
    const float m = glm::distance(engine::vec2(viewport), engine::vec2(0.5f));
    // Zooming in enlarges distances on the screen, so the radius grows to match: a field of view
    // of 20 against 60 gives 3.
    const float f = orbitCameraFOV / targetFieldOfView;
    // A depth of zero or less lies behind the camera, where the screen position means nothing.
    // Resetting the speed makes the next pull start gently.
    if (viewport.z <= 0 || m > _attractRadius * f) {
        _attractSpeed = 0;
        return false;
    }
    // The player's finger wins over the pull, but the target still keeps its hold through the two
    // lines at the end.
    if (Bulwark_UIDragController::fingerPress) {
        _attractSpeed = 0;
    } else {
        // A slow frame counts as 0.015 s at most, so a hitch does not swing the view.
        const float s = std::min(0.015f, world().time().deltaTime());
        _attractSpeed = engine::MoveTowards(_attractSpeed, _attractMaxSpeed, s * _attractAcceleration);
        const engine::vec3 look = point - transform().position();
        // A point at the camera itself gives no direction to turn to.
        if (glm::length(look) > 0) {
            const engine::quat wanted = LookRotation(look);
            // A quaternion and its negative are the same rotation; flipping the sign when the dot
            // product is negative takes the shorter way round. Very near the centre the wanted
            // rotation is set outright, which ends the ever smaller steps.
            transform().setRotation(
                m > f * 0.003f ? glm::normalize(glm::lerp(transform().rotation(),
                                                          glm::dot(transform().rotation(), wanted) < 0 ? -wanted : wanted,
                                                          Lerp01(f * s * _attractSpeed)))
                               : wanted);
            RefreshOrbitComponent();
        }
    }
    _lastAttracTransform = target;
    _lastAttractFrame = frame;
    return true;
}

namespace {
void CloseVersusScreen() {
    framework::App::SharedNotificationDispatcher().dispatch(
        framework::NotificationType::CloseDialog,
        framework::CloseDialogNotificationParams::Get(framework::ViewName::VersusScreen, true));
}
}  // namespace

engine::Routine Bulwark_MainCamera::Intro() {
    // The versus screen stays over the loading arena until the match's mode is there, and not a moment longer.
    auto* games = framework::App::get<match::IGameService>();
    while (games && !games->gameMode()) {
        // A tank that is there before the mode also ends the wait.
        if (currentTank) break;
        co_await engine::nextFrame();
    }
    CloseVersusScreen();
    co_await engine::until([this] { return static_cast<bool>(currentTank); });
    // No wait comes between here and the last use of this reference, so the tank cannot change in
    // the meantime.
    const engine::Transform& tank = currentTank->transform();
    engine::vec3 from = tank.position() + engine::kUp * kIntroHeight;
    engine::vec3 look = tank.position() + tank.forward();
    // The tutorial's battles open on the tank itself: the first looking back over it, a later one from inside it.
    switch (CurrentTutorialBattle(_tutorialService.getOrNull(), _data.getOrNull())) {
        case TutorialBattle::None: break;
        case TutorialBattle::First: look = tank.position() - tank.forward(); break;
        case TutorialBattle::Later:
            from = tank.position();
            look = tank.position() - 2.0f * tank.forward();
            break;
    }
    // For a tank at the origin facing +z, the usual opening stands at height 3 and looks level
    // along +z, and the first tutorial battle looks level along -z. A later one starts at the
    // origin and looks up to height 3, two units behind. ORBIT then glides from this position.
    transform().setPosition(from);
    transform().lookAt(look + engine::kUp * kIntroHeight, engine::kUp);
    co_await engine::nextFrame();
}

}  // namespace combat
