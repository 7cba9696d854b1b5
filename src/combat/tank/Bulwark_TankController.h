#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/audio/AudioSettings.h"
#include "framework/core/DIRelayBehaviour.h"
#include "framework/core/Injection.h"
#include "match/RelaySync.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Material;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace combat {

class Bulwark_Settings;
class Bulwark_WheelCollider;

/// The tracked drive under every tank: gas, brake and steering become torques on the wheels of two tracks, and
/// steering also turns the hull directly. It limits the speed, runs the engine and its sound, scrolls the tracks
/// and rights a tank that lies on its side.
class Bulwark_TankController : public framework::DIRelayBehaviour, public match::ITankWheelSpeeds {
public:
    /// Raised when a tank is enabled and again at its first frame.
    static int AddSpawnedListener(std::function<void(Bulwark_TankController&)> listener);
    static void RemoveSpawnedListener(int handle);

    void describe(engine::Fields& fields) override;

    void StartEngine();
    void KillEngine() { engineRunning = false; }
    void SetEngine(bool on);
    void SetCanControl(bool value) { canControl = value; }
    /// Rebuilds the torque curve for the current top speed.
    void EngineCurveInit() { orgMaxSpeed = MaxSpeed(); }
    float EngineTorqueAt(float speedKmh) const;

    float MaxSpeed() const { return _maxSpeed * maxSpeedMod; }
    void SetMaxSpeed(float kmh) { _maxSpeed = kmh; }
    /// Speed of the body, km/h.
    float Speed() const { return speed; }
    /// Gas and brake as the engine uses them: reversing swaps their roles.
    float EffectiveGas() const;
    float EffectiveBrake() const;

    /// Whether this client decides for the tank: the owner of its networked object.
    bool IsMine() const { return isMine(); }

    // The tracks' speeds as the transform stream carries them.
    float averageWheelColliderRPM_L() const override { return wheelRPM_L; }
    float averageWheelColliderRPM_R() const override { return wheelRPM_R; }
    void setTargetAverageWheelColliderRPM(float left, float right) override {
        targetAverageWheelColliderRPM_L = left;
        targetAverageWheelColliderRPM_R = right;
    }

    engine::Rigidbody* Rigid() const { return rigid; }
    const std::vector<Bulwark_WheelCollider*>& AllWheels() const { return allWheelColliders; }
    const std::vector<Bulwark_WheelCollider*>& LeftWheels() const { return wheelColliders_L; }
    const std::vector<Bulwark_WheelCollider*>& RightWheels() const { return wheelColliders_R; }

    // Tuning, set per tank template.
    bool canControl = true;
    bool externalController = false;
    bool freeDirectionControl = false;
    float minEngineRPM = 600;
    float maxEngineRPM = 5000;
    float maxSpeedMod = 1;
    float trackScrollSpeedMultiplier = 1;
    float minEngineSoundPitch = 0.5f;
    float maxEngineSoundPitch = 1.15f;
    float minEngineSoundVolume = 0.05f;
    float maxEngineSoundVolume = 0.85f;
    float maxBrakeSoundVolume = 0.35f;

    // Inputs, written by the input step.
    float gasInput = 0;
    float brakeInput = 0;
    float steerInput = 0;
    float fuelInput = 1;
    int direction = 1;

    // Engine state and the figures that set-up overwrites.
    bool engineRunning = false;
    bool engineStarting = false;
    float engineTorque = 15000;
    float brakeTorque = 15000;
    float engineRPM = 0;
    float orgMaxSpeed = 60;
    float rotationSpeed = 60;
    float speed = 0;
    bool canGoReverseNow = false;
    float reverseDelay = 0;
    /// The average speed of each track's wheels, revolutions a minute.
    float wheelRPM_L = 0;
    float wheelRPM_R = 0;
    float targetAverageWheelColliderRPM_L = 0;
    float targetAverageWheelColliderRPM_R = 0;
    bool headLightsOn = false;
    float resetTime = 0;

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    /// Reads the controls into gas, brake and steer.
    virtual void Inputs();

    /// The settings, looked up on first use and kept; a reference, as every step of every tank asks for them.
    const Bulwark_Settings& BulwarkSettings();
    /// The hull's heading in the scene, degrees (the y of its Euler angles): worked out once for each pose of the
    /// hull, as the path steering and the turning of the drive both ask for it within one physics step.
    float HullYaw() const;

    engine::Rigidbody* rigid = nullptr;

private:
    void CollectWheels();
    void EngineStep(float dt);
    void SteerStep(float dt);
    void TrackAverages(float dt);
    void ScrollTracks();
    void FindTracks();
    void TurnGears();
    void PlaySounds(float dt);
    void AutoReset(float dt);
    engine::Routine StartEngineRoutine();
    engine::AudioSource* MakeSource(const char* name, const std::shared_ptr<engine::AudioClip>& clip, bool loop);
    static void RaiseSpawned(Bulwark_TankController& tank);

    std::shared_ptr<Bulwark_Settings> _settings;
    float _maxSpeed = 60;
    float _lastRotationAngle = 0;
    mutable std::uint64_t _hullYawVersion = 0;  ///< of the transform that `_hullYaw` belongs to; never 0 once read
    mutable float _hullYaw = 0;
    std::vector<Bulwark_WheelCollider*> allWheelColliders;
    std::vector<Bulwark_WheelCollider*> wheelColliders_L;
    std::vector<Bulwark_WheelCollider*> wheelColliders_R;
    engine::Ref<engine::GameObject> COM;
    engine::Ref<engine::MeshRenderer> leftTrackMesh;
    engine::Ref<engine::MeshRenderer> rightTrackMesh;
    /// Every level of detail of each track: the model is built when the tank wakes, so its parts are found by name.
    std::vector<engine::Ref<engine::MeshRenderer>> _leftTracks;
    std::vector<engine::Ref<engine::MeshRenderer>> _rightTracks;
    /// The material of each of those, in the same order, found on the first scroll: each renderer's material is its
    /// own from then on and lives as long as the renderer's model, so a scroll writes the offset into it alone, where
    /// asking every renderer for it read the renderer and its list of materials every frame.
    std::vector<std::shared_ptr<engine::Material>> _leftTrackMaterials;
    std::vector<std::shared_ptr<engine::Material>> _rightTrackMaterials;
    std::vector<engine::Ref<engine::GameObject>> uselessGearTransform_L;
    std::vector<engine::Ref<engine::GameObject>> uselessGearTransform_R;
    std::shared_ptr<engine::AudioClip> engineStartUpAudioClip;
    std::shared_ptr<engine::AudioClip> engineIdleAudioClip;
    std::shared_ptr<engine::AudioClip> engineRunningAudioClip;
    std::shared_ptr<engine::AudioClip> brakeClip;
    engine::AudioSource* _idleSource = nullptr;
    engine::AudioSource* _runningSource = nullptr;
    engine::AudioSource* _brakeSource = nullptr;
    engine::AudioSource* _startSource = nullptr;
    /// The engine's sounds go out on the battle channel of the mixer.
    framework::Inject<framework::AudioSettings> _audioSettings{this};
};

}  // namespace combat
