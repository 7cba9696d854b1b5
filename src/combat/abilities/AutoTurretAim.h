#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIRelayBehaviour.h"

#include <optional>

namespace combat {

class BaseWeaponController;
class TankDamageHandler;

/// The mind of an automatic turret. Dropped above its tank, it first settles on open ground beside it, on every
/// client alike. Then, on the client that placed it, it turns toward the nearest living tank of the other side
/// within range and fires its weapon whenever it points within `spreadAngle` of it and `shootDelay` has passed.
/// Its side is that of the tank whose spawn data it carries.
class AutoTurretAim final : public framework::DIRelayBehaviour {
public:
    TL_OWN_FRAME_STEPS(AutoTurretAim)

    void describe(engine::Fields& fields) override;

    /// The part that turns about its up axis; found by the name "Turret" when the template links none.
    engine::Ref<engine::GameObject> turret;
    float range = 60;
    /// Degrees a second.
    float turnSpeed = 120;
    float spreadAngle = 2;
    float shootDelay = 0.33f;
    /// The side it fights for; the ability that places it sets it, else the spawn data tells.
    std::optional<std::int32_t> side;

    /// The nearest living enemy within range, or none.
    TankDamageHandler* FindTarget() const;

protected:
    void start() override;
    void update() override;

private:
    std::optional<std::int32_t> Side() const;
    /// Sets the turret down on open ground beside the spot it was dropped at, the same on every client.
    void SettleOnGround();

    engine::Ref<BaseWeaponController> _weapons;
    double _lastShot = -1e9;
};

}  // namespace combat
