/*
 * Carries a hit over the network as six ordered values and turns it into hit points. Reading is
 * all or nothing, and the formula works on plain values only, with no access to the game object.
 */
#include "combat/damage/DamageParams.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace combat {

namespace {

template <class T>
const T* Typed(const protocol::ValueList& values, std::size_t index) {
    return values[index].get<T>();
}

/// Peers may send a whole-numbered float as an integer; both read as a float.
const float* FloatOf(const protocol::ValueList& values, std::size_t index, float& scratch) {
    if (const float* value = Typed<float>(values, index)) return std::isfinite(*value) ? value : nullptr;
    if (const std::int32_t* value = Typed<std::int32_t>(values, index)) {
        scratch = static_cast<float>(*value);
        return &scratch;
    }
    return nullptr;
}

}  // namespace

// Both multipliers default to 1, so they are zeroed first: a failed read leaves the fields as they
// were.
DamageParams::DamageParams(const protocol::ValueList& values) : armorMod(0), damageMod(0) { Deserialize(values); }

protocol::ValueList DamageParams::Serialize() const {
    return {damage, damageBonus, damageMod, armorMod, sourceRelayViewId, ignoreArmor};
}

bool DamageParams::Deserialize(const protocol::ValueList& values) {
    float scratch[3] = {};
    // Each read runs only if the one before succeeded, so the last pointer vouches for all six.
    // Extra values are ignored.
    const std::int32_t* newDamage = values.size() >= ParamCount ? Typed<std::int32_t>(values, 0) : nullptr;
    const std::int32_t* newBonus = newDamage ? Typed<std::int32_t>(values, 1) : nullptr;
    const float* newDamageMod = newBonus ? FloatOf(values, 2, scratch[0]) : nullptr;
    const float* newArmorMod = newDamageMod ? FloatOf(values, 3, scratch[1]) : nullptr;
    const std::int32_t* newSource = newArmorMod ? Typed<std::int32_t>(values, 4) : nullptr;
    const float* newIgnoreArmor = newSource ? FloatOf(values, 5, scratch[2]) : nullptr;
    if (!newIgnoreArmor) {
        engine::Log::error("DamageParams deserialization error");
        return false;
    }
    damage = *newDamage;
    damageBonus = *newBonus;
    damageMod = *newDamageMod;
    armorMod = *newArmorMod;
    sourceRelayViewId = *newSource;
    ignoreArmor = *newIgnoreArmor;
    return true;
}

std::int32_t CalculateDamage(const DamageParams& params, const DamageTargetState& target, bool isDamage) {
    float armor = params.armorMod;
    // Armour 0.5 with ignoreArmor 0.5 becomes 0.75. The cap stops piercing from turning armour
    // into a bonus.
    if (armor < 1) armor = std::min(1.0f, armor * (1 + params.ignoreArmor));
    float value = armor * (params.damageMod * static_cast<float>(params.damage) + static_cast<float>(params.damageBonus));
    if (isDamage && target.easeOwnTank && target.startHitPoints > 0) {
        const float health = static_cast<float>(target.hitPoints) / static_cast<float>(target.startHitPoints);
        // At 300 of 1000 hit points with a floor of 0.5, a hit of 200 costs 100. An eased hit
        // costs at least 1.
        value = std::max(1.0f, value * std::max(health, target.minPercentDamage));
    }
    // Comes last so that it also overrides that minimum of 1.
    if (target.invulnerable) value = 0;
    return static_cast<std::int32_t>(engine::RoundHalfEven(value));
}

}  // namespace combat
