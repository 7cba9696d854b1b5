#pragma once

#include "combat/damage/DamageParams.h"

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

#include <optional>

namespace combat {

class BaseDamageHandler;

enum class DamageZoneTypes : std::int32_t { Front = 0, Rear = 1, Side = 2, Tower = 3 };
constexpr auto EnumTable(DamageZoneTypes) {
    using T = DamageZoneTypes;
    return std::array{std::pair{T::Front, "Front"}, std::pair{T::Rear, "Rear"}, std::pair{T::Side, "Side"},
                      std::pair{T::Tower, "Tower"}};
}

/// The armour of one collider of a damageable object: bullets hit the object through it.
class BaseDamageZone final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(BaseDamageZone)

    void describe(engine::Fields& fields) override;

    /// Passes the hit to the handler in the zone's parents with this zone's armour times the handler's; returns the
    /// hit so sent, or none when no handler owns the zone (the zone then absorbs it).
    std::optional<DamageParams> Damage(DamageParams params);
    BaseDamageHandler* Handler() const;

    float armorMod = 1;
    DamageZoneTypes damageZoneType = DamageZoneTypes::Front;
};

}  // namespace combat
