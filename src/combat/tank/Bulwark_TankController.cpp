/*
 * Turns gas, brake and steering into wheel torques and a turn of the hull, then shows the result
 * as scrolling tracks, turning gears and sound. Each physics step reads the inputs, drives the
 * engine and steering, and lastly averages the wheel speeds, which the next step's engine
 * revolutions use. Each frame only reads that state for the visuals and sounds, and rights a tank
 * that has tipped over. The owning client steers the body; on the others the wheels follow the
 * heading and track speeds they receive.
 */
#include "combat/tank/Bulwark_TankController.h"

#include "engine/core/TypeRegistry.h"

#include "combat/tank/Bulwark_Settings.h"
#include "combat/tank/Bulwark_WheelCollider.h"
#include "combat/tank/TankDriveRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/util/MyRandom.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace combat {

TL_COMPONENT(Bulwark_TankController);

namespace {
constexpr float kKmhPerMetrePerSecond = 3.6f;
// Roll is compared on a scale of 0 to 360 degrees, where a lean of -60 reads as 300, so the band
// between the two limits covers a lean of more than 60 degrees to either side.
constexpr float kResetRollMin = 60;
constexpr float kResetRollMax = 300;
constexpr float kResetAfter = 3;       // seconds on its side
constexpr float kResetLift = 3;        // metres
constexpr float kResetBelowSpeed = 5;  // km/h

// The map is created on first use, so a listener can be added during static initialisation. It is
// ordered by handle, so listeners run in the order they were added.
std::map<int, std::function<void(Bulwark_TankController&)>>& SpawnedListeners() {
    static std::map<int, std::function<void(Bulwark_TankController&)>> listeners;
    return listeners;
}
int gNextListener = 1;

// The clamp on t matters to the smoothing calls: after a long frame 10 * dt may exceed 1, and the
// value then lands on its target instead of overshooting.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Searches depth first: a child's own name, then everything below it, then the next sibling. The
// root's name is not tested.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    for (engine::GameObject* child : root.children()) {
        if (child->name() == name) return child;
        if (engine::GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// Wraps once, which is enough for the difference of two headings within one turn: from 359 to 1
// the difference is -358, which becomes 2.
float WrapDegrees(float d) {
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

int Bulwark_TankController::AddSpawnedListener(std::function<void(Bulwark_TankController&)> listener) {
    SpawnedListeners()[gNextListener] = std::move(listener);
    return gNextListener++;
}

void Bulwark_TankController::RemoveSpawnedListener(int handle) { SpawnedListeners().erase(handle); }

void Bulwark_TankController::RaiseSpawned(Bulwark_TankController& tank) {
    // A listener may remove itself, so call a copy.
    const auto listeners = SpawnedListeners();
    // A listener removed during this loop is still called from the copy, and one added during it
    // waits for the next raise.
    for (const auto& [handle, listener] : listeners) listener(tank);
}

void Bulwark_TankController::describe(engine::Fields& fields) {
    fields.add("canControl", canControl);
    fields.add("externalController", externalController);
    fields.add("freeDirectionControl", freeDirectionControl);
    fields.add("minEngineRPM", minEngineRPM);
    fields.add("maxEngineRPM", maxEngineRPM);
    // This is the base figure; the limit in use is multiplied by maxSpeedMod, so 60 with a
    // modifier of 0.5 gives 30.
    fields.add("maxSpeed", _maxSpeed);
    fields.add("maxSpeedMod", maxSpeedMod);
    fields.add("engineTorque", engineTorque);
    fields.add("brakeTorque", brakeTorque);
    fields.add("rotationSpeed", rotationSpeed);
    fields.add("trackScrollSpeedMultiplier", trackScrollSpeedMultiplier);
    fields.add("minEngineSoundPitch", minEngineSoundPitch);
    fields.add("maxEngineSoundPitch", maxEngineSoundPitch);
    fields.add("minEngineSoundVolume", minEngineSoundVolume);
    fields.add("maxEngineSoundVolume", maxEngineSoundVolume);
    fields.add("maxBrakeSoundVolume", maxBrakeSoundVolume);
    fields.add("COM", COM);
    fields.add("leftTrackMesh", leftTrackMesh);
    fields.add("rightTrackMesh", rightTrackMesh);
    fields.add("uselessGearTransform_L", uselessGearTransform_L);
    fields.add("uselessGearTransform_R", uselessGearTransform_R);
    fields.add("engineStartUpAudioClip", engineStartUpAudioClip);
    fields.add("engineIdleAudioClip", engineIdleAudioClip);
    fields.add("engineRunningAudioClip", engineRunningAudioClip);
    fields.add("brakeClip", brakeClip);
}

const Bulwark_Settings& Bulwark_TankController::BulwarkSettings() {
    if (!_settings) _settings = Bulwark_Settings::Instance();
    return *_settings;
}

void Bulwark_TankController::awake() {
    framework::DIRelayBehaviour::awake();
    CollectWheels();
    _idleSource = MakeSource("engineIdleAudio", engineIdleAudioClip, true);
    _runningSource = MakeSource("engineRunningAudio", engineRunningAudioClip, true);
    _brakeSource = MakeSource("Brake Sound AudioSource", brakeClip, true);
    const Bulwark_Settings& settings = BulwarkSettings();
    // The step length belongs to the world, so a tank that wakes sets it for everything simulated
    // there.
    if (settings.overrideFixedTimeStep) world().time().setFixedDeltaTime(settings.fixedTimeStep);
    rigid = gameObject().getComponent<engine::Rigidbody>();
    if (rigid) {
        rigid->setMaxAngularVelocity(settings.maxAngularVelocity);
        // The marker's local position leaves out the hull's scale, so it is multiplied in: -0.5
        // under a scale of 2 becomes -1.
        if (COM) rigid->setCenterOfMass(COM->transform().localPosition() * transform().localScale());
    }
    // Starting from the present heading keeps the first steering step on a non-owning client from
    // taking the whole heading as a turn.
    _lastRotationAngle = transform().eulerAngles().y;
    if (settings.runEngineAtAwake) StartEngine();
}

void Bulwark_TankController::CollectWheels() {
    allWheelColliders = gameObject().getComponentsInChildren<Bulwark_WheelCollider>(true);
    wheelColliders_L.clear();
    wheelColliders_R.clear();
    for (Bulwark_WheelCollider* wheel : allWheelColliders) {
        // The side is judged in the hull's own space, so the tank's heading in the scene does not
        // matter. A wheel at exactly 0 counts as left. The order found is kept, and later steps
        // take the entry at size / 2 as the middle wheel: index 2 of 5, or 3 of 6.
        const float x = transform().inverseTransformPoint(wheel->transform().position()).x;
        (x > 0 ? wheelColliders_R : wheelColliders_L).push_back(wheel);
    }
}

// A looping source starts playing at once with volume 0, and PlaySounds raises it later; a
// one-shot source has full volume and waits for its caller to play it. Without a clip the result
// is null, which the users of these sources check for.
engine::AudioSource* Bulwark_TankController::MakeSource(const char* name, const std::shared_ptr<engine::AudioClip>& clip,
                                                        bool loop) {
    if (!clip) return nullptr;
    auto& source = gameObject().createChild(name).addComponent<engine::AudioSource>();
    source.setClip(clip);
    source.setLoop(loop);
    source.setSpatialBlend(1);
    source.setDistances(5, 50);
    source.setVolume(loop ? 0 : 1);
    if (_audioSettings) source.setOutput(_audioSettings->BattleChannel);
    if (loop) source.play();
    return &source;
}

void Bulwark_TankController::onEnable() { RaiseSpawned(*this); }

void Bulwark_TankController::start() {
    FindTracks();
    RaiseSpawned(*this);
}

// A linked mesh takes precedence over the search by name. If either side ends up with no renderer,
// ScrollTracks moves neither track.
void Bulwark_TankController::FindTracks() {
    auto collect = [this](const engine::Ref<engine::MeshRenderer>& linked, const char* part,
                          std::vector<engine::Ref<engine::MeshRenderer>>& into) {
        into.clear();
        if (linked) {
            into.push_back(linked);
            return;
        }
        if (engine::GameObject* track = FindDescendant(gameObject(), part))
            for (engine::MeshRenderer* renderer : track->getComponentsInChildren<engine::MeshRenderer>(true))
                into.emplace_back(renderer);
    };
    collect(leftTrackMesh, "TrackLeft", _leftTracks);
    collect(rightTrackMesh, "TrackRight", _rightTracks);
    // ScrollTracks fills a material list only while it is empty, so these must be cleared along
    // with the renderers or it would go on moving the old materials.
    _leftTrackMaterials.clear();
    _rightTrackMaterials.clear();
}

void Bulwark_TankController::StartEngine() {
    if (!engineRunning) startRoutine(StartEngineRoutine(), "StartEngine");
}

void Bulwark_TankController::SetEngine(bool on) {
    if (on)
        StartEngine();
    else
        engineRunning = false;
}

// The start takes two seconds: fuel stays at 0 for the first, then the engine runs while
// engineStarting remains set for one more.
engine::Routine Bulwark_TankController::StartEngineRoutine() {
    engineRunning = false;
    engineStarting = true;
    if (!_startSource) _startSource = MakeSource("Engine Start AudioSource", engineStartUpAudioClip, false);
    if (_startSource) _startSource->play();
    co_await engine::seconds(1);
    engineRunning = true;
    co_await engine::seconds(1);
    engineStarting = false;
}

// The factor is based on orgMaxSpeed, so a new top speed has no effect here until EngineCurveInit
// has copied it.
float Bulwark_TankController::EngineTorqueAt(float speedKmh) const { return EngineTorqueFactor(speedKmh, orgMaxSpeed); }

// With the engine off there is no gas in either direction, while EffectiveBrake ignores fuel and
// still works.
float Bulwark_TankController::EffectiveGas() const {
    if (fuelInput <= 0.25f) return 0;
    return direction == 1 ? Clamp01(gasInput) : Clamp01(brakeInput);
}

float Bulwark_TankController::EffectiveBrake() const { return direction == 1 ? Clamp01(brakeInput) : Clamp01(gasInput); }

void Bulwark_TankController::Inputs() {
    if (!canControl) {
        gasInput = brakeInput = steerInput = 0;
        return;
    }
    const Bulwark_Settings& settings = BulwarkSettings();
    if (settings.controllerType == ControllerType::Keyboard) {
        const float vertical = engine::Input::axis(settings.gasInput);
        gasInput = vertical;
        steerInput = engine::Input::axis(settings.steerInput);
        // Pulling back fully gives gas -1 and brake 1. Driving forward, that is effective gas 0
        // and brake 1; once direction is -1, the same input gives gas 1 and brake 0.
        brakeInput = -std::min(vertical, 0.0f);
        if (engine::Input::keyDown(engine::Key::H)) headLightsOn = !headLightsOn;
        if (engine::Input::keyDown(engine::Key::I)) SetEngine(!engineRunning);
    }
    // The on-screen controls are read by the path tanks, which know the input merger.
}

void Bulwark_TankController::fixedUpdate() {
    if (!rigid) return;
    const float dt = world().time().fixedDeltaTime();
    Inputs();
    EngineStep(dt);
    // Catches a change to either the base speed or its modifier. The engine step above has already
    // run, so the new curve counts from the next step.
    if (orgMaxSpeed != MaxSpeed()) EngineCurveInit();
    TrackAverages(dt);
}

void Bulwark_TankController::EngineStep(float dt) {
    speed = glm::length(rigid->velocity()) * kKmhPerMetrePerSecond;
    fuelInput = engineRunning ? 1.0f : 0.0f;
    // Both values use the direction left by the previous step, as it is only updated further down.
    const float gas = EffectiveGas();
    const float brake = EffectiveBrake();

    // The sum is taken before the absolute value, so tracks turning against each other cancel out:
    // 20 and -20 give 0.
    const float trackSpeed = std::abs(wheelRPM_L + wheelRPM_R) * 0.5f;
    const float rpm = Lerp(minEngineRPM, maxEngineRPM, MaxSpeed() > 0 ? trackSpeed / MaxSpeed() : 0);
    // With the default limits and tracks at half of top speed, rpm is 2800; full gas aims at 3400,
    // and no gas or steering falls to the floor of 600. The random part makes the revolutions
    // waver.
    const float target = std::clamp((rpm + minEngineRPM) * Clamp01(gas + std::abs(steerInput)), minEngineRPM, maxEngineRPM) +
                         framework::URandom::visual().Range(-50, 50);
    engineRPM = Lerp(engineRPM, target * fuelInput, 2 * dt);

    const float forward = transform().inverseTransformDirection(rigid->velocity()).z;
    // This is signed and in metres a second, whereas speed is unsigned and in km/h.
    direction = 1;
    if (gasInput < 0 && forward < 1) direction = canGoReverseNow ? -1 : 1;
    if (brakeInput > 0.1f && speed < 5)
        reverseDelay += dt;
    else if (brakeInput > 0 && forward > 1)
        reverseDelay = 0;
    // The permission is used one step after it is set. At a 0.02 s step, braking at rest reaches
    // the delay in the first step, direction turns to -1 in the second, and effective gas follows
    // in the third.
    canGoReverseNow = reverseDelay >= 0.01f;

    const float factor = EngineTorqueAt(speed);
    for (int side : {-1, 1}) {
        const auto& wheels = side < 0 ? wheelColliders_L : wheelColliders_R;
        const float steer = side < 0 ? steerInput : -steerInput;
        // Steering is added on one side and subtracted on the other. Gas 1 with steer 1 gives the
        // left track 1 after the clamp and the right 0; in reverse it is 0 and -1. Without gas no
        // motor torque is applied, and turning is left to SteerStep.
        const float motor = gas == 0 ? 0 : fuelInput * factor * engineTorque * std::clamp(gas * direction + steer, -1.0f, 1.0f);
        for (Bulwark_WheelCollider* wheel : wheels) {
            wheel->ApplyMotorTorque(motor);
            // Any steering releases the brakes on both tracks.
            wheel->ApplyBrakeTorque(steerInput == 0 ? brakeTorque * brake : 0);
        }
    }
    SteerStep(dt);
}

float Bulwark_TankController::HullYaw() const {
    const std::uint64_t version = transform().version();
    if (version != _hullYawVersion) {
        _hullYaw = engine::EulerYaw(transform().rotation());
        _hullYawVersion = version;
    }
    return _hullYaw;
}

void Bulwark_TankController::SteerStep(float dt) {
    const float yaw = HullYaw();
    if (IsMine()) {
        auto middleGrounded = [](const std::vector<Bulwark_WheelCollider*>& wheels) {
            return !wheels.empty() && wheels[wheels.size() / 2]->IsGrounded();
        };
        // The middle wheel of either track touching the ground is enough. Below 0.5 km/h only a
        // tank with freeDirectionControl may turn.
        const bool grounded = middleGrounded(wheelColliders_L) || middleGrounded(wheelColliders_R);
        if ((speed >= 0.5f || freeDirectionControl) && steerInput != 0 && grounded) {
            // This replaces the body's whole spin. Steer 1, rotationSpeed 60 and a 0.02 s step
            // give 1.2; as dt is a factor, changing the fixed step also changes how fast tanks
            // turn.
            rigid->setAngularVelocity(transform().up() * (steerInput * rotationSpeed * fuelInput * dt));
            const float spin = steerInput * 180 * fuelInput * dt;
            for (Bulwark_WheelCollider* wheel : wheelColliders_L) wheel->wheelRotation += spin;
            for (Bulwark_WheelCollider* wheel : wheelColliders_R) wheel->wheelRotation -= spin;
        }
    } else {
        // A tank owned elsewhere has its wheels turned by the change of heading: from 358 to 3
        // degrees is 5, added on the left and taken off on the right.
        const float d = WrapDegrees(yaw - _lastRotationAngle);
        if (d != 0) {
            for (Bulwark_WheelCollider* wheel : wheelColliders_L) wheel->wheelRotation += d;
            for (Bulwark_WheelCollider* wheel : wheelColliders_R) wheel->wheelRotation -= d;
        }
    }
    // Kept up to date on the owner too, so a change of ownership does not show as one large turn.
    _lastRotationAngle = yaw;
}

void Bulwark_TankController::TrackAverages(float dt) {
    if (!IsMine()) {
        // Eases toward the streamed values, closing 4% of the gap in each 0.02 s step, so updates
        // do not show as jumps.
        wheelRPM_L = Lerp(wheelRPM_L, targetAverageWheelColliderRPM_L, 2 * dt);
        wheelRPM_R = Lerp(wheelRPM_R, targetAverageWheelColliderRPM_R, 2 * dt);
        return;
    }
    auto mean = [](const std::vector<Bulwark_WheelCollider*>& wheels) {
        if (wheels.empty()) return 0.0f;
        float sum = 0;
        for (const Bulwark_WheelCollider* wheel : wheels) sum += wheel->wheelRPMToSpeed;
        return sum / static_cast<float>(wheels.size());
    };
    wheelRPM_L = mean(wheelColliders_L);
    wheelRPM_R = mean(wheelColliders_R);
}

void Bulwark_TankController::update() {
    const float dt = world().time().deltaTime();
    ScrollTracks();
    TurnGears();
    PlaySounds(dt);
    AutoReset(dt);
}

void Bulwark_TankController::ScrollTracks() {
    if (_leftTracks.empty() || _rightTracks.empty()) return;
    auto scroll = [this](const std::vector<engine::Ref<engine::MeshRenderer>>& tracks,
                         std::vector<std::shared_ptr<engine::Material>>& materials,
                         const std::vector<Bulwark_WheelCollider*>& wheels) {
        if (wheels.empty()) return;
        // The offset follows the wheel's accumulated rotation rather than adding to itself: 500
        // with a multiplier of 1 gives 0.5.
        const float offset = wheels[wheels.size() / 2]->wheelRotation / 1000 * trackScrollSpeedMultiplier;
        if (materials.empty())
            for (const auto& track : tracks) materials.push_back(track ? track->materials().front() : nullptr);
        // A renderer that has gone leaves its material to this list alone, where an offset shows nowhere.
        for (const auto& material : materials)
            if (material) material->setTextureOffset("_MainTex", {offset, 0});
    };
    scroll(_leftTracks, _leftTrackMaterials, wheelColliders_L);
    scroll(_rightTracks, _rightTrackMaterials, wheelColliders_R);
}

void Bulwark_TankController::TurnGears() {
    auto turn = [](const std::vector<engine::Ref<engine::GameObject>>& gears, const std::vector<Bulwark_WheelCollider*>& wheels) {
        // Few tanks have gears; the spin of the middle wheel is worked out only for those.
        if (gears.empty() || wheels.empty()) return;
        const Bulwark_WheelCollider& middle = *wheels[wheels.size() / 2];
        const engine::quat spin = glm::angleAxis(glm::radians(middle.wheelRotation), engine::kRight);
        // The wheel's rotation comes first, so the spin is about the wheel's own right axis; the
        // other order would spin the gear about the scene's.
        for (const auto& gear : gears)
            if (gear) gear->transform().setRotation(middle.transform().rotation() * spin);
    };
    turn(uselessGearTransform_L, wheelColliders_L);
    turn(uselessGearTransform_R, wheelColliders_R);
}

void Bulwark_TankController::PlaySounds(float dt) {
    // With the engine off the pitch aims at 0, so the loops wind down instead of stopping. At 2800
    // of 5000 revolutions the default range gives about 0.86.
    const float pitch = engineRunning ? Lerp(minEngineSoundPitch, maxEngineSoundPitch, engineRPM / maxEngineRPM) : 0;
    if (_runningSource) {
        // Steering counts for half as much as gas, so turning on the spot at full steer asks for
        // 0.5.
        const float volume =
            std::clamp(Clamp01(EffectiveGas() + std::abs(steerInput * 0.5f)), minEngineSoundVolume, maxEngineSoundVolume);
        _runningSource->setVolume(Lerp(_runningSource->volume(), volume, 10 * dt));
        _runningSource->setPitch(Lerp(_runningSource->pitch(), pitch, 10 * dt));
    }
    if (_idleSource) {
        _idleSource->setVolume(Lerp(_idleSource->volume(), 1, 10 * dt));
        _idleSource->setPitch(Lerp(_idleSource->pitch(), pitch, 10 * dt));
    }
    // The size check guards index 2. The sound grows with that wheel's revolutions up to 50: full
    // brake at 25 gives 0.35 * 0.5 = 0.175.
    if (_brakeSource && wheelColliders_L.size() > 2)
        _brakeSource->setVolume(maxBrakeSoundVolume * Clamp01(brakeInput) * Clamp01(wheelColliders_L[2]->Rpm() / 50));
}

void Bulwark_TankController::AutoReset(float dt) {
    if (!BulwarkSettings().autoReset || !rigid || speed >= kResetBelowSpeed || rigid->isKinematic()) return;
    // The roll alone, every frame of every tank at rest; the heading only for the rare reset.
    const float roll = engine::EulerRoll(transform().rotation());
    // A roll of 45 or 315 is left alone, while 90 and 270 count as lying on the side.
    if (roll <= kResetRollMin || roll >= kResetRollMax) return;
    resetTime += dt;
    if (resetTime <= kResetAfter) return;
    // Only the heading is kept; pitch and roll become 0, and the lift lets the tank drop back onto
    // its tracks.
    transform().setPositionAndRotation(transform().position() + engine::kUp * kResetLift,
                                       engine::EulerRotation({0, engine::EulerYaw(transform().rotation()), 0}));
    resetTime = 0;
}

}  // namespace combat
