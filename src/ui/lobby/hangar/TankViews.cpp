/*
 * Unpacks the tank that a view receives as an untyped argument and builds picture paths.
 */
#include "ui/lobby/hangar/TankViews.h"

#include "data/gamedb/TankTables.h"

namespace ui::hangar {

const data::TankRecord* TankRecordOf(const std::any& data) {
    // any_cast matches only the exact stored type, so the const and the non-const pointer each
    // need a try.
    if (const auto* tank = std::any_cast<data::TankRecord*>(&data)) return *tank;
    if (const auto* tank = std::any_cast<const data::TankRecord*>(&data)) return *tank;
    return nullptr;
}

std::string TankPicturePath(const data::TankRecord& tank) { return "Tanks/" + tank.tankPrefab + "/" + tank.tankPrefab; }

std::string AbilityIconPath(int abilityType) {
    return std::string("Media/AbilityIcons/") + data::AbilityTypeName(static_cast<data::AbilityTypes>(abilityType));
}

}  // namespace ui::hangar
