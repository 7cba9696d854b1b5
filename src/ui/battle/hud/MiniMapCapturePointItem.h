#pragma once

#include "ui/battle/hud/MiniMapItem.h"

namespace ui {

/// The minimap item on a capture point: its icon learns the point's index.
class MiniMapCapturePointItem final : public MiniMapItem {
public:
    TL_OWN_FRAME_STEPS(MiniMapCapturePointItem)

    void describe(engine::Fields& fields) override;
    void OnIconCreated(engine::GameObject& icon) override;

    int Index = 0;
};

}  // namespace ui
