#pragma once

#include "data/DataContext.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/core/Injection.h"
#include "services/tutorial/ITutorialService.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace combat {

class Bulwark_GunCamera;
class Bulwark_Settings;

enum class CameraMode { ORBIT = 0, FPS = 1 };
enum class TrackerModes { Normal = 0, Spectator = 1 };
enum class ShakeTypes { OnShot = 0, OnGetDamage = 1 };
constexpr auto EnumTable(ShakeTypes) {
    return std::array{std::pair{ShakeTypes::OnShot, "OnShot"}, std::pair{ShakeTypes::OnGetDamage, "OnGetDamage"}};
}

/// One kind of camera shake: the largest displacement of the pivot, the length of one cycle and of the whole shake.
struct ShakeParams {
    ShakeTypes shakeType = ShakeTypes::OnShot;
    engine::vec3 offset{0};
    float delay = 0.2f;  ///< seconds a cycle
    float time = 0.5f;   ///< seconds in all
    void describe(engine::Fields& fields);
};

/// The battle camera. It follows the player's tank from behind and above, turns around it as the player drags
/// (which is how the player aims: the gun aims at what lies under the screen's centre), zooms to a sight, shakes
/// when the tank fires or is hit, and glides in when the first tank comes into play.
class Bulwark_MainCamera final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(Bulwark_MainCamera)

    /// Seconds between two searches for an ally to watch.
    static constexpr float FindAllyDelay = 1;

    void describe(engine::Fields& fields) override;

    /// The battle camera of `world`, as a search of its scene finds it; none while it has none that is active. The
    /// camera found is kept for every asker while it lives and stays active: each tank's weapons and sights and the
    /// battle's controls searched the whole scene for it when they came.
    static Bulwark_MainCamera* Of(const engine::World& world);

    bool ZoomState() const { return _zoomState; }
    TrackerModes TrackerMode() const { return _trackerMode; }
    /// The followed tank's object, or none.
    engine::GameObject* CurrentTank() const { return currentTank.getOrNull(); }
    engine::Camera* Cam() const { return cam; }

    void SetTarget(engine::GameObject& tank);
    void GetTarget();
    void ChangeCamera(CameraMode mode);
    /// Toggles the zoomed sight.
    void ChangeCamera();
    void ResetCamera();
    void Shake(ShakeTypes kind);
    /// The shake kinds and the object that they move.
    void SetShakes(std::vector<ShakeParams> kinds, engine::GameObject* shaken);
    void RefreshOrbitComponent();
    void SetSpectatorMode();
    /// The followed tank's side, kept once known; -1 before.
    int Team();
    /// In spectator mode: the ally after (or before) `last` among the living tanks of the player's side, the
    /// player's own excepted, in the match's order; none without allies.
    engine::GameObject* FindAllyTank(const engine::GameObject* last, bool next);
    void NextAllyTank();
    void PrevAllyTank();
    engine::GameObject* AllyTank() const { return allyTank.getOrNull(); }
    /// The aim assist: pulls the view toward `point` on `target` while it lies near the screen's centre and no
    /// finger drags. Whether `target` is the one being attracted.
    bool AttractToTarget(engine::vec3 point, const engine::GameObject* target);

    float orbitX = 0;  ///< degrees, grows past 360
    float orbitY = 0;  ///< degrees
    float orbitDistance = 10;
    float orbitHeight = 10;
    float minOrbitY = -20;
    float maxOrbitY = 80;
    float orbitXSpeed = 10;
    float orbitYSpeed = 10;
    float orbitCameraFOV = 50;
    float orbitZoomCameraFOV = 25;
    float gunCameraFOV = 65;
    float targetFieldOfView = 60;
    engine::vec3 ZoomCameraShift{0, -0.2f, 1};
    bool disableInput = false;

protected:
    void awake() override;
    void onAppInitialized() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void Inputs();
    void ORBIT(engine::GameObject& centre);
    engine::vec3 OrbitPositionFor(const engine::quat& rotation, engine::GameObject& centre) const;
    engine::Routine ShakeRoutine(ShakeParams shake);
    engine::Routine Intro();
    engine::vec3 LocatedTargetPosition() const;
    void OnSpectatorMode(framework::NotificationType type, const framework::NotificationParams& params);
    void OnDamageTarget(framework::NotificationType type, const framework::NotificationParams& params);
    /// Whether the player turned the aim assist off in the options.
    bool MagnetAimDisabled() const;

    framework::Inject<data::DataContext> _data{this};
    framework::Inject<services::ITutorialService> _tutorialService{this};
    std::shared_ptr<Bulwark_Settings> _settings;
    engine::Ref<engine::GameObject> currentTank;
    engine::Ref<engine::GameObject> allyTank;
    float _findAllyDelay = FindAllyDelay;
    int _team = -1;
    engine::Rigidbody* currentRigid = nullptr;
    engine::Camera* cam = nullptr;
    engine::Ref<engine::GameObject> pivot;
    std::vector<ShakeParams> shakes;
    engine::Ref<Bulwark_GunCamera> gunCam;
    CameraMode cameraMode = CameraMode::ORBIT;
    TrackerModes _trackerMode = TrackerModes::Normal;
    engine::vec3 targetZoomCameraShift{0};
    engine::vec3 _zoomCameraShift{0};
    bool _zoomState = false;
    engine::vec3 orbitPosition{0};
    engine::quat orbitRotation{1, 0, 0, 0};
    bool _isOnTank = false;
    bool _firstTankInited = false;
    engine::vec3 _pointOnChangeFOV{0};
    engine::RoutineHandle _shake;
    float _attractSpeed = 0;
    float _attractMaxSpeed = 5;
    float _attractAcceleration = 3;
    float _attractRadius = 0.15f;  ///< viewport units at the orbit field of view
    const engine::GameObject* _lastAttracTransform = nullptr;
    std::int64_t _lastAttractFrame = -100;
};

}  // namespace combat
