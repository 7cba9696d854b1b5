#pragma once

#include "protocol/Value.h"

#include <cstdint>

namespace combat {

/// One hit (or, with `damage` as the hit points to restore, one heal) as it travels to the master client.
struct DamageParams {
    static constexpr int ParamCount = 6;

    /// The defaults of a fresh hit.
    DamageParams() = default;
    /// Reads the wire form only: a rejected array leaves every field at zero, so the master ignores the request.
    explicit DamageParams(const protocol::ValueList& values);

    /// The wire form, whose order differs from the fields': damage, damageBonus, damageMod, armorMod,
    /// sourceRelayViewId, ignoreArmor.
    protocol::ValueList Serialize() const;
    /// Overwrites the fields from the wire form; false, with the fields unchanged and an error logged, when the
    /// array is short or a value has the wrong type or is not finite.
    bool Deserialize(const protocol::ValueList& values);

    /// Armour multiplier of the part that was hit; below 1 it reduces the damage.
    float armorMod = 1;
    std::int32_t damage = 0;
    /// Flat amount added after the modifier.
    std::int32_t damageBonus = 0;
    float damageMod = 1;
    /// The networked object that caused the hit: a tank, a bullet's owner, an obstacle.
    std::int32_t sourceRelayViewId = 0;
    /// Armour piercing: raises an armour multiplier below 1 towards 1 (1 cancels it).
    float ignoreArmor = 0;
};

/// What the damage formula needs of the object that is hit.
struct DamageTargetState {
    std::int32_t hitPoints = 0;
    std::int32_t startHitPoints = 0;
    /// The player tank judged on the client that owns it: its damage falls with its health down to this share.
    bool easeOwnTank = false;
    float minPercentDamage = 1;
    /// Invulnerable now: every hit and heal gives 0.
    bool invulnerable = false;
};

/// Hit points that `params` takes from (or, for a heal, gives to) `target`; halves round to the even neighbour.
std::int32_t CalculateDamage(const DamageParams& params, const DamageTargetState& target, bool isDamage);

}  // namespace combat
