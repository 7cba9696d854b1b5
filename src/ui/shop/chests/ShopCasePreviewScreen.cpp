/*
 * Shows a chest offered for keys and sells it. InitWithData keeps the opening arguments and calls
 * Draw, which looks up the chest and its item record and fills the widgets; UpdateCaseSlots draws
 * again until the purchase. Buying takes the keys and grants the contents inside one
 * ChestGrantTransaction, then announces the opening and closes the dialog.
 */
#include "ui/shop/chests/ShopCasePreviewScreen.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/shop/chests/ChestRewards.h"

#include <fmt/format.h>

#include <vector>

namespace ui::chests {

using framework::NotificationParams;
using framework::NotificationType;

TL_COMPONENT(ShopCasePreviewScreen);

void ShopCasePreviewScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_caseImage", _caseImage);
    fields.add("_headerText", _headerText);
    fields.add("_messageText", _messageText);
    _contents.describe(fields, "_resourcesMoneyHolder", "_resourcesGoldHolder");
    fields.add("_priceText", _priceText);
    fields.add("_progressBar", _progressBar);
    fields.add("_startUnlockButton", _startUnlockButton);
    fields.add("_unlockNowButton", _unlockNowButton);
    fields.add("_closeButton", _closeButton);
    fields.add("_addKeysButton", _addKeysButton);
}

void ShopCasePreviewScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_unlockNowButton) _unlockNowButton->onClick.add(*this, [this] { OnUnlockNowButtonClick(); });
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(false); });
    if (_addKeysButton) _addKeysButton->onClick.add(*this, [this] { OnAddKeysClick(); });
    subscribe(NotificationType::UpdateCaseSlots, &ShopCasePreviewScreen::OnUpdateCaseSlots);
}

void ShopCasePreviewScreen::tap() { _soundService->PlaySound(framework::Sounds::UITap, false, true); }

void ShopCasePreviewScreen::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    // Kept because OnUpdateCaseSlots draws again without bringing any arguments.
    dataArray = data;
    Draw();
}

void ShopCasePreviewScreen::OnUpdateCaseSlots(NotificationType, const NotificationParams&) {
    // After the purchase a redraw would bring the buy button back and send the tutorial step
    // again.
    if (!_bought) Draw();
}

void ShopCasePreviewScreen::Draw() {
    // The pointer form of any_cast gives null for a wrong type and does not throw. A missing chest
    // id becomes 0, and a missing tab leaves the current one.
    const auto* array = std::any_cast<std::vector<std::any>>(&dataArray);
    const int* chest = array && !array->empty() ? std::any_cast<int>(&(*array)[0]) : nullptr;
    const auto* tab = array && array->size() > 1 ? std::any_cast<data::MainMenuTab>(&(*array)[1]) : nullptr;
    ChestId = chest ? *chest : 0;
    if (tab) _mainMenuTab = *tab;
    _chestRecord = _data && _data->game ? _data->game->chestTable->GetRecordById(ChestId) : nullptr;
    // The chest is sold as an item: its record holds the look and contents, and the item record
    // holds the price, so both are needed.
    _itemRecord = _chestRecord ? _data->game->itemTable->GetRecordById(_chestRecord->idItem) : nullptr;
    // If only the item is missing the chest record is cleared too, and OnUnlockNowButtonClick
    // returns on that.
    if (!_chestRecord || !_itemRecord) {
        // Nothing to sell: the buy button stays away.
        _chestRecord = nullptr;
        if (_unlockNowButton) _unlockNowButton->gameObject().setActive(false);
        return;
    }
    if (_caseImage) _caseImage->setSprite(ChestResourcePath(*_chestRecord));
    if (_headerText)
        _localeService->AddLoacalizedFieldAction(*_headerText, [locale = _localeService.get(), name = _chestRecord->name] {
            // Phrase and chest name are both looked up inside the function, so both follow the
            // language.
            return fmt::format(fmt::runtime(locale->GetString("ids_open_x")), locale->GetString(name));
        });
    _contents.Show(ReadChestContents(*_data->game->chestTable, ChestId));
    if (_messageText) _messageText->gameObject().setActive(false);
    if (_startUnlockButton) _startUnlockButton->gameObject().setActive(false);
    // Shown explicitly, as an earlier Draw without a valid chest may have hidden it.
    if (_unlockNowButton) _unlockNowButton->gameObject().setActive(true);
    _unlockNowMoneyType = data::MoneyType::Keys;
    _unlockNowPrice = _itemRecord->cost;
    if (_priceText) {
        _priceText->setText(fmt::format("{}", _unlockNowPrice));
        _priceText->setColor(PriceColor(*_data, _playerDataService->IsEnoughKeys(_unlockNowPrice, false)));
    }
    if (_progressBar) {
        // Fills the bar with the keys owned against the price: 30 keys for a chest of 50 show 30
        // of 50.
        _progressBar->setMaxCount(_unlockNowPrice);
        _progressBar->setCount(_playerDataService->Keys());
    }
    // Sent on each successful draw, redraws included.
    dispatch(NotificationType::ShowNextStepMainMenuTutorial);
}

void ShopCasePreviewScreen::OnUnlockNowButtonClick() {
    // Refuses a second purchase, a chest that Draw could not resolve, and a user database that is
    // not ready.
    if (_bought || !_chestRecord || !_itemRecord || !_data || !_data->user || !_data->user->WasInited()) return;
    if (!_playerDataService->IsEnoughKeys(_unlockNowPrice, true)) return tap();
    // Draw can clear the member, so the notification below uses this copy of the pointer.
    data::ChestRecord* chest = _chestRecord;
    {
        // Paid, rolled and granted in one commit.
        ChestGrantTransaction transaction(*_data);
        // The payment is made inside the transaction so that it shares a commit with the contents.
        // When it is refused, nothing is granted and the preview stays open.
        if (!_data->user->user->BuyItem(_itemRecord->id, _unlockNowPrice, 0, data::MoneyType::Keys, 1,
                                        data::OutcomeMoneyReasons::ShopChestUnlockNow))
            return tap();
        // Set before the grant, so that an UpdateCaseSlots arriving during it does not redraw the
        // offer.
        _bought = true;
        _soundService->PlaySound(framework::Sounds::UIBuy, false, true);
        GrantChestRewards(*_playerDataService, _data->game->chestTable->GetChestItems(ChestId),
                          data::IncomeMoneyReasons::ShopChest, data::IncomeItemReasons::ShopChest);
    }
    // Sent once the transaction's block has ended. Any tab other than Shop counts as the lobby.
    dispatch(_mainMenuTab == data::MainMenuTab::Shop ? NotificationType::OpenContainerFromShop
                                                     : NotificationType::OpenContainerFromLobby,
             chest);
    if (_analyticsService) _analyticsService->BuyChestInShop(_localeService->GetString(chest->name));
    OnCloseButtonClick(true);
}

void ShopCasePreviewScreen::OnCloseButtonClick(bool instant) {
    tap();
    dispatch(NotificationType::CloseDialog,
             framework::CloseDialogNotificationParams::Get(framework::ViewName::ShopCasePreviewScreen, instant));
}

void ShopCasePreviewScreen::OnAddKeysClick() {
    tap();
    // Closing goes out first, so that it is not aimed at what the bank request opens.
    dispatch(NotificationType::CloseAllDialogsInMainMenu);
    dispatch(NotificationType::OpenBankShopMenu);
}

}  // namespace ui::chests
