/*
 * Hands a capture point's index to the element inside its freshly made icon; an icon without such
 * an element is left as it is.
 */
#include "ui/battle/hud/MiniMapCapturePointItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/battle/hud/MiniMapPointCaptureElement.h"

namespace ui {

TL_COMPONENT(MiniMapCapturePointItem);

void MiniMapCapturePointItem::describe(engine::Fields& fields) {
    // The base adds `iconTemplate`, without which the map would make no icon.
    MiniMapItem::describe(fields);
    fields.add("Index", Index);
}

void MiniMapCapturePointItem::OnIconCreated(engine::GameObject& icon) {
    if (auto* element = icon.getComponentInChildren<MiniMapPointCaptureElement>(true)) element->SetIndex(Index);
}

}  // namespace ui
