/*
 * Fills and runs one chest tile in either a paid or a free mode, chosen by InitWithData. A paid
 * tile is laid out once from the player's keys and then stays as it is until the next
 * InitWithData. A free tile is re-evaluated every frame by UpdateFreeChestTimer, which compares
 * the stored date of the last free chest with the current UTC time. Both modes pass purchases out
 * through OnBuyItem, while the video path changes the stored date itself. A null _chestRecord
 * marks a dead tile, and both update and the buy handler test for it.
 */
#include "ui/shop/chests/CaseShopItemNew.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/shop/chests/ChestRewards.h"

#include <fmt/format.h>

namespace ui::chests {

using framework::NotificationType;

TL_COMPONENT(CaseShopItemNew);

void CaseShopItemNew::describe(engine::Fields& fields) {
    fields.add("_iconHolder", _iconHolder);
    fields.add("_nameText", _nameText);
    fields.add("_buyButton", _buyButton);
    fields.add("_getFreeButton", _getFreeButton);
    fields.add("_getFreeButtonTransparent", _getFreeButtonTransparent);
    fields.add("_getFreeGreenImage", _getFreeGreenImage);
    fields.add("_timerText", _timerText);
    fields.add("_videoButton", _videoButton);
    fields.add("_progressBar", _progressBar);
    fields.add("_countTextHolder", _countTextHolder);
    fields.add("_countText", _countText);
    fields.add("_greenEffect", _greenEffect);
}

void CaseShopItemNew::onAppInitialized() {
    if (_buyButton) _buyButton->onClick.add(*this, [this] { OnBuyButtonClick(); });
    // The take button shares the buy handler; the receiver of OnBuyItem can tell the two cases
    // apart by IsFree().
    if (_getFreeButton) _getFreeButton->onClick.add(*this, [this] { OnBuyButtonClick(); });
    if (_videoButton) _videoButton->onClick.add(*this, [this] { OnGetFreeChestButtonClick(); });
}

void CaseShopItemNew::show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

// Counterpart for components: it switches the whole object that carries the component. Like the
// overload above it skips an unset reference, so a template may leave out any of these parts.
template <class T>
void CaseShopItemNew::show(engine::Ref<T>& component, bool shown) {
    if (component) component->gameObject().setActive(shown);
}

void CaseShopItemNew::InitWithData(int chestId, bool isFree) {
    _chestId = chestId;
    _isFree = isFree;
    _chestRecord = _data && _data->game ? _data->game->chestTable->GetRecordById(chestId) : nullptr;
    // The price in keys is not in the chest record; it is the cost of the item that idItem points
    // to.
    const data::ItemRecord* item = _chestRecord ? _data->game->itemTable->GetRecordById(_chestRecord->idItem) : nullptr;
    // A rank without this chest (id 0 is "none") gets a tile that shows and sells nothing.
    if (!_chestRecord || !item) {
        // Cleared even when only the item is missing, because update and OnBuyButtonClick look at
        // this pointer alone.
        _chestRecord = nullptr;
        gameObject().setActive(false);
        return;
    }
    if (_iconHolder) _iconHolder->setSprite(ChestResourcePath(*_chestRecord));
    if (_nameText)
        _localeService->AddLoacalizedFieldAction(
            *_nameText, [locale = _localeService.get(), name = _chestRecord->name] { return locale->GetString(name); });
    show(_videoButton, false);
    if (_isFree) {
        show(_progressBar, false);
        show(_buyButton, false);
        show(_getFreeButton, false);
        show(_getFreeGreenImage, false);
        show(_countTextHolder, false);
        show(_greenEffect, false);
        // Stays on for the whole life of a free tile; UpdateFreeChestTimer switches only
        // _getFreeButton and the green image.
        show(_getFreeButtonTransparent, true);
        // Called here as well as from update, so the tile has its right state at once and not only
        // from the next frame.
        UpdateFreeChestTimer();
        return;
    }
    show(_progressBar, true);
    show(_buyButton, true);
    show(_getFreeButtonTransparent, false);
    show(_getFreeButton, false);
    show(_getFreeGreenImage, false);
    if (_timerText) _timerText->setText({});
    // Whole chests only: 25 keys at a cost of 10 fill the bar with 25 of 10 and show a count of 2,
    // while 9 keys hide both count and effect.
    const int keys = _playerDataService->Keys();
    if (_progressBar) {
        _progressBar->setMaxCount(item->cost);
        _progressBar->setCount(keys);
    }
    // A chest priced at 0 would divide by zero; its tile shows no count.
    const int affordable = item->cost > 0 ? keys / item->cost : 0;
    show(_countTextHolder, affordable >= 1);
    show(_greenEffect, affordable >= 1);
    if (_countText && affordable >= 1) _countText->setText(fmt::format("{}", affordable));
}

void CaseShopItemNew::update() {
    if (_isFree && _chestRecord) UpdateFreeChestTimer();
}

void CaseShopItemNew::UpdateFreeChestTimer() {
    // Until user data and settings are there the tile keeps its last state; the next update tries
    // again.
    if (!_data || !_data->user || !_data->user->WasInited() || !_data->settings) return;
    const data::DateTime taken = _data->user->user->Current().shopFreeChestOpenDate;
    const data::DateTime now = _data->user->UtcNow();
    const double wait = _data->settings->shopChestFreeTimeInSeconds;
    // Strictly greater: with a wait of 3600 seconds, a chest taken exactly 3600 seconds ago is not
    // due yet. Both outcomes set the same three elements, so the tile can go either way from one
    // frame to the next.
    if (data::SecondsBetween(taken, now) > wait) {
        if (_timerText) _timerText->setText({});
        show(_getFreeButton, true);
        show(_getFreeGreenImage, true);
        show(_videoButton, false);
        return;
    }
    // Asked anew each frame, so the button appears or goes as soon as the service's answer
    // changes.
    show(_videoButton, _advertisementService && _advertisementService->AdditionalFreeCaseReady());
    // Time left is the last taking plus the wait, minus now: taken at 10:00 with a wait of 14400
    // seconds, the tile at 11:30 counts down from 9000 seconds.
    if (_timerText)
        _timerText->setText(_localeService->GetString("ids_next_available_in") + "\n" +
                            FormatCountdown(data::SecondsBetween(now, taken.AddSeconds(wait))));
    show(_getFreeButton, false);
    show(_getFreeGreenImage, false);
}

void CaseShopItemNew::OnBuyButtonClick() {
    // Whether a free chest is due is decided in UpdateFreeChestTimer, which shows the take button
    // only then. An unset OnBuyItem is skipped, since calling an empty std::function throws.
    if (OnBuyItem && _chestRecord) OnBuyItem(*this);
}

void CaseShopItemNew::OnGetFreeChestButtonClick() {
    if (!_advertisementService || _waitingForVideo) return;
    _waitingForVideo = true;
    dispatch(NotificationType::UIBlockingOperationStart);
    // The answer may come after the tile is gone: the lock still ends and a watched video still counts.
    _advertisementService->ShowAdditionalFreeCase(
        [self = engine::Ref<CaseShopItemNew>(this), context = _data.getOrNull()](platform::ShowResult result) {
            // OnAdvResult also refreshes the tile; with the tile gone only the lock and the stored
            // date are left to handle.
            if (self) return self->OnAdvResult(result);
            framework::App::SharedNotificationDispatcher().dispatch(NotificationType::UIBlockingOperationEnd);
            if (result == platform::ShowResult::Finished && context) MakeFreeChestDue(*context);
        });
}

// Static and dependent on the context alone, so the video callback can use it after the tile is
// destroyed.
void CaseShopItemNew::MakeFreeChestDue(data::DataContext& context) {
    if (!context.user || !context.user->WasInited()) return;
    data::UserRecord& user = context.user->user->Current();
    // The date lands 2,592,000 seconds in the past. That makes the chest due only while
    // shopChestFreeTimeInSeconds stays below this number.
    user.shopFreeChestOpenDate = context.user->UtcNow().AddSeconds(-kVideoSetsBackSeconds);
    user.Save();
}

void CaseShopItemNew::OnAdvResult(platform::ShowResult result) {
    // Flag and lock are released for every result; only a finished video goes on to move the date.
    _waitingForVideo = false;
    dispatch(NotificationType::UIBlockingOperationEnd);
    if (result != platform::ShowResult::Finished || !_data) return;
    MakeFreeChestDue(*_data);
    UpdateFreeChestTimer();
}

}  // namespace ui::chests
