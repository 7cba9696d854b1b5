#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/DIRelayBehaviour.h"

#include <limits>
#include <memory>
#include <string>

namespace engine {
class Rigidbody;
}

namespace combat {

class Bulwark_MainCamera;
class Bulwark_Settings;
class Bulwark_TankController;
class ITankWeapons;

enum class AimType { Orbit = 0, Direct = 1 };

/// Turns the turret toward an aim point (the located target) and raises or lowers the barrel toward it, within
/// its limits and at the turret's own speed.
class Bulwark_TankGunController : public framework::DIRelayBehaviour {
public:
    void describe(engine::Fields& fields) override;

    /// Turret and barrel inputs from the located target.
    virtual void Inputs();
    void UpdateTowerRotation(float dt);
    virtual bool Fire() { return false; }
    /// Steps to the next kind of shell, after the last back to the first.
    void ChangeAmmunation();
    int SelectedAmmunation() const { return selectedAmmunation; }

    engine::GameObject* MainGun() const { return mainGun.getOrNull(); }
    engine::GameObject* Barrel() const { return barrel.getOrNull(); }
    engine::GameObject* BarrelOut() const { return barrelOut.getOrNull(); }
    engine::GameObject* LocatedTarget() const { return locatedTarget.getOrNull(); }
    engine::GameObject* DirectedTarget() const { return directedTarget.getOrNull(); }
    /// The weapon that is loaded sets what pitches and where the shot leaves.
    void SetBarrel(engine::GameObject* newBarrel, engine::GameObject* muzzle);

    float steerInput = 0;
    float elevatorInput = 0;
    float rotationTorque = 1000;  ///< turret degrees a second at full input
    float minimumElevationLimit = 10;
    float maximumElevationLimit = 25;
    float horizontalSensitivity = 0.05f;
    float verticalSensitivity = 0.15f;
    bool canControl = true;
    AimType aimType = AimType::Orbit;
    float directedDistance = 0;
    engine::vec3 spreadRadiusPoint{0};
    engine::vec3 targetPoint{0};
    int selectedAmmunation = 0;  ///< index into the shell kinds

protected:
    void start() override { FindParts(); }
    void fixedUpdate() override;
    /// The settings, looked up on first use and kept; a reference, as every aiming frame asks for them.
    const Bulwark_Settings& BulwarkSettings();
    /// Finds the turret, barrel and muzzle by name in the tank's model when the template links none.
    void FindParts();

    engine::Rigidbody* tankRigid = nullptr;
    Bulwark_TankController* tank = nullptr;
    engine::Ref<Bulwark_MainCamera> tankCamera;
    ITankWeapons* weaponController = nullptr;
    engine::Ref<engine::GameObject> mainGun;
    engine::Ref<engine::GameObject> barrel;
    engine::Ref<engine::GameObject> barrelOut;
    engine::Ref<engine::GameObject> locatedTarget;
    engine::Ref<engine::GameObject> directedTarget;
    std::string mainGunName = "Turret";
    std::string barrelName = "Gun";
    std::string barrelOutName = "Muzzle";

private:
    std::shared_ptr<Bulwark_Settings> _settings;
    /// Degrees the turret and barrel may still turn toward the aim as the inputs last read it; unbounded while the
    /// inputs do not come from the aim (the aiming axes, or a touch aim outside the barrel's cone that keeps its input).
    float _yawToAim = std::numeric_limits<float>::infinity();
    float _pitchToAim = std::numeric_limits<float>::infinity();
};

}  // namespace combat
