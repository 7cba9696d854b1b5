/*
 * Drives the dialog for one chest slot, from the slot index it is opened with to the message that
 * closes it. InitWithData loads the chest and settles on one of three states: another slot is
 * counting down, this one has not started, or this one is running. Only the running state starts
 * the one-second routine that refreshes price and timer and closes the dialog at zero. The button
 * handlers change the user table first, then announce the change, then close. Closing goes through
 * closeSelf, whose _done flag keeps later clicks and ticks from acting again.
 */
#include "ui/shop/chests/CasePreviewScreen.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "ui/shop/chests/ChestRewards.h"
#include "ui/shop/chests/LobbyBoxItem.h"

#include <fmt/format.h>

namespace ui::chests {

using framework::NotificationType;

TL_COMPONENT(CasePreviewScreen);

void CasePreviewScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_caseImage", _caseImage);
    fields.add("_headerText", _headerText);
    // The coin holder goes by the name "_resourcesHolder" in this dialog, and the null gems name
    // leaves the gem fields unregistered.
    _contents.describe(fields, "_resourcesHolder", nullptr);
    fields.add("_messageText", _messageText);
    fields.add("_timerHolder", _timerHolder);
    fields.add("_timerText", _timerText);
    fields.add("_priceText", _priceText);
    fields.add("_startUnlockButton", _startUnlockButton);
    fields.add("_unlockNowButton", _unlockNowButton);
    fields.add("_videoButton", _videoButton);
    fields.add("_closeButton", _closeButton);
}

void CasePreviewScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_startUnlockButton) _startUnlockButton->onClick.add(*this, [this] { OnStartUnlockButtonClick(); });
    if (_unlockNowButton) _unlockNowButton->onClick.add(*this, [this] { OnUnlockNowButtonClick(); });
    if (_videoButton) _videoButton->onClick.add(*this, [this] { OnDecreaseChestTimeButtonClick(); });
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(false); });
}

// Null until the user database is initialised, so callers test the result before they touch a
// slot. A non-null result also proves that _data is set, which is why they then use _data without
// a test of its own.
data::UserTable* CasePreviewScreen::users() const {
    data::DataContext* context = _data.getOrNull();
    if (!context || !context->user || !context->user->WasInited()) return nullptr;
    return context->user->user.get();
}

void CasePreviewScreen::tap() { _soundService->PlaySound(framework::Sounds::UITap, false, true); }

void CasePreviewScreen::closeSelf(bool instant) {
    // Set before the dispatch, so that a handler or timer tick that runs during or after it
    // already finds the dialog finished.
    _done = true;
    dispatch(NotificationType::CloseDialog,
             framework::CloseDialogNotificationParams::Get(framework::ViewName::CasePreviewScreen, instant));
}

