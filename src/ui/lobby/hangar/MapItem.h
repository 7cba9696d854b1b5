#pragma once

#include "data/DataContext.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

namespace ui::hangar {

/// A small tile of one arena: its name in the current language and its picture.
class MapItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(MapItem)

    void describe(engine::Fields& fields) override;
    /// Fills the tile with the arena of that id once the tile is set up, active or not yet.
    void SetMap(int id);

private:
    engine::Routine Fill(engine::Ref<MapItem> self, int id);

    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::DataContext> _data{this};
    engine::Ref<engine::Image> _picture;
    engine::Ref<engine::Label> _nameText;
};

}  // namespace ui::hangar
