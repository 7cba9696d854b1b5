#pragma once

#include "data/gamedb/TankTables.h"

#include "engine/assets/SettingsAsset.h"

#include <string>

#include <array>
#include <utility>

namespace data {

/// Names the ability kinds in settings files.
constexpr auto EnumTable(AbilityTypes) {
    using A = AbilityTypes;
    return std::array{std::pair{A::ThroughShot, "ThroughShot"},
                      std::pair{A::Forsage, "Forsage"},
                      std::pair{A::Xray, "Xray"},
                      std::pair{A::SmokeBullet, "SmokeBullet"},
                      std::pair{A::Repair, "Repair"},
                      std::pair{A::AreaBullet, "AreaBullet"},
                      std::pair{A::AutoAimBullet, "AutoAimBullet"},
                      std::pair{A::Shield, "Shield"},
                      std::pair{A::StationaryMode, "StationaryMode"},
                      std::pair{A::Artillery, "Artillery"},
                      std::pair{A::Hide, "Hide"},
                      std::pair{A::StunShot, "StunShot"},
                      std::pair{A::IncendiaryShot, "IncendiaryShot"},
                      std::pair{A::Napalm, "Napalm"},
                      std::pair{A::AutoTurret, "AutoTurret"}};
}

}  // namespace data

namespace combat {

using AbilityTypes = data::AbilityTypes;

/// The tuning of one ability ("Abilities/<code>"): its kind, timers and code; each kind adds its own fields. The
/// game database's ability record writes its duration and reload over the asset's when a tank takes it.
class ActiveAbilitySettings : public engine::SettingsAsset {
public:
    void describe(engine::Fields& fields) override;

    AbilityTypes abilityType = AbilityTypes::ThroughShot;
    /// Seconds from activation until it can be used again.
    float reloadTime = 10;
    /// Seconds of activity after activation.
    float durationTime = 10;
    std::string code;
};

}  // namespace combat
