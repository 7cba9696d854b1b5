#pragma once

#include "combat/aim/PathTankGunController.h"

namespace combat {

/// The rotation that looks along `direction`, upright.
engine::quat LookRotation(engine::vec3 direction);

/// The gun of the local player's own tank: it aims at whatever lies under the centre of the battle camera's
/// screen, and scatters each shot inside the spread around where the barrel really points.
class PlayerPathTankGunController final : public PathTankGunController {
public:
    TL_OWN_FRAME_STEPS(PlayerPathTankGunController)

    void UpdateTargets() override;
    void GetRandomTargetPoint() override;
    /// The first hit along a ray that is not the player's own tank, or the end of the ray.
    engine::vec3 GetTargetPosition(engine::vec3 origin, engine::vec3 direction, bool isBarrel, float maxDistance);
    /// Where the edge of the spread circle at the directed distance lies on the screen.
    engine::vec3 GetSpreadRadiusPoint(engine::vec3 origin, engine::vec3 direction) const;

    /// Bounds of the share of the spread disc that a shot may land in, percent.
    float crosshairSpreading = 100;
    float crosshairDensity = 100;

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    float CurrentSpread() const;
};

}  // namespace combat