void CasePreviewScreen::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    // The pointer form of any_cast gives null for an empty or differently typed argument instead
    // of throwing; the index then becomes -1.
    const int* slot = std::any_cast<int>(&data);
    data::UserTable* table = users();
    Index = slot ? *slot : -1;
    _chestRecord = table && _data->game ? _data->game->chestTable->GetRecordById(table->GetChestInSlot(Index)) : nullptr;
    // All choices start hidden, so each branch below only switches on its own, and an early return
    // leaves none of them on show.
    for (engine::Ref<engine::Button>* button : {&_startUnlockButton, &_unlockNowButton, &_videoButton})
        if (*button) (*button)->gameObject().setActive(false);
    if (_messageText) _messageText->gameObject().setActive(false);
    if (_timerHolder) _timerHolder->setActive(false);
    // A slot emptied meanwhile has nothing to show.
    if (!_chestRecord) return closeSelf(true);
    if (_caseImage) _caseImage->setSprite(ChestResourcePath(*_chestRecord));
    // The action captures the locale service and the name, not the dialog. The pattern comes from
    // the locale table at run time, hence fmt::runtime; a malformed pattern throws when it is
    // formatted.
    if (_headerText)
        _localeService->AddLoacalizedFieldAction(*_headerText, [locale = _localeService.get(), name = _chestRecord->name] {
            return fmt::format(fmt::runtime(locale->GetString("ids_open_x")), locale->GetString(name));
        });
    _contents.Show(ReadChestContents(*_data->game->chestTable, _chestRecord->id));
    // A chest that is ready has no wait left to start, shorten or pay off, so the dialog closes
    // before any price or routine is set up.
    if (table->IsChestReadyInSlot(Index)) {
        tap();
        closeSelf(false);
    }
    // The cast drops fractions: another slot with 0.8 seconds left counts as finished, one with
    // 1.2 as still unlocking.
    bool otherUnlocking = false;
    for (int other = 0; other < LobbyBoxItem::kSlotCount; ++other)
        if (other != Index && static_cast<long long>(table->GetChestTimerInSlot(other)) > 0) otherUnlocking = true;
    // The branch that offers to start unlocking sets no price, so without this reset it would keep
    // the one from an earlier opening.
    _unlockNowPrice = 0;
    if (otherUnlocking) {
        if (_messageText) _messageText->gameObject().setActive(true);
        if (_unlockNowButton) _unlockNowButton->gameObject().setActive(true);
        // This chest's own timer is not running, so the price is looked up by chest id and stays
        // fixed; no routine is started to refresh it.
        _data->game->chestTable->GetChestCost(_chestRecord->id, _unlockNowMoneyType, _unlockNowPrice);
    } else if (static_cast<long long>(table->GetChestTimerInSlot(Index)) == 0) {
        if (_startUnlockButton) _startUnlockButton->gameObject().setActive(true);
    } else {
        if (_unlockNowButton) _unlockNowButton->gameObject().setActive(true);
        // Readiness is asked once, at opening; the routine does not show or hide this button
        // later.
        if (_videoButton && _advertisementService && _advertisementService->CaseOpenSpeedUpReady())
            _videoButton->gameObject().setActive(true);
        if (_timerHolder) _timerHolder->setActive(true);
        // Filled in before the routine starts, so the label below has the right price whenever the
        // first tick comes.
        _data->game->chestTable->GetChestCostInSlot(Index, _unlockNowMoneyType, _unlockNowPrice);
        startRoutine(UpdateUnlockNowPriceCo(), "UpdateUnlockNowPriceCo");
    }
    if (_priceText) {
        _priceText->setText(fmt::format("{}", _unlockNowPrice));
        _priceText->setColor(PriceColor(*_data, _playerDataService->IsEnoughGems(_unlockNowPrice, false)));
    }
    dispatch(NotificationType::ShowNextStepMainMenuTutorial);
}

// Runs on each tick and right after a watched video, so a video that uses up the remaining wait
// closes the dialog without waiting for the next tick.
void CasePreviewScreen::UpdatePrice() {
    data::UserTable* table = users();
    if (!table) return;
    _data->game->chestTable->GetChestCostInSlot(Index, _unlockNowMoneyType, _unlockNowPrice);
    if (_priceText) _priceText->setText(fmt::format("{}", _unlockNowPrice));
    const double left = table->GetChestTimerInSlot(Index);
    // Negative time counts as zero and fractions are dropped: 59.9 seconds left shows as 59.
    const auto total = static_cast<long long>(std::max(0.0, left));
    // These units are the dialog's own and stay as they are in every language.
    if (_timerText)
        _timerText->setText(total >= 3600 ? fmt::format("{}h {:02}min", total / 3600, total / 60 % 60)
                                          : fmt::format("{}min {:02}sec", total / 60, total % 60));
    if (total <= 0 && !_done) closeSelf(false);
}

// The loop has no exit of its own. A tick after closeSelf only rewrites labels, because _done
// blocks a second close.
engine::Routine CasePreviewScreen::UpdateUnlockNowPriceCo() {
    for (;;) {
        UpdatePrice();
        // Wall-clock seconds: game time stands still while a video plays.
        co_await engine::realSeconds(1);
    }
}

