/*
 * Presents one deck position, either as an open slot with its tank or as a closed one with the
 * rank that unlocks it. onAppInitialized picks between the two containers, wires the button and
 * then calls UpdateView, which the hangar screen also calls after deck changes. UpdateView reads
 * the deck afresh on each call and keeps no copy of the tank. Clicks go out through the
 * OnSlotClick callback, which may be unset.
 */
#include "ui/lobby/hangar/HangarSlot.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/lobby/hangar/TankViews.h"
#include "ui/lobby/hangar/TextFormat.h"

#include <fmt/format.h>

namespace ui::hangar {

TL_COMPONENT(HangarSlot);

namespace {
// Accepts an unset Ref, so a layout may leave out optional objects.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

void HangarSlot::describe(engine::Fields& fields) {
    fields.add("SlotIndex", _slotIndex);
    fields.add("HitZone", _hitZone);
    fields.add("_button", _button);
    fields.add("_openedContainer", _openedContainer);
    fields.add("_closedContainer", _closedContainer);
    fields.add("_tankInfo", _tankInfo);
    fields.add("_emptyInfo", _emptyInfo);
    fields.add("_nameText", _nameText);
    fields.add("_levelText", _levelText);
    fields.add("_powerText", _powerText);
    fields.add("_tankIcon", _tankIcon);
    fields.add("_rarityLight", _rarityLight);
    fields.add("_commonColor", _commonColor);
    fields.add("_uncommonColor", _uncommonColor);
    fields.add("_rareColor", _rareColor);
    fields.add("_epicColor", _epicColor);
    fields.add("_classMBT", _classMBT);
    fields.add("_classLight", _classLight);
    fields.add("_classTankDestroyer", _classTankDestroyer);
    fields.add("_progressBar", _progressBar);
    fields.add("_arrow", _arrow);
    fields.add("_unlockText", _unlockText);
}

// The index counts from 0 and the slot count from 1: a count of 2 opens slots 0 and 1. Without the
// player data service the slot counts as closed.
bool HangarSlot::IsOpen() const { return _playerDataService && _slotIndex < _playerDataService->SlotCount(); }

int HangarSlot::RankToUnlock() const {
    if (!_data) return 0;
    // The match is exact, not "at least": slot index 2 looks for a rank with 3 slots, and a table
    // that jumps from 2 to 4 yields 0.
    for (const data::PlayerRankRecord& rank : _data->game->playerRankTable->Rows())
        if (rank.tankSlotCount == _slotIndex + 1) return rank.id;
    return 0;
}

void HangarSlot::onAppInitialized() {
    if (_button) _button->onClick.add(*this, [this] { OnSlotButtonClick(); });
    // The containers are chosen here and not in UpdateView, which returns early for a closed slot.
    const bool open = IsOpen();
    Show(_openedContainer, open);
    Show(_closedContainer, !open);
    if (!open && _unlockText && _localeService) {
        framework::ILocaleService* locale = _localeService.get();
        const std::string rank = std::to_string(RankToUnlock());
        // The action captures the locale pointer and the rank text by value, since it may run
        // after this method's locals are gone.
        locale->AddLoacalizedFieldAction(*_unlockText,
                                         [locale, rank] { return FormatText(locale->GetString("ids_rank_u_x"), rank); });
    }
    UpdateView();
}

void HangarSlot::OnSlotButtonClick() {
    if (OnSlotClick) OnSlotClick(_slotIndex);
}

void HangarSlot::ShowArrow(bool shown) { Show(_arrow, shown); }

void HangarSlot::UpdateView() {
    // The slot may be asked before it wakes.
    framework::App::inject(*this);
    if (!_playerDataService || !_dbDataService || !IsOpen()) return;
    const std::vector<int> deck = _playerDataService->TankList();
    const std::vector<data::TankRecord*> tanks = _playerDataService->TankRecordsDataList();
    const auto index = static_cast<std::size_t>(_slotIndex);
    // The deck's tank list may be shorter than the slot's index, and an entry may be null; both
    // count as an empty slot.
    const data::TankRecord* tank = index < tanks.size() ? tanks[index] : nullptr;
    // `deck[index]` is read just when a tank was found at the same index. A non-null upgrade
    // therefore implies a non-null tank, which the code after the early return relies on.
    const data::TankUpgradeRecord* upgrade = tank ? _dbDataService->GetTankUpgradeRecordById(deck[index]) : nullptr;
    Show(_tankInfo, upgrade != nullptr);
    Show(_emptyInfo, upgrade == nullptr);
    if (!upgrade) return;

    if (_nameText) _nameText->setText(tank->tankName);
    // Stored levels start at 0 and shown ones at 1, so an upgradeLevel of 4 reads "5".
    if (_levelText) _levelText->setText(fmt::format("{}", upgrade->upgradeLevel + 1));
    if (_tankIcon) _tankIcon->setSprite(TankPicturePath(*tank));
    // There is no default case, so a rarity outside these four leaves the light's present colour.
    if (_rarityLight) switch (_dbDataService->GetItemRarityByItemId(upgrade->idItem)) {
            case data::ItemRarity::Common: _rarityLight->setColor(_commonColor); break;
            case data::ItemRarity::Uncommon: _rarityLight->setColor(_uncommonColor); break;
            case data::ItemRarity::Rare: _rarityLight->setColor(_rareColor); break;
            case data::ItemRarity::Epic: _rarityLight->setColor(_epicColor); break;
        }
    if (_powerText)
        if (const data::WeaponRecord* weapon = _dbDataService->GetWeaponRecordByUpgradeId(upgrade->id))
            _powerText->setText(fmt::format("{}", _dbDataService->GetTankPower(*upgrade, *weapon, *tank)));
    Show(_classMBT, tank->TankType() == data::TankTypes::MBT);
    Show(_classLight, tank->TankType() == data::TankTypes::Light);
    Show(_classTankDestroyer, tank->TankType() == data::TankTypes::TankDestroyer);
    // The bar measures progress toward the next upgrade, so both the cost and the card count are
    // looked up for `next`, not for the current upgrade. With no next upgrade there is nothing to
    // collect for and the bar is hidden.
    const data::TankUpgradeRecord* next = _dbDataService->GetNextTankUpgradeByUpgradeId(upgrade->id);
    if (_progressBar) {
        _progressBar->gameObject().setActive(next != nullptr);
        if (next) {
            _progressBar->setMaxCount(_dbDataService->GetUpgradeCardCostByIdItem(next->idItem));
            _progressBar->setCount(_dbDataService->GetCardsCountByUpgradeId(next->id));
        }
    }
}

}  // namespace ui::hangar
