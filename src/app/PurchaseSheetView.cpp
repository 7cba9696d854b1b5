#include "app/PurchaseSheetView.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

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
    if (_productLabel) _productLabel->setText(request.productId);
    if (_priceLabel) _priceLabel->setText(request.priceText);
    if (_panel) _panel->setActive(true);
}

void PurchaseSheetView::answer(bool pay) {
    platform::PurchaseSheet* sheet = _sheet.getOrNull();
    if (!sheet || !_shown) return;
    // One answer per sheet: the second tap of a double tap finds it hidden.
    _shown.reset();
    if (_panel) _panel->setActive(false);
    pay ? sheet->confirm() : sheet->cancel();
}

}  // namespace app