void CasePreviewScreen::OnStartUnlockButtonClick() {
    data::UserTable* table = users();
    if (_done || !table) return;
    _soundService->PlaySound(framework::Sounds::UIStartChestUnlock, false, true);
    // The unlock starts before the message goes out, so whoever handles UpdateCaseSlots reads a
    // slot that is already counting.
    table->StartOpenChestInSlot(Index);
    dispatch(NotificationType::UpdateCaseSlots);
    closeSelf(true);
}

void CasePreviewScreen::OnUnlockNowButtonClick() {
    data::UserTable* table = users();
    if (_done || !table || !_chestRecord) return;
    // Tests and later charges the price last shown; it is not recalculated here, so the player
    // pays the number on the label.
    if (!_playerDataService->IsEnoughGems(_unlockNowPrice, true)) return tap();
    data::ChestRecord* chest = _chestRecord;
    {
        // Paid, emptied and granted in one commit.
        ChestGrantTransaction transaction(*_data);
        // Payment comes before the slot is emptied: if it fails, the return leaves the chest where
        // it was and grants nothing.
        if (!table->BuyItem(chest->idItem, _unlockNowPrice, 0, _unlockNowMoneyType, 1,
                            data::OutcomeMoneyReasons::LobbyChestUnlockNow))
            return tap();
        _soundService->PlaySound(framework::Sounds::UIBuy, false, true);
        // An empty optional turns into an empty reward list, so the grant call still runs, with no
        // items.
        std::optional<std::vector<data::ItemData>> rewards = table->GetItemsFromChestInSlot(Index);
        GrantChestRewards(*_playerDataService, rewards ? std::move(*rewards) : std::vector<data::ItemData>{},
                          data::IncomeMoneyReasons::LobbyChestUnlockNow, data::IncomeItemReasons::LobbyChestUnlockNow);
    }
    // Sent after the block ends, so the transaction object is already destroyed when the handlers
    // run.
    dispatch(NotificationType::OpenContainerFromLobby, chest);
    tap();
    closeSelf(true);
}

void CasePreviewScreen::OnDecreaseChestTimeButtonClick() {
    // _waitingForVideo stays set until OnVideoResult, so a second tap cannot request another video
    // or begin a second blocking operation.
    if (_done || !_advertisementService || _waitingForVideo) return;
    _waitingForVideo = true;
    startBlockingOperation();
    // The answer may come after the dialog is gone: the lock still ends and a watched video still counts.
    _advertisementService->ShowCaseOpenSpeedUp(
        [self = engine::Ref<CasePreviewScreen>(this), context = _data.getOrNull(), slot = Index](platform::ShowResult result) {
            // A living dialog does the whole job in OnVideoResult. Otherwise the captured context
            // and slot replace the members, and messages go through the shared dispatcher because
            // the dialog's own is gone with it.
            if (self) return self->OnVideoResult(result);
            framework::App::SharedNotificationDispatcher().dispatch(NotificationType::UIBlockingOperationEnd);
            if (result != platform::ShowResult::Finished || !context || !context->user || !context->user->WasInited()) return;
            context->user->user->DecreaseChestTimerInSlot(slot);
            framework::App::SharedNotificationDispatcher().dispatch(NotificationType::UpdateCaseSlots);
        });
}

// The flag and the lock are released before the result is looked at, so a skipped or failed video
// leaves the dialog usable and the player can try again.
void CasePreviewScreen::OnVideoResult(platform::ShowResult result) {
    _waitingForVideo = false;
    endBlockingOperation();
    data::UserTable* table = users();
    if (result != platform::ShowResult::Finished || !table) return;
    table->DecreaseChestTimerInSlot(Index);
    UpdatePrice();
    dispatch(NotificationType::UpdateCaseSlots);
}

void CasePreviewScreen::OnCloseButtonClick(bool instant) {
    tap();
    closeSelf(instant);
}

}  // namespace ui::chests
