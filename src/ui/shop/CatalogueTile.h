#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

#include <string>

namespace ui::shop {

/// What the tiles of the purchase catalogue share: a picture, a name that follows the language, an amount, a badge
/// and a price above the buy button.
class CatalogueTile : public framework::DIBehaviour {
public:
    void describe(engine::Fields& fields) override;

    /// The buy button; also where the bought currency starts its flight.
    engine::Button* BuyButton() const { return _buyButton.getOrNull(); }
    engine::Label* PriceText() const { return _priceText.getOrNull(); }

protected:
    void onAppInitialized() override;
    virtual void OnBuyButtonClick() = 0;

    /// Picture, name, "x{count}" and the badge: "ids_best_value" wins over "ids_most_popular".
    void ShowEntry(const std::string& icon, const std::string& nameId, int count, bool mostPopular, bool bestValue);

    framework::Inject<framework::ILocaleService> _localeService{this};
    engine::Ref<engine::Image> _iconHolder;
    engine::Ref<engine::Label> _nameText;
    engine::Ref<engine::Label> _countText;
    engine::Ref<engine::GameObject> _additionHolder;
    engine::Ref<engine::Label> _additionText;
    engine::Ref<engine::Label> _priceText;
    engine::Ref<engine::Button> _buyButton;
};

}  // namespace ui::shop
