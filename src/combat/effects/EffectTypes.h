/*
 * Numbers the battle effects from 0 to 18 and pairs each number with its name as text. The enum,
 * the count and the table repeat the same list and nothing here ties them together, so a new kind
 * must be entered in all three.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace combat {

/// The kinds of battle effect; each is the index of its template in the effects manager's list.
enum class EffectTypes : std::int32_t {
    // Renumbering or inserting in the middle would make later kinds pick other templates.
    StandartShot = 0,
    StandartExplosion = 1,
    WaveRadial = 2,
    Smoke = 3,
    StandartTrail = 4,
    SuperTrail = 5,
    ActiveShield = 6,
    Forsage = 7,
    XRay = 8,
    ExplosionArea = 9,
    Repair = 10,
    SiegeMode = 11,
    ArteliryMark = 12,
    HitTank = 13,
    StunShot = 14,
    TankBurn = 15,
    Napalm = 16,
    BigExplosion = 17,
    InvulnerabilityShield = 18,
};

// One more than the highest value, 18.
inline constexpr std::int32_t kEffectTypeCount = 19;

// The argument only selects the overload by its type; its value is not read.
constexpr auto EnumTable(EffectTypes) {
    using E = EffectTypes;
    // Pair deduction turns each literal into const char*, so names of different lengths share one
    // element type.
    return std::array{std::pair{E::StandartShot, "StandartShot"},
                      std::pair{E::StandartExplosion, "StandartExplosion"},
                      std::pair{E::WaveRadial, "WaveRadial"},
                      std::pair{E::Smoke, "Smoke"},
                      std::pair{E::StandartTrail, "StandartTrail"},
                      std::pair{E::SuperTrail, "SuperTrail"},
                      std::pair{E::ActiveShield, "ActiveShield"},
                      std::pair{E::Forsage, "Forsage"},
                      std::pair{E::XRay, "XRay"},
                      std::pair{E::ExplosionArea, "ExplosionArea"},
                      std::pair{E::Repair, "Repair"},
                      std::pair{E::SiegeMode, "SiegeMode"},
                      std::pair{E::ArteliryMark, "ArteliryMark"},
                      std::pair{E::HitTank, "HitTank"},
                      std::pair{E::StunShot, "StunShot"},
                      std::pair{E::TankBurn, "TankBurn"},
                      std::pair{E::Napalm, "Napalm"},
                      std::pair{E::BigExplosion, "BigExplosion"},
                      std::pair{E::InvulnerabilityShield, "InvulnerabilityShield"}};
}

}  // namespace combat
