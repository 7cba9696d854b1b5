/*
 * Mirrors the store's pending purchase on screen by polling it each frame. `update` compares the
 * pending request with `_shown` and opens or hides the panel; a button press goes through
 * `answer`, which clears `_shown` and then confirms or cancels at the store. `title` turns the
 * product id into a shop name from the packs, tanks and offers, with `tankName` resolving item ids
 * through the game tables. Widgets and injected services are checked before use, as each may be
 * absent.
 */
#include "app/PurchaseSheetView.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace app {

TL_COMPONENT(PurchaseSheetView);

void PurchaseSheetView::describe(engine::Fields& fields) {
    fields.add("_panel", _panel);
    fields.add("_productLabel", _productLabel);
    fields.add("_priceLabel", _priceLabel);
    fields.add("_payButton", _payButton);
    fields.add("_cancelButton", _cancelButton);
}

void PurchaseSheetView::onAppInitialized() {
    if (_payButton) _payButton->onClick.add(*this, [this] { answer(true); });
    if (_cancelButton) _cancelButton->onClick.add(*this, [this] { answer(false); });
    if (_panel) _panel->setActive(false);
}

// The texts are set only when a sheet appears or its product changes, not every frame. When the
// request goes away without an answer from this view, the second branch hides the panel.
void PurchaseSheetView::update() {
    const platform::PurchaseSheet* sheet = _sheet.getOrNull();
    const std::optional<platform::PurchaseSheetRequest> pending = sheet ? sheet->pendingSheet() : std::nullopt;
    if (pending && (!_shown || _shown->productId != pending->productId)) {
        show(*pending);
    } else if (!pending && _shown) {
        _shown.reset();
        if (_panel) _panel->setActive(false);
    }
}

void PurchaseSheetView::show(const platform::PurchaseSheetRequest& request) {
    _shown = request;
    if (_productLabel) _productLabel->setText(title(request.productId));
    if (_priceLabel) _priceLabel->setText(request.priceText);
    if (_panel) _panel->setActive(true);
}

// `_shown` is cleared before the store is told, so a call that came back here from `confirm` or
// `cancel` would return at the check above.
void PurchaseSheetView::answer(bool pay) {
    platform::PurchaseSheet* sheet = _sheet.getOrNull();
    if (!sheet || !_shown) return;
    // One answer per sheet: the second tap of a double tap finds it hidden.
    _shown.reset();
    if (_panel) _panel->setActive(false);
    pay ? sheet->confirm() : sheet->cancel();
}

std::string PurchaseSheetView::title(const std::string& productId) const {
    const auto text = [this](const std::string& id) { return _locale ? _locale->GetString(id) : std::string(); };
    if (const services::IAPProductsSettings* products = _products.getOrNull()) {
        // Packs are searched first, then tanks, then offers. A matching id whose text is empty
        // does not end the search, so a later list can still name the product.
        for (const auto* list : {&products->IAPProductsList, &products->IAPKeysProductsList})
            for (const services::IAPProduct& pack : *list)
                if (pack.ProductId == productId && !text(pack.Name).empty()) return text(pack.Name);
        for (const services::IAPTankProduct& tank : products->IAPTankProductsList)
            if (tank.ProductId == productId && !tankName(tank.UpgradeItemId).empty()) return tankName(tank.UpgradeItemId);
    }
    if (const services::OffersSettings* offers = _offers.getOrNull()) {
        // Pointers let the three single offers and the rank list share one loop without copying;
        // they stay valid because `offers` is not changed meanwhile.
        std::vector<const services::OfferInfo*> all{&offers->StarterPackOfferInfo, &offers->BegginerStarterPackOfferInfo,
                                                    &offers->SuperStarterPackOfferInfo};
        for (const services::OfferInfo& offer : offers->RankOffersList) all.push_back(&offer);
        for (const services::OfferInfo* offer : all) {
            if (offer->ProductId != productId) continue;
            // For example, the text "Card: {0}" with a tank named "Lynx" has `at` = 6, and the
            // three characters there are replaced to give "Card: Lynx". Only the first "{0}" is
            // filled.
            std::string name = text(offer->name);
            // A tank card offer names its tank where the text leaves room for it.
            if (const auto at = name.find("{0}"); at != std::string::npos) name.replace(at, 3, tankName(offer->cardId));
            // A text of just "{0}" becomes empty while the tank's name is unknown; the search then
            // goes on and may end at the product id.
            if (!name.empty()) return name;
        }
    }
    return productId;
}

std::string PurchaseSheetView::tankName(int itemId) const {
    const data::IDBDataService* db = _dbData.getOrNull();
    const data::DataContext* context = _data.getOrNull();
    // The store opens before the game's tables have loaded.
    if (!db || !context || !context->game || !context->game->WasInited()) return {};
    const data::ItemRecord* item = db->GetItemRecordByItemId(itemId);
    if (!item) return {};
    const data::TankRecord* tank = nullptr;
    // A card item leads straight to its tank, while an upgrade item takes two steps: item id to
    // upgrade record, then that record's id to the tank.
    if (item->Type() == data::ItemType::TankCard) tank = context->game->tankTable->GetRecordByItemId(itemId);
    if (item->Type() == data::ItemType::TankUpgrade)
        if (const data::TankUpgradeRecord* upgrade = db->GetTankUpgradeRecordByItemId(itemId))
            tank = db->GetTankRecordByUpgradeId(upgrade->id);
    return tank ? tank->tankName : std::string();
}

}  // namespace app
