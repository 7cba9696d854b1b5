/*
 * Runs one chest slot of the lobby as a small state machine. ShowStoredChest and SetChest lead to
 * ShowChest, which works out the state from the user table, and setState arranges the widgets for
 * it. While a chest unlocks, BoxTimerCo refreshes time and price every second until UpdateTimer
 * finds the time used up and switches to Open. A tap shows an alert, the preview dialog or the
 * opening, depending on the state. Requests made before the widget has woken are parked and
 * replayed in onAppInitialized.
 */
#include "ui/shop/chests/LobbyBoxItem.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "services/analytics/AnalyticState.h"
#include "ui/shop/chests/ChestFlyAnimation.h"
#include "ui/shop/chests/ChestRewards.h"
#include "ui/shop/chests/PriceItem.h"

#include <fmt/format.h>

#include <cmath>

namespace ui::chests {

using framework::NotificationType;
using framework::ViewName;

TL_COMPONENT(LobbyBoxItem);

void LobbyBoxItem::describe(engine::Fields& fields) {
    fields.add("_button", _button);
    fields.add("_caseImage", _caseImage);
    fields.add("_caseSlotText", _caseSlotText);
    fields.add("_content", _content);
    fields.add("_upperText", _upperText);
    fields.add("_bottomText", _bottomText);
    fields.add("_timer", _timer);
    fields.add("_timeText", _timeText);
    fields.add("_hoverTimer", _hoverTimer);
    fields.add("_hoverOpen", _hoverOpen);
    fields.add("_priceItem", _priceItem);
    fields.add("_videoButton", _videoButton);
}

void LobbyBoxItem::onAppInitialized() {
    // Set before the replay below: SetChest and ShowStoredChest would otherwise park the request
    // again, and the resets at the end would drop it.
    _woken = true;
    if (_button) _button->onClick.add(*this, [this] { OnItemClick(); });
    // The field holds a game object, so that the whole button can be hidden; its Button component
    // is looked up here.
    if (auto* video = _videoButton ? _videoButton->getComponent<engine::Button>() : nullptr)
        video->onClick.add(*this, [this] { OnDecreaseChestTimeButtonClick(); });
    // Asked before it woke (its tab fills it while the tab itself wakes), it shows the slot now.
    if (_pendingChest) {
        SetChest(*_pendingChest);
    } else if (_pendingStored) {
        // The parked request holds no chest id, so the table is read now and shows what the slot
        // holds at waking.
        ShowStoredChest(*_pendingStored);
    }
    _pendingChest.reset();
    _pendingStored.reset();
}

void LobbyBoxItem::ShowSlots(const std::vector<engine::Ref<LobbyBoxItem>>& items, const ChestFlyAnimation* flight) {
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
        LobbyBoxItem* item = items[slot].getOrNull();
        // A missing widget still uses up its number: with the second of three missing, the third
        // keeps slot 2.
        if (!item) continue;
        // The index comes first, since ShowStoredChest looks up the chest by it.
        item->Index = static_cast<int>(slot);
        item->ShowStoredChest(flight && flight->FlyingToSlot() == item->Index);
    }
}

void LobbyBoxItem::ShowStoredChest(bool landingHere) {
    if (!_woken) {
        // Each kind of request clears the other, so at most one is parked and the latest wins.
        _pendingStored = landingHere;
        _pendingChest.reset();
        return;
    }
    data::UserTable* table = users();
    // Passing 0 only draws the slot empty; the stored chest is left as it is in the table.
    SetChest(table && !landingHere ? table->GetChestInSlot(Index) : 0);
}

// Null until the user database is initialised. Callers take null as "no data" and show an empty
// slot or return.
data::UserTable* LobbyBoxItem::users() const {
    data::DataContext* context = _data.getOrNull();
    if (!context || !context->user || !context->user->WasInited()) return nullptr;
    return context->user->user.get();
}

void LobbyBoxItem::show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void LobbyBoxItem::tap() { _soundService->PlaySound(framework::Sounds::UITap, false, true); }

void LobbyBoxItem::SetChest(int chestId) {
    if (!_woken) {
        _pendingChest = chestId;
        _pendingStored.reset();
        return;
    }
    // An inactive widget keeps the chest and state it had.
    if (!gameObject().activeInHierarchy()) return;
    ShowChest(chestId);
}

void LobbyBoxItem::ShowChest(int chestId) {
    _chestId = chestId;
    data::UserTable* table = users();
    // Id 0, an absent game database and an unknown id all end in a null record, which shows the
    // empty slot.
    _chestRecord = chestId != 0 && _data->game ? _data->game->chestTable->GetRecordById(chestId) : nullptr;
    if (!_chestRecord || !table) {
        _chestId = 0;
        setState(BoxItemState::None);
        return;
    }
    const double left = table->GetChestTimerInSlot(Index);
    const bool ready = table->IsChestReadyInSlot(Index);
    if (_caseImage) _caseImage->setSprite(ChestResourcePath(*_chestRecord));
    // A time of zero is ambiguous: a closed chest has not started its timer and a finished one has
    // used it up, so the ready flag decides. With 0 left the chest is Closed if not ready and Open
    // if ready; with 120 left it is Opening.
    const auto whole = static_cast<long long>(left);
    if (whole == 0 && !ready)
        setState(BoxItemState::Closed);
    else if (left > 0)
        setState(BoxItemState::Opening);
    else
        setState(BoxItemState::Open);
}

