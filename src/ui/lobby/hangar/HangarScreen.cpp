/*
 * Runs the hangar tab by turning player data into a sorted tank list, deck slots and a tank panel.
 * DrawSortedList builds the sort keys from the data services, stores the resulting order in the
 * player data and passes it to the list view through a routine one frame later. A tapped card
 * comes back to OnTankItemClick, which changes the deck or reports a tank that is not owned, then
 * shows the tank in the panel. Notifications about the deck, the items or the sort order lead to
 * the same redraw. The finger-up listener lives from onAppInitialized to onDestroy.
 */
#include "ui/lobby/hangar/HangarScreen.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/TankTables.h"
#include "data/services/GameOptionsService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "engine/assets/AssetFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "services/tutorial/ITutorialService.h"
#include "ui/lobby/TankListEnhanced.h"
#include "ui/lobby/hangar/HangarSlot.h"
#include "ui/lobby/hangar/HangarSorting.h"
#include "ui/lobby/hangar/InfoUpgradePanel.h"

namespace ui::hangar {

TL_COMPONENT(HangarScreen);

using framework::NotificationType;

namespace {
constexpr float kBannerFade = 0.33f;
}

void HangarScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_slots", _slots);
    fields.add("_tanksListItemPrefab", _tanksListItemPrefab);
    fields.add("_sortTanksListItemPrefab", _sortTanksListItemPrefab);
    fields.add("_infoUpgradePanel", _infoUpgradePanel);
    fields.add("_tankListEnhanced", _tankListEnhanced);
    fields.add("_teamUpdatedCanvasGroup", _teamUpdatedCanvasGroup);
    fields.add("_teamUpdatedMessageShowDuration", _teamUpdatedMessageShowDuration);
    fields.add("_scrollDragThreshold", _scrollDragThreshold);
}

void HangarScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_teamUpdatedCanvasGroup) _teamUpdatedCanvasGroup->setAlpha(0);
    // Fills HangarSortedTankList before it returns, although the visible list follows a frame
    // later; ShowFirstTankInPanel at the end of this method relies on that order.
    DrawSortedList();
    UpdateView();
    dispatch(NotificationType::SwitchToHangarCamera);
    subscribe(NotificationType::UseInfoUpgrade, &HangarScreen::OnUseInfoUpgrade);
    subscribe(NotificationType::UpdateHangarItems, &HangarScreen::OnUpdateHangarItems);
    subscribe(NotificationType::HangarDeckChanged, &HangarScreen::OnHangarDeckChanged);
    subscribe(NotificationType::HangarSortButtonClick, &HangarScreen::OnHangarSortButtonClick);
    subscribe(NotificationType::EndTankItemDrag, &HangarScreen::OnEndTankItemDrag);
    for (const auto& slot : _slots)
        if (slot) slot->ShowArrow(false);
    // The lambda captures a plain `this`, so the handle is kept for onDestroy to remove the
    // listener.
    _fingerUpHandle =
        engine::Input::onFingerUp([this](const engine::Finger& finger) { OnFingerUp(finger.screenPosition); }, this);
    // Slots beyond the player's slot count get no click handler: with a count of 2, slots 0 and 1
    // are wired and slot 2 is not. The callback holds a Ref, so a slot that outlives the screen
    // calls nothing.
    for (const auto& slot : _slots)
        if (slot && slot->SlotIndex() < _playerDataService->SlotCount())
            slot->OnSlotClick = [self = engine::Ref<HangarScreen>(this)](int index) {
                if (self) self->OnSlotClick(index);
            };
    // Opening the hangar counts as having seen the new tanks, so the pending list is emptied here
    // and the stored notify flag is set to "0" below.
    if (_data && _data->user && _data->user->userInventory) _data->user->userInventory->newTankList.clear();
    dispatch(NotificationType::ShowNextStepMainMenuTutorial);
    if (_preferences) {
        _preferences->SetString("NewTankNotifyIcon", "0");
        _preferences->Save();
    }
    ShowFirstTankInPanel();
}

void HangarScreen::ShowFirstTankInPanel() {
    if (!_infoUpgradePanel) return;
    // Slot 0 may be empty: the panel then shows the first tank of the list.
    const std::vector<data::TankRecord*> deck = _playerDataService->TankRecordsDataList();
    const data::TankRecord* tank = deck.empty() ? nullptr : deck.front();
    if (!tank && !_playerDataService->HangarSortedTankList.empty()) tank = _playerDataService->HangarSortedTankList.front();
    if (tank) _infoUpgradePanel->InitWithData(tank);
}

