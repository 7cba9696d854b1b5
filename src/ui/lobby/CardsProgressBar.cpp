/*
 * Shows a count against a maximum as text, fill amount, fill look and arrow. Writing either number
 * ends in setCount, which redraws all four, so an arrow or special look set on its own lasts until
 * the next write.
 */
#include "ui/lobby/CardsProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <fmt/format.h>

namespace ui::lobby {

TL_COMPONENT(CardsProgressBar);

void CardsProgressBar::describe(engine::Fields& fields) {
    fields.add("_count", _count);
    fields.add("_maxCount", _maxCount);
    fields.add("_countText", _countText);
    fields.add("_countTextAlternative", _countTextAlternative);
    fields.add("_fillImage", _fillImage);
    fields.add("_normalFGSprite", _normalFGSprite);
    fields.add("_fullFGSprite", _fullFGSprite);
    fields.add("_specialFGSprite", _specialFGSprite);
    fields.add("_arrowSprite", _arrowSprite);
}

void CardsProgressBar::setCount(int count) {
    _count = count;
    const std::string text = fmt::format("{}/{}", _count, _maxCount);
    if (_countText) _countText->setText(text);
    if (_countTextAlternative) _countTextAlternative->setText(text);
    if (_fillImage)
        // A bar with nothing to collect is full.
        _fillImage->setFillAmount(_maxCount > 0 ? static_cast<float>(_count) / static_cast<float>(_maxCount) : 1.0f);
    // A count of 0 with a maximum of 0 also passes IsFull, so the full look and the arrow go with
    // the fill of 1.
    apply(IsFull() ? _fullFGSprite : _normalFGSprite);
    SetArrowVisible(IsFull());
}

void CardsProgressBar::setMaxCount(int maxCount) {
    _maxCount = maxCount;
    setCount(_count);
}

void CardsProgressBar::SetArrowVisible(bool visible) {
    if (_arrowSprite) _arrowSprite->setActive(visible);
}

void CardsProgressBar::SetSpecialFBSprite() {
    if (_specialFGSprite) apply(*_specialFGSprite);
}

void CardsProgressBar::apply(const FillLook& look) {
    if (!_fillImage) return;
    // A look without a sprite keeps the one already shown and changes just the tint.
    if (!look.sprite.empty()) _fillImage->setSprite(look.sprite);
    _fillImage->setColor(look.colour);
}

}  // namespace ui::lobby
