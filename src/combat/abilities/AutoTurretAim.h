#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIRelayBehaviour.h"

#include <optional>

namespace combat {

class BaseWeaponController;
class TankDamageHandler;

/// The mind of an automatic turret, on the client that placed it: it turns toward the nearest living tank of the
/// other side within range and fires its weapon whenever it points within `spreadAngle` of it and `shootDelay`
/// has passed. Its side is that of the tank whose spawn data it carries.
class AutoTurretAim final : public framework::DIRelayBehaviour {
public:
    void describe(engine::Fields& fields) override;

    /// The part that turns about its up axis; found by the name "Turret" when the template links none.
    engine::Ref<engine::GameObject> turret;
    float range = 60;
    /// Degrees a second.
    float turnSpeed = 120;
    float spreadAngle = 2;
    float shootDelay = 0.33f;

    /// The nearest living enemy within range, or none.
    TankDamageHandler* FindTarget() const;

protected:
    void update() override;

private:
    std::optional<std::int32_t> Side() const;

    engine::Ref<BaseWeaponController> _weapons;
    double _lastShot = -1e9;
};

}  // namespace combat