void HangarScreen::onDestroy() {
    // Both input listeners go before the base class tears down, since their callbacks would
    // otherwise reach into a destroyed screen. A handle of -1 means that nothing is registered.
    RemoveFingerDown();
    if (_fingerUpHandle >= 0) engine::Input::removeListener(_fingerUpHandle);
    _fingerUpHandle = -1;
    BaseDialogController::onDestroy();
}

// May be called at any time, also twice in a row, because the handle is reset to -1. It runs from
// the finger-down callback itself, before a new registration and on destruction.
void HangarScreen::RemoveFingerDown() {
    if (_fingerDownHandle >= 0) engine::Input::removeListener(_fingerDownHandle);
    _fingerDownHandle = -1;
}

void HangarScreen::PlayTap() {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
}

// Computes the order and the header's counts at once and leaves just the filling of the view to
// the routine. The key functions capture local references and `this`, so they must not be kept
// beyond this call.
void HangarScreen::DrawSortedList() {
    data::DBManager& game = *_data->game;
    const int playerRank = _playerDataService->Rank();
    HangarTankKeys keys;
    keys.playerRank = playerRank;
    // A tank without a current upgrade or without a weapon for it gets power 0, which puts it
    // behind those with positive power when sorting by power.
    keys.power = [this](const data::TankRecord& tank) {
        const data::TankUpgradeRecord* upgrade = _dbDataService->GetCurrentTankUpgradeByTankId(tank.id);
        const data::WeaponRecord* weapon = upgrade ? _dbDataService->GetWeaponRecordByUpgradeId(upgrade->id) : nullptr;
        return upgrade && weapon ? _dbDataService->GetTankPower(*upgrade, *weapon, tank) : 0;
    };
    keys.rank = [&game](const data::TankRecord& tank) { return game.chestPlayerRankTable->GetPlayerRankForTank(tank.id, false); };
    keys.rarity = [this](const data::TankRecord& tank) { return _dbDataService->GetItemRarityByItemId(tank.idItem); };
    // Ownership is judged by the item of the tank's current upgrade being in the inventory, not by
    // the tank's own item id.
    keys.owned = [this](const data::TankRecord& tank) {
        const data::TankUpgradeRecord* upgrade = _dbDataService->GetCurrentTankUpgradeByTankId(tank.id);
        return upgrade && _dbDataService->IsTankUpgradeInInventoryByItemId(upgrade->idItem);
    };
    std::vector<data::TankRecord*> sorted =
        SortHangarTanks(_dbDataService->GetTankList(), _playerDataService->CurrentSort(), keys);
    // This is a copy, because `sorted` is still needed for the counts and is then moved into the
    // routine.
    _playerDataService->HangarSortedTankList = sorted;
    _openedTanksCount = static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [&](auto* t) { return keys.owned(*t); }));
    _totalTanksCount = static_cast<int>(sorted.size());
    // A fill still waiting for its frame is stopped first, so two redraws within one frame hand
    // over just the newer list.
    if (_fillRoutine.running()) _fillRoutine.stop();
    _fillRoutine = startRoutine(FillListNextFrame(std::move(sorted)), "FillList");
}

// The vector is taken by value so that it lives in the coroutine's own frame; a reference to the
// caller's local would dangle after the wait.
engine::Routine HangarScreen::FillListNextFrame(std::vector<data::TankRecord*> tanks) {
    co_await engine::nextFrame();
    // Checked after the wait rather than before it, because the list view may have gone away in
    // the meantime.
    if (!_tankListEnhanced) co_return;
    ui::lobby::TankListEnhanced& list = *_tankListEnhanced;
    list.Initialize();
    list.TankItemClick = [self = engine::Ref<HangarScreen>(this)](const data::TankRecord* tank, bool owned) {
        if (self) self->OnTankItemClick(tank, owned);
    };
    list.SetPrefabs(_tanksListItemPrefab, _sortTanksListItemPrefab);
    list.SetData(&tanks, this);
}

void HangarScreen::UpdateView() {
    for (const auto& slot : _slots)
        if (slot) slot->UpdateView();
}

