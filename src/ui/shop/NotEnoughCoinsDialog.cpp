/*
 * Prices the missing coins in gems and makes the exchange when the OK button is tapped.
 * InitWithData takes the rate from the first exchange's item record and keeps the record, the
 * price and the coins for Convert, so it must run before the tap. Without a record the price shows
 * 0 and Convert does nothing.
 */
#include "ui/shop/NotEnoughCoinsDialog.h"

#include "data/gamedb/ItemTables.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/lobby/TopPanel.h"

#include <fmt/format.h>

#include <cmath>

namespace ui::shop {

TL_COMPONENT(NotEnoughCoinsDialog);

void NotEnoughCoinsDialog::describe(engine::Fields& fields) {
    AlertDialog::describe(fields);
    fields.add("_convertButton", _convertButton);
    fields.add("_convertButtonText", _convertButtonText);
    fields.add("_okButtonContainer", _okButtonContainer);
    fields.add("_coinsText", _coinsText);
}

void NotEnoughCoinsDialog::awake() {
    AlertDialog::awake();
    // After the alert's own answer on the same button, which plays the tap, tells the caller and starts the closing.
    if (_convertButton) _convertButton->onClick.add(*this, [this] { Convert(); });
}

// Cost 10 for 400 coins and 1250 missing coins give 10 / 400 * 1250 = 31.25, so 32 gems. A
// cardCost of 0 or less gives 0 instead of dividing by it.
int NotEnoughCoinsDialog::GemsForCoins(int cost, int cardCost, int coins) {
    if (cardCost <= 0) return 0;
    const float gems = (static_cast<float>(cost) / static_cast<float>(cardCost)) * static_cast<float>(coins);
    return static_cast<int>(std::ceil(gems));
}

void NotEnoughCoinsDialog::InitWithData(const std::any&) {
    // The amount comes from the alert's payload, not from the argument; anything but an int counts
    // as 0.
    const int* coins = std::any_cast<int>(&payload());
    _needCoins = coins ? *coins : 0;
    const auto& exchanges = _iapProductsSettings->ExchangeProductsList;
    _itemRecord = exchanges.empty() ? nullptr : _dbDataService->GetItemRecordByItemId(exchanges.front().ItemSetting.id);
    _needGold = _itemRecord ? GemsForCoins(_itemRecord->cost, _itemRecord->cardCost, _needCoins) : 0;
    // Whatever the alert's type, the one button converts.
    if (_okButtonContainer) _okButtonContainer->setActive(true);
    if (_convertButtonText) _convertButtonText->setText(fmt::format("{}", _needGold));
    if (_coinsText) _coinsText->setText(fmt::format("+{}", _needCoins));
}

void NotEnoughCoinsDialog::Convert() {
    if (_converted || !_itemRecord) return;
    // Set before the gem check, so a dialog converts at most once and further taps while it closes
    // do nothing.
    _converted = true;
    if (!_playerDataService->IsEnoughGems(_needGold, true)) return;
    if (!_data->user->user->BuyItem(_itemRecord->id, _needGold, _needCoins, data::MoneyType::Gems, 1,
                                    data::OutcomeMoneyReasons::FastConvertHardToSoft))
        return;
    engine::Ref<engine::GameObject> from;
    if (_convertButton) from.reset(&_convertButton->gameObject());
    // Reached only after BuyItem succeeded, so no coins fly for a refused exchange.
    dispatch(framework::NotificationType::StartFlyCoins, lobby::FlyResourcesVO{from, _needCoins, 0});
}

}  // namespace ui::shop
