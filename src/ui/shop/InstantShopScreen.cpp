/*
 * Draws a single shop section, chosen by the data given to InitWithData. InitTabs then empties the
 * container, sets the header and calls the matching draw helper of ShopSections, whose tiles also
 * report their taps there. Bank, Exchange and Keys get a header text, and the other sections clear
 * it.
 */
#include "ui/shop/InstantShopScreen.h"

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "services/analytics/AnalyticState.h"

namespace ui::shop {

TL_COMPONENT(InstantShopScreen);

namespace {
/// One more slot than the shop shows, for a rank that opens six.
constexpr int kInstantShopSlots = 6;
}  // namespace

void InstantShopScreen::describe(engine::Fields& fields) {
    ShopSections::describe(fields);
    fields.add("_itemsContainer", _itemsContainer);
    fields.add("_headerText", _headerText);
    fields.add("_closeButton", _closeButton);
    fields.add("CurrentTab", _currentTab);
}

void InstantShopScreen::onAppInitialized() {
    ShopSections::onAppInitialized();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
}

void InstantShopScreen::InitWithData(const std::any& data) {
    if (const auto* tab = std::any_cast<InstantShopTab>(&data)) _currentTab = *tab;
    // The service's enum is cast by number, so both enums must keep the same values: its 2 becomes
    // Bank. Data of neither type leaves the section unchanged.
    if (const auto* tab = std::any_cast<data::InstantShopTab>(&data)) _currentTab = static_cast<InstantShopTab>(*tab);
    // Brings the offers up to date, whatever the section.
    if (_offersService) _offersService->GetCurrentOffers();
    InitTabs();
}

void InstantShopScreen::SetHeader(const char* textId) {
    if (_headerText) _headerText->setText(textId ? _localeService->GetString(textId) : std::string());
}

void InstantShopScreen::InitTabs() {
    services::AnalyticState::WindowAnalyticState::shopTab = std::string(engine::EnumName(_currentTab));
    // May be null; Clear and the draw helpers accept that, while the Offers case checks it itself,
    // because AddOfferTile takes a reference.
    engine::GameObject* container = _itemsContainer.getOrNull();
    Clear(container);
    switch (_currentTab) {
        case InstantShopTab::Bank:
            SetHeader("ids_not_enough_gold");
            DrawStorePacks(container, _iapProductsSettings->IAPProductsList, false);
            break;
        case InstantShopTab::Exchange:
            SetHeader("ids_not_enough_cash");
            DrawExchanges(container);
            break;
        case InstantShopTab::Keys:
            SetHeader("ids_keys_not_enough");
            DrawStorePacks(container, _iapProductsSettings->IAPKeysProductsList, true);
            break;
        case InstantShopTab::Tanks:
            SetHeader(nullptr);
            // DrawTankSlots appends without clearing, so it relies on the Clear above. For a rank
            // with five slots, the sixth gets a tile only if it has a record.
            DrawTankSlots(container, kInstantShopSlots);
            break;
        case InstantShopTab::Chests:
            SetHeader(nullptr);
            DrawChests(container, true);
            break;
        case InstantShopTab::Offers:
            SetHeader(nullptr);
            if (!container || !_offersService) break;
            for (const std::shared_ptr<services::OfferInfo>& offer : _offersService->GetCurrentOffers())
                AddOfferTile(offer, *container);
            break;
    }
}

void InstantShopScreen::OnCloseButtonClick() {
    Play("UITap");
    startRoutine(close(false), "close");
}

}  // namespace ui::shop
