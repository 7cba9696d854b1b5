/*
 * Offers one gem pack and runs its store purchase. InitWithData chooses the pack, asks the store
 * for its product and wires the tile's callback to OnIAPBuyItem, which locks the input and waits
 * for one of two answers. Success adds the gems, announces it and closes; failure shows an alert
 * and leaves the dialog open for another try. _purchase marks the open lock, so that it is
 * released once, by an answer or by onDestroy.
 */
#include "ui/shop/NotEnoughGoldDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"
#include "ui/shop/IAPShopItem.h"
#include "ui/shop/PurchasingErrorAlert.h"

namespace ui::shop {

using framework::NotificationType;

TL_COMPONENT(NotEnoughGoldDialog);

namespace {
constexpr const char* kStartBuy = "Start Buy product ";
constexpr const char* kEndBuy = "End Buy product ";
}  // namespace

void NotEnoughGoldDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_titleTextField", _titleTextField);
    fields.add("_iapShopItem", _iapShopItem);
    fields.add("_closeButton", _closeButton);
}

void NotEnoughGoldDialog::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
}

void NotEnoughGoldDialog::onDestroy() {
    // The store may still answer; the input must not stay locked, and it keeps the purchase for the next one.
    if (_purchase) endBlockingOperation(kEndBuy + *std::exchange(_purchase, std::nullopt));
    BaseDialogController::onDestroy();
}

// The first match is the smallest only if the list runs from small to large. With packs of 80, 500
// and 1200, a need of 80 picks 500, as an equal count is not enough, and a need of 5000 picks
// 1200. The result points into the given list.
const services::IAPProduct* NotEnoughGoldDialog::ChoosePack(const std::vector<services::IAPProduct>& packs, int needGold) {
    if (packs.empty()) return nullptr;
    for (const services::IAPProduct& pack : packs)
        if (pack.Count > needGold) return &pack;
    return &packs.back();
}

void NotEnoughGoldDialog::InitWithData(const std::any& data) {
    const int* gems = std::any_cast<int>(&data);
    _needGold = gems ? *gems : 0;
    if (_titleTextField) _titleTextField->setText(_localeService->GetString("ids_not_enough_gold"));
    const services::IAPProduct* pack = ChoosePack(_iapProductsSettings->IAPProductsList, _needGold);
    const auto product = pack && _storeService ? _storeService->GetProductById(pack->ProductId) : std::nullopt;
    // With no pack, no store, no product for the pack or no tile there is nothing to sell, so the
    // dialog closes at once.
    if (!product || !_iapShopItem) {
        startRoutine(close(false), "close");
        return;
    }
    _iapShopItem->OnBuyItem = [self = engine::Ref<NotEnoughGoldDialog>(this)](const std::string& id, engine::GameObject& at) {
        if (self) self->OnIAPBuyItem(id, at);
    };
    _iapShopItem->InitWithData(*pack, *product);
}

void NotEnoughGoldDialog::Play(const char* sound) {
    if (_soundService) _soundService->PlaySound(sound, false, true);
}

void NotEnoughGoldDialog::OnIAPBuyItem(const std::string& productId, engine::GameObject&) {
    // One purchase at a time: a second tap before the answer would open a second lock that
    // _purchase cannot track.
    if (_purchase) return;
    _purchase = productId;
    startBlockingOperation(kStartBuy + productId);
    _storeService->BuyProduct(
        productId, *this, [this](const std::string& id) { OnIAPBuyCompleteHandler(id); },
        [this](const std::string& id) { OnIAPBuyErrorHandler(id); });
}

void NotEnoughGoldDialog::OnIAPBuyCompleteHandler(const std::string& productId) {
    Play("UIBuy");
    // Cleared before the dialog starts to close, or onDestroy would end the same block again.
    _purchase.reset();
    endBlockingOperation(kEndBuy + productId);
    if (const services::IAPProduct* pack = _iapProductsSettings->GetIAPProductById(productId))
        _playerDataService->AddResource(pack->MoneyType, pack->Count, data::IncomeMoneyReasons::IapShop);
    // Comes after AddResource, so that the waiting payment finds the new gems in place.
    dispatch(NotificationType::ContinueToPurchasingResultDialogCase);
    startRoutine(close(false), "close");
}

void NotEnoughGoldDialog::OnIAPBuyErrorHandler(const std::string& productId) {
    _purchase.reset();
    endBlockingOperation(kEndBuy + productId);
    dispatch(NotificationType::ShowAlert, PurchasingErrorAlert());
}

void NotEnoughGoldDialog::OnCloseButtonClick() {
    Play("UITap");
    startRoutine(close(false), "close");
}

}  // namespace ui::shop
