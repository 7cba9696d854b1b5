#pragma once

#include "data/services/DBDataService.h"
#include "engine/animation/Tween.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "framework/core/DIBehaviour.h"

namespace ui::hangar {

/// A tank card in flight from a purchase to the card bar: the tank's picture, its rarity's colour and the count
/// bought; it fades, shrinks and moves to its target, and is gone when it arrives.
class FlyingTankCard final : public framework::DIBehaviour {
public:
    void describe(engine::Fields& fields) override;

    /// Shows the card of a tank item (the tank's own item id) with "x{count}".
    void InitFromCardId(int cardId, int cardCount);
    void HideCountText();
    engine::CanvasGroup* ItemCanvasGroup() const { return _itemCanvasGroup.getOrNull(); }
    /// Over `duration` fades from 1 to 0, shrinks to half and moves to `endPosition` (scene position when `global`,
    /// else the parent's); returns the move, whose completion destroys the card unless the caller replaces it.
    engine::TweenHandle StartFly(engine::vec3 endPosition, float duration, bool global);

private:
    framework::Inject<data::IDBDataService> _dbDataService{this};
    engine::Ref<engine::Image> _iconHolder;
    engine::Ref<engine::Image> _rarityImage;
    engine::Ref<engine::Label> _countText;
    engine::Ref<engine::CanvasGroup> _itemCanvasGroup;
    std::vector<engine::Color> _rarityColours;
};

}  // namespace ui::hangar
