#pragma once

#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "services/offers/OffersSettings.h"
#include "ui/shop/offers/OfferDialog.h"
#include "ui/shop/offers/OfferShopItem.h"

namespace ui::shop {

/// The beginner and the super starter packs side by side, as two tiles under one countdown. Shown for any offer
/// that names it as its alternative screen while neither pack counts as bought; it closes when either is bought.
class DoubleOfferScreen final : public OfferDialog {
public:
    TL_OWN_FRAME_STEPS(DoubleOfferScreen)

    static constexpr float kBoughtAlpha = 0.2f;

    void describe(engine::Fields& fields) override;

    void InitWithData(const std::any& data) override;
    OfferShopItem* beginnerItem() const { return _beginnerItem.getOrNull(); }
    OfferShopItem* superItem() const { return _superItem.getOrNull(); }

private:
    static void ShowBought(OfferShopItem& item, bool bought);

    engine::Ref<OfferShopItem> _beginnerItem, _superItem;
    engine::Ref<engine::Label> _timerText;

    framework::Inject<services::OffersSettings> _offersSettings{this};
};

}  // namespace ui::shop
