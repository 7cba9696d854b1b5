/*
 * Holds two hangar controls that change a choice kept in the player data service and announce it
 * by notification. A tap on the sort cell stores the next sort, dispatches, and rewrites its own
 * label. A deck button stores its index and dispatches HangarDeckChanged, to which deck buttons
 * themselves subscribe, so the old deck's button unlocks as the new one locks. Neither control
 * keeps a copy of the current sort or deck; both read the service each time.
 */
#include "ui/lobby/hangar/SortTanksListItem.h"

#include "engine/canvas/TextLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "ui/lobby/hangar/HangarScreen.h"
#include "ui/lobby/hangar/HangarSorting.h"
#include "ui/lobby/hangar/TextFormat.h"

#include <fmt/format.h>

namespace ui::hangar {

TL_COMPONENT(SortTanksListItem);
TL_COMPONENT(DecksPanelButton);

using framework::NotificationType;

void SortTanksListItem::describe(engine::Fields& fields) {
    fields.add("_countText", _countText);
    fields.add("_sortText", _sortText);
    fields.add("_sortButton", _sortButton);
}

void SortTanksListItem::onAppInitialized() {
    if (_sortButton) _sortButton->onClick.add(*this, [this] { OnSortClick(); });
    RefreshSortText();
}

void SortTanksListItem::SetHangarScreenInstance(HangarScreen* hangar) {
    // The list may bind a cell before it wakes.
    framework::App::inject(*this);
    _hangarScreen.reset(hangar);
    // The counts are read only when the cell is bound, for example "12 / 40"; a later change shows
    // after the next bind. A null hangar leaves the text alone.
    if (_countText && hangar) _countText->setText(fmt::format("{} / {}", hangar->OpenedTanksCount(), hangar->TotalTanksCount()));
    RefreshSortText();
}

void SortTanksListItem::OnSortClick() {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    if (!_playerDataService) return;
    // Stored before the dispatch, so a listener that reads CurrentSort gets the new order.
    _playerDataService->SetCurrentSort(NextSort(_playerDataService->CurrentSort()));
    dispatch(NotificationType::HangarSortButtonClick);
    RefreshSortText();
}

void SortTanksListItem::RefreshSortText() {
    if (!_sortText || !_playerDataService || !_localeService) return;
    // The text actions capture this service pointer and not the cell, so they read nothing from
    // the cell when they run.
    framework::ILocaleService* locale = _localeService.get();
    switch (_playerDataService->CurrentSort()) {
        case data::HangarTankSort::Rank:
            locale->AddLoacalizedFieldAction(*_sortText, [locale] { return locale->GetString("ids_rank"); });
            break;
        case data::HangarTankSort::Power:
            // Only this name is upper-cased in code; the other three appear as the locale service
            // returns them.
            locale->AddLoacalizedFieldAction(*_sortText,
                                             [locale] { return engine::ToUpper(locale->GetString("ids_tank_power")); });
            break;
        case data::HangarTankSort::Rarity:
            locale->AddLoacalizedFieldAction(*_sortText, [locale] { return locale->GetString("ids_rarity"); });
            break;
        case data::HangarTankSort::Class:
            locale->AddLoacalizedFieldAction(*_sortText, [locale] { return locale->GetString("ids_class"); });
            break;
    }
}

void DecksPanelButton::describe(engine::Fields& fields) {
    fields.add("_deckIndex", _deckIndex);
    fields.add("_button", _button);
}

void DecksPanelButton::onAppInitialized() {
    if (_button) _button->onClick.add(*this, [this] { OnDeckButtonClick(); });
    subscribe(NotificationType::HangarDeckChanged, &DecksPanelButton::OnHangarDeckChanged);
    Refresh();
}

void DecksPanelButton::Refresh() {
    if (_button && _playerDataService) _button->setInteractable(_playerDataService->CurrentDeck() != _deckIndex);
}

void DecksPanelButton::OnHangarDeckChanged(NotificationType, const framework::NotificationParams&) { Refresh(); }

void DecksPanelButton::OnDeckButtonClick() {
    // The method is public, so it repeats the test that Refresh expresses through the button:
    // choosing the current deck again stores and announces nothing.
    if (!_playerDataService || _playerDataService->CurrentDeck() == _deckIndex) return;
    _playerDataService->SetCurrentDeck(_deckIndex);
    // This button locks itself through its own subscription, which is why no Refresh follows.
    dispatch(NotificationType::HangarDeckChanged);
}

}  // namespace ui::hangar
