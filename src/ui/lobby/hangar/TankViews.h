#pragma once

#include <any>
#include <string>

namespace data {
class TankRecord;
}

namespace ui::hangar {

/// The tank a view is opened with: a data::TankRecord* (const or not); null for anything else.
const data::TankRecord* TankRecordOf(const std::any& data);

/// "Tanks/" + model + "/" + model: the tank's card picture.
std::string TankPicturePath(const data::TankRecord& tank);

/// "Media/AbilityIcons/" + the ability kind's name.
std::string AbilityIconPath(int abilityType);

}  // namespace ui::hangar
