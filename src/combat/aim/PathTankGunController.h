#pragma once

#include "combat/aim/Bulwark_TankGunController.h"
#include "framework/core/Injection.h"
#include "match/GameService.h"

#include <any>

namespace combat {

/// The gun of every tank in a match: keeps the turret's heading while the hull turns under it, aims each frame,
/// reports how fast the turret and barrel move, and fires the primary weapon.
class PathTankGunController : public Bulwark_TankGunController {
public:
    static constexpr float MaxRayCastDistance = 200;

    void Inputs() override;
    bool Fire() override;
    void UpdateTowerAfterTankRotation();
    /// Places the located and directed targets.
    virtual void UpdateTargets() = 0;
    /// Picks the scattered aim of the next shot.
    virtual void GetRandomTargetPoint() = 0;

protected:
    void onAppInitialized() override;
    void lateUpdate() override;

    framework::Inject<match::IGameService> _gameService{this};

private:
    engine::vec3 _lastBodyRotation{0};
    // The turning notices' lists, kept from frame to frame: every gun sends both every frame.
    std::any _steerParams;
    std::any _elevatorParams;
    float _steerAngle = 0;
    float _elevatorAngle = 0;
};

}  // namespace combat
