#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "ui/shop/ShopSections.h"

namespace ui::shop {

/// The sections of the instant shop, as the player-data service opens it: Bank, Exchange and Keys when a payment
/// falls short of gems, coins or keys.
enum class InstantShopTab : std::int32_t { Tanks = 0, Chests = 1, Bank = 2, Exchange = 3, Offers = 4, Keys = 5 };
constexpr auto EnumTable(InstantShopTab) {
    using enum InstantShopTab;
    return std::array{std::pair{Tanks, "Tanks"},       std::pair{Chests, "Chests"}, std::pair{Bank, "Bank"},
                      std::pair{Exchange, "Exchange"}, std::pair{Offers, "Offers"}, std::pair{Keys, "Keys"}};
}

/// One section of the shop over whatever screen is open, with a header naming what is missing. It is drawn once
/// when it opens, and a purchase leaves it open. Template: UI/Shop/InstantShopScreen.
class InstantShopScreen final : public ShopSections {
public:
    TL_OWN_FRAME_STEPS(InstantShopScreen)

    void describe(engine::Fields& fields) override;
    /// The data is the section: an InstantShopTab, or the player-data service's tab of the same number.
    void InitWithData(const std::any& data) override;

    void OnCloseButtonClick();

    InstantShopTab CurrentTab() const { return _currentTab; }

protected:
    void onAppInitialized() override;

private:
    void InitTabs();
    void SetHeader(const char* textId);

    engine::Ref<engine::GameObject> _itemsContainer;
    engine::Ref<engine::Label> _headerText;
    engine::Ref<engine::Button> _closeButton;
    InstantShopTab _currentTab = InstantShopTab::Tanks;
};

}  // namespace ui::shop