void LobbyBoxItem::setState(BoxItemState state) {
    _state = state;
    // Everything that belongs to a single state is hidden first, so nothing of the previous state
    // stays behind.
    show(_hoverTimer, false);
    show(_hoverOpen, false);
    show(_videoButton, false);
    const bool filled = state != BoxItemState::None;
    show(_caseSlotText, !filled);
    show(_content, filled);
    if (!filled) return;
    auto showLabel = [](engine::Ref<engine::Label>& label, bool shown) {
        if (label) label->gameObject().setActive(shown);
    };
    switch (state) {
        case BoxItemState::Closed: {
            showLabel(_upperText, true);
            showLabel(_bottomText, true);
            show(_timer, false);
            const int rank = _data->game->chestPlayerRankTable->GetPlayerRankByChest(_chestId);
            // The text is given as a function so that it can be built again in another language.
            // It captures the locale service and the rank, not the widget.
            if (_bottomText)
                _localeService->AddLoacalizedFieldAction(*_bottomText, [locale = _localeService.get(), rank] {
                    // The pattern comes from the translations at run time, so fmt cannot check it
                    // during compilation; a malformed placeholder throws when the text is built.
                    return fmt::format(fmt::runtime(locale->GetString("ids_rank_u_x")), rank);
                });
            if (_upperText)
                _localeService->AddLoacalizedFieldAction(*_upperText,
                                                         [locale = _localeService.get(), time = _chestRecord->timeToOpen] {
                                                             return FormatUnlockDuration(time, *locale);
                                                         });
            break;
        }
        case BoxItemState::Opening:
            show(_hoverTimer, true);
            show(_timer, true);
            showLabel(_upperText, false);
            showLabel(_bottomText, false);
            UpdateOpenNowPrice();
            // Comes after the layout above: with less than a second left it calls setState(Open)
            // from in here, and that layout has to be the last one applied.
            UpdateTimer();
            // The routine loops for good and idles outside Opening, so a second start would only
            // double the ticks.
            if (!_timerRoutine) _timerRoutine = startRoutine(BoxTimerCo(), "BoxTimerCo");
            break;
        case BoxItemState::Open:
            show(_hoverOpen, true);
            showLabel(_bottomText, true);
            showLabel(_upperText, false);
            show(_timer, false);
            if (_bottomText)
                _localeService->AddLoacalizedFieldAction(
                    *_bottomText, [locale = _localeService.get()] { return locale->GetString("ids_open") + "!"; });
            break;
        case BoxItemState::None: break;
    }
}

void LobbyBoxItem::UpdateTimer() {
    data::UserTable* table = users();
    if (!table) return;
    const double left = table->GetChestTimerInSlot(Index);
    // The first call registers the text function and later ones set the text directly; without the
    // flag every tick would register another. The function holds a Ref and gives an empty text
    // once the widget is gone.
    if (_timeText && !_timerFollowsLanguage) {
        _timerFollowsLanguage = true;
        _localeService->AddLoacalizedFieldAction(*_timeText, [self = engine::Ref<LobbyBoxItem>(this)] {
            data::UserTable* users = self ? self->users() : nullptr;
            return users ? FormatUnlockCountdown(users->GetChestTimerInSlot(self->Index), *self->_localeService) : std::string();
        });
    } else if (_timeText) {
        _timeText->setText(FormatUnlockCountdown(left, *_localeService));
    }
    // The fraction is cut off, so the chest opens as soon as less than a full second is left: 0.9
    // counts as 0, while 1.2 still runs.
    if (static_cast<long long>(left) <= 0) setState(BoxItemState::Open);
}

void LobbyBoxItem::UpdateOpenNowPrice() {
    if (!_data || !_data->game) return;
    // Price and currency are members handed in to be filled; the call is repeated each tick to
    // keep the shown price current.
    _data->game->chestTable->GetChestCostInSlot(Index, _unlockNowMoneyType, _unlockNowPrice);
    if (_priceItem) _priceItem->SetPrice(static_cast<float>(_unlockNowPrice));
}