// The tap sounds even when nothing else follows. A tank without a current upgrade stops here, so
// neither the deck nor the panel changes.
void HangarScreen::OnTankItemClick(const data::TankRecord* tank, bool owned) {
    PlayTap();
    if (!tank) return;
    const data::TankUpgradeRecord* upgrade = _dbDataService->GetCurrentTankUpgradeByTankId(tank->id);
    if (!upgrade) return;
    if (owned) {
        // The deck stores upgrade ids, not tank ids. The notification after it carries the slot
        // index 0, while the one for a tank not owned carries the upgrade id.
        _playerDataService->SetPlayerTankToSlot(upgrade->id, 0);
        dispatch(NotificationType::ChangePlayerTankForSlot, 0);
        // The slots show the new deck at once, with a word that the team changed.
        UpdateView();
        if (_musicService) _musicService->PlayMusic("MusicFXTankInstall", false, false, 1);
        if (_teamUpdatedCanvasGroup) startRoutine(FadeTeamUpdated(), "TeamUpdated");
    } else {
        dispatch(NotificationType::ChangePlayerTankForSlotLocked, upgrade->id);
    }
    if (_infoUpgradePanel) _infoUpgradePanel->InitWithData(tank);
}

engine::Routine HangarScreen::FadeTeamUpdated() {
    engine::Ref<engine::CanvasGroup> banner = _teamUpdatedCanvasGroup;
    engine::tweens::Fade(*banner, 1, kBannerFade);
    // The wait starts together with the fade-in, so the fade's length is added to keep the banner
    // fully visible for the configured time: 0.33 + 1.5 = 1.83 seconds with the default.
    co_await engine::seconds(kBannerFade + _teamUpdatedMessageShowDuration);
    // The banner may have been destroyed during the wait, hence the second look at the Ref; the
    // caller tested it before the first fade.
    if (banner) engine::tweens::Fade(*banner, 0, kBannerFade);
}

void HangarScreen::OnSlotClick(int slot) {
    (void)slot;
    // The tutorial's own steps sound for it.
    if (const auto* tutorial = framework::App::get<services::ITutorialService>(); tutorial && tutorial->IsTutorialRun()) return;
    PlayTap();
}

void HangarScreen::OnUseInfoUpgrade(NotificationType, const framework::NotificationParams& params) {
    // A notification whose parameter is not an int is ignored and the previously offered upgrade
    // stays.
    const int* id = framework::ParamIf<int>(params);
    if (!id) return;
    _tankUpgradeIdToUse = *id;
    const std::vector<int> deck = _playerDataService->TankList();
    const std::vector<data::TankRecord*> tanks = _playerDataService->TankRecordsDataList();
    for (const auto& slot : _slots) {
        if (!slot) continue;
        const auto index = static_cast<std::size_t>(slot->SlotIndex());
        // An arrow marks an open slot that holds a tank other than the offered upgrade. With id 7,
        // three open slots and a deck of 7, 12 and an empty slot, just slot 1 gets one. `deck` and
        // `tanks` are read with the same index, so they must run in parallel.
        const bool candidate = slot->SlotIndex() < _playerDataService->SlotCount() && index < tanks.size() && tanks[index] &&
                               deck[index] != _tankUpgradeIdToUse;
        if (candidate) slot->ShowArrow(true);
    }
    // Drops a listener left from an earlier offer, whose handle would otherwise be overwritten and
    // lost.
    RemoveFingerDown();
    _fingerDownHandle = engine::Input::onFingerDown([this](const engine::Finger&) { RemoveFingerDown(); }, this);
}

void HangarScreen::OnUpdateHangarItems(NotificationType, const framework::NotificationParams&) {
    DrawSortedList();
    UpdateView();
}

void HangarScreen::OnHangarDeckChanged(NotificationType, const framework::NotificationParams&) {
    PlayTap();
    DrawSortedList();
    UpdateView();
    dispatch(NotificationType::RedrawTankModels);
}

void HangarScreen::OnHangarSortButtonClick(NotificationType, const framework::NotificationParams&) { DrawSortedList(); }

void HangarScreen::OnEndTankItemDrag(NotificationType, const framework::NotificationParams&) {}

// Sent whenever a finger lifts, whether or not a card was being dragged; the parameter holds
// screen x, then y.
void HangarScreen::OnFingerUp(const engine::vec2& position) {
    dispatch(NotificationType::EndTankItemDrag, std::vector<float>{position.x, position.y});
}

void HangarScreen::update() {
    const std::vector<engine::Finger> fingers = engine::Input::fingers();
    if (fingers.size() != 1) return;
    const engine::vec2 delta = fingers.front().scaledDelta;
    // Compares squared length, which spares the root, so the threshold is squared too. With the
    // default 5, a drag of (2, 1) gives 5 and is not enough, while (2, 2) gives 8 and scrolls. It
    // is sent again in each frame that exceeds the threshold.
    if (delta.x * delta.x + delta.y * delta.y > _scrollDragThreshold) dispatch(NotificationType::ScrollHangarItems);
}

}  // namespace ui::hangar
