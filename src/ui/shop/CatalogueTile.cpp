/*
 * Draws the common parts of a shop tile and routes its buy button to the derived class. A subclass
 * calls ShowEntry for the picture, name, amount and badge, then fills `_priceText` itself.
 */
#include "ui/shop/CatalogueTile.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

namespace ui::shop {

void CatalogueTile::describe(engine::Fields& fields) {
    fields.add("_iconHolder", _iconHolder);
    fields.add("_nameText", _nameText);
    fields.add("_countText", _countText);
    fields.add("_additionHolder", _additionHolder);
    fields.add("_additionText", _additionText);
    fields.add("_priceText", _priceText);
    fields.add("BuyButton", _buyButton);
}

void CatalogueTile::onAppInitialized() {
    if (_buyButton) _buyButton->onClick.add(*this, [this] { OnBuyButtonClick(); });
}

void CatalogueTile::ShowEntry(const std::string& icon, const std::string& nameId, int count, bool mostPopular, bool bestValue) {
    if (_iconHolder) _iconHolder->setSprite(icon);
    // The name is registered as a function, so it can be fetched again when the language changes;
    // `nameId` is copied into it because the parameter does not outlive this call.
    if (_nameText && _localeService)
        _localeService->AddLoacalizedFieldAction(*_nameText,
                                                 [locale = _localeService.get(), nameId] { return locale->GetString(nameId); });
    if (_countText) _countText->setText(fmt::format("x{}", count));
    // Hidden first, so a tile filled a second time does not keep its earlier badge.
    if (_additionHolder) _additionHolder->setActive(false);
    const char* badge = bestValue ? "ids_best_value" : mostPopular ? "ids_most_popular" : nullptr;
    if (!badge || !_additionHolder) return;
    _additionHolder->setActive(true);
    if (_additionText && _localeService) _additionText->setText(_localeService->GetString(badge));
}

}  // namespace ui::shop