engine::Routine LobbyBoxItem::BoxTimerCo() {
    co_await engine::nextFrame();
    // The tutorial's chest steps lead the player to the unlock; a video there would lead away from it.
    const services::ITutorialService* tutorial = _tutorialService.getOrNull();
    // The state is checked again because it may have changed during the frame waited above. An
    // absent tutorial service counts as no tutorial running.
    show(_videoButton, _state == BoxItemState::Opening && _advertisementService &&
                           _advertisementService->CaseOpenSpeedUpReady() && !(tutorial && tutorial->IsTutorialRun()));
    for (;;) {
        // Wall-clock seconds: game time stands still while a video plays.
        co_await engine::realSeconds(1);
        // Skips the tick and does not leave the loop, so the same routine serves the next chest
        // that unlocks in this slot.
        if (_state != BoxItemState::Opening) continue;
        UpdateTimer();
        UpdateOpenNowPrice();
    }
}

void LobbyBoxItem::OnItemClick() {
    tap();
    switch (_state) {
        case BoxItemState::None: {
            framework::ShowAlertNotificationParams alert;
            alert.alertType = framework::AlertDialogType::Ok;
            alert.titleAlignment = alert.bodyAlignment = framework::kAlignCentred;
            alert.title = _localeService->GetString("ids_slot_alert_header");
            alert.body = _localeService->GetString("ids_slot_alert_text");
            alert.positiveButtonText = _localeService->GetString("ids_ok");
            dispatch(NotificationType::ShowAlert, alert);
            break;
        }
        case BoxItemState::Closed:
        case BoxItemState::Opening:
            // The preview receives the slot number, not the chest id.
            dispatch(NotificationType::ShowDialog,
                     framework::ShowDialogNotificationParams::Get(ViewName::CasePreviewScreen,
                                                                  framework::DialogCreationOptions::None, Index));
            break;
        case BoxItemState::Open: OpenChest(); break;
    }
}

void LobbyBoxItem::OpenChest() {
    data::UserTable* table = users();
    if (!table || !_chestRecord) return;
    // Held in a local so that the notification below names this chest even if the slot is redrawn
    // in between.
    data::ChestRecord* chest = _chestRecord;
    services::AnalyticState::BuyItemAnalyticState::BuyItem(chest->idItem, 0, 0, data::MoneyType::None, 1);
    {
        // The slot is emptied and its contents granted in one commit.
        ChestGrantTransaction transaction(*_data);
        std::optional<std::vector<data::ItemData>> rewards = table->GetItemsFromChestInSlot(Index);
        // No rewards means nothing is granted and no opening is announced; the slot stays in the
        // Open state.
        if (!rewards) return;
        GrantChestRewards(*_playerDataService, std::move(*rewards), data::IncomeMoneyReasons::LobbyChestOpen,
                          data::IncomeItemReasons::LobbyChestOpen);
    }
    // Sent after the block above has closed, so the grant's commit has been attempted before the
    // opening is announced.
    dispatch(NotificationType::OpenContainerFromLobby, chest);
    setState(BoxItemState::None);
}

void LobbyBoxItem::OnDecreaseChestTimeButtonClick() {
    // One video at a time: further taps are dropped until OnVideoResult clears the flag.
    if (!_advertisementService || _waitingForVideo) return;
    _waitingForVideo = true;
    // Every start needs its end, which is why both paths of the callback below send
    // UIBlockingOperationEnd.
    dispatch(NotificationType::UIBlockingOperationStart);
    // The answer may come after the widget is gone: the lock still ends and a watched video still counts.
    _advertisementService->ShowCaseOpenSpeedUp(
        [self = engine::Ref<LobbyBoxItem>(this), context = _data.getOrNull(), slot = Index](platform::ShowResult result) {
            // A living widget handles the answer itself. Otherwise the captured slot and context
            // do the work, and the shared dispatcher replaces the widget's own.
            if (self) return self->OnVideoResult(result);
            framework::App::SharedNotificationDispatcher().dispatch(NotificationType::UIBlockingOperationEnd);
            if (result != platform::ShowResult::Finished || !context || !context->user || !context->user->WasInited()) return;
            context->user->user->DecreaseChestTimerInSlot(slot);
            framework::App::SharedNotificationDispatcher().dispatch(NotificationType::UpdateCaseSlots);
        });
}

void LobbyBoxItem::OnVideoResult(platform::ShowResult result) {
    // The flag and the input lock are released before the result is looked at, so a skipped or
    // failed video frees the screen too.
    _waitingForVideo = false;
    dispatch(NotificationType::UIBlockingOperationEnd);
    data::UserTable* table = users();
    if (result != platform::ShowResult::Finished || !table) return;
    // The table is shortened first, as the timer and price below read it again. UpdateTimer may
    // already switch to Open here, and the video button's check then sees the new state.
    table->DecreaseChestTimerInSlot(Index);
    UpdateTimer();
    UpdateOpenNowPrice();
    show(_videoButton, _state == BoxItemState::Opening && _advertisementService->CaseOpenSpeedUpReady());
    // Lets other views of the slots redraw; ShopCasePreviewScreen listens to this as well.
    dispatch(NotificationType::UpdateCaseSlots);
}

}  // namespace ui::chests
