/*
 * Registers the capture point element, whose behaviour sits in its header.
 */
#include "ui/battle/hud/PointCaptureElement.h"

#include "engine/core/TypeRegistry.h"

namespace ui {

TL_COMPONENT(PointCaptureElement);

}  // namespace ui
