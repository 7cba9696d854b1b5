/*
 * Exposes the item's icon template as a field; the minimap passes over items without one.
 */
#include "ui/battle/hud/MiniMapItem.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/core/TypeRegistry.h"

namespace ui {

TL_COMPONENT(MiniMapItem);

void MiniMapItem::describe(engine::Fields& fields) { fields.add("iconTemplate", _iconTemplate); }

}  // namespace ui
