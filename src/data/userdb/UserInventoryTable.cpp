/*
 * Keeps what the player owns as saved rows of item id and count, with a dictionary from item id to
 * row for direct lookup. Gains go through AddItem, which updates and saves the row first and then
 * runs the rule of the item's type: crew changes the user record, a skill may move the branch
 * skills, and a tank card may buy the tank. RemoveItem mirrors this for crew and skills. The rules
 * read counts back from the same table, so the row has to be current before they run. Item, tank
 * and skill definitions come from the game database.
 */
#include "data/userdb/UserInventoryTable.h"

#include "data/core/TextForm.h"
#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"

#include <algorithm>
#include <cctype>

namespace data {

Event<const std::string&> UserInventoryTable::onNewTankAdd;
Event<const std::string&, int, const std::string&> UserInventoryTable::onAddTankCard;
Event<const std::string&, const std::string&, int> UserInventoryTable::onAddSkill;

const std::vector<ColumnDef>& UserInventoryRecord::Columns() {
    using R = UserInventoryRecord;
    static const std::vector<ColumnDef> columns = {Column("id", &R::id), Column("itemId", &R::itemId, Protected{"0"}),
                                                   Column("itemCount", &R::itemCount, Protected{"0"})};
    return columns;
}

// The base class stores the row first, because the check below asks the table for that id and
// indexes the row only if the table answers with this same object. When two rows carry the same
// item, the first one keeps the dictionary entry.
void UserInventoryTable::AddRecord(std::shared_ptr<DBRecord> record) {
    auto* row = static_cast<UserInventoryRecord*>(record.get());
    WriteableTable::AddRecord(record);
    // A row made by MakeNewObject still has item 0 here; it is indexed when its item is set.
    if (row->itemId > 0 && !_userInventoryDict.contains(row->itemId) && GetRecordById(row->id) == row)
        _userInventoryDict[row->itemId] = row;
}

// The dictionary holds plain pointers to the rows, so it must be emptied together with them or
// lookups would reach deleted records.
void UserInventoryTable::DeleteAll() {
    WriteableTable::DeleteAll();
    _userInventoryDict.clear();
}

// Restored rows may be different objects, so the whole index is rebuilt instead of patched. The
// first row of an item wins here too, as in AddRecord.
void UserInventoryTable::OnRecordsRestored() {
    _userInventoryDict.clear();
    for (UserInventoryRecord& row : Rows())
        if (row.itemId > 0 && !_userInventoryDict.contains(row.itemId)) _userInventoryDict[row.itemId] = &row;
}

// The flag in the user record is set and saved once, while the branch skills are recomputed after
// each load, so that their levels agree with the counts just read.
void UserInventoryTable::OnLoadDataFromDiskComplete(bool) {
    if (_manager.user) {
        UserRecord& u = _manager.user->Current();
        if (!u.firstInitInventoryDone) {
            u.firstInitInventoryDone = true;
            u.Save();
        }
    }
    RefreshBranchSkills(IncomeItemReasons::RefreshBrachSkills);
}

UserInventoryRecord* UserInventoryTable::GetObjectByItemId(int itemId) const {
    if (itemId <= 0) return nullptr;
    auto it = _userInventoryDict.find(itemId);
    return it == _userInventoryDict.end() ? nullptr : it->second;
}

// A missing row and a row with count 0 give the same answer. RemoveItem leaves emptied rows in
// place, so ownership has to be judged by the count and not by the presence of a row.
int UserInventoryTable::GetItemCount(int itemId) const {
    const UserInventoryRecord* row = GetObjectByItemId(itemId);
    return row ? row->itemCount : 0;
}

// An id that is not in the game's item table is ignored, and no row is made for it.
void UserInventoryTable::AddItem(int itemId, int count, IncomeItemReasons reason) {
    DBManager& game = *_manager.context().game;
    const ItemRecord* item = itemId > 0 ? game.itemTable->GetRecordById(itemId) : nullptr;
    if (!item) return;
    UserInventoryRecord* row = GetObjectByItemId(itemId);
    if (!row) {
        row = &MakeNew();
        row->itemId = itemId;
        // MakeNew registers the row while its item id is still 0, which AddRecord does not index.
        // The entry is therefore made by hand, otherwise the next AddItem for this item would
        // create a second row.
        _userInventoryDict[itemId] = row;
    }
    row->itemCount = SaturatingAdd(row->itemCount, count);
    row->Save();
    switch (item->Type()) {
        case ItemType::TankCrew:
            if (_manager.user) {
                UserRecord& u = _manager.user->Current();
                u.tankCrew += 1;
                u.Save();
            }
            break;
        case ItemType::Skill: ApplySkillRule(itemId, reason); break;
        case ItemType::TankCard: ApplyTankCardRule(itemId, count, reason); break;
        default: break;
    }
}

// Grants a single piece only when the count is 0, which includes an item that was owned earlier
// and used up.
bool UserInventoryTable::AddItemIfNeed(int itemId, IncomeItemReasons reason) {
    if (GetItemCount(itemId) != 0) return false;
    AddItem(itemId, 1, reason);
    return true;
}

void UserInventoryTable::MarkNewTank(int idTank, const std::string& tankName) {
    // The list is extended before the events are raised, so a handler that reads it already finds
    // the new tank.
    newTankList.push_back(idTank);
    onNewTankListUpdate.Raise();
    onNewTankAdd.Raise(tankName);
}

// Runs after AddItem has saved the new cards, so the purchase attempt sees them. The card event is
// raised before the ownership checks and thus also for a tank the player already has. The tank is
// announced as new only when BuyItem succeeds.
void UserInventoryTable::ApplyTankCardRule(int itemId, int count, IncomeItemReasons reason) {
    DBManager& game = *_manager.context().game;
    const TankRecord* tank = game.tankTable->GetRecordByItemId(itemId);
    if (!tank) return;
    onAddTankCard.Raise(tank->tankName, count, IncomeItemReasonName(reason));
    const TankUpgradeRecord* upgrade = game.tankUpgradeTable->GetCurrentTankUpgradeRecord(tank->id);
    if (!upgrade || HasItem(upgrade->idItem)) return;
    if (!_manager.user || !_manager.user->BuyItem(upgrade->idItem, OutcomeMoneyReasons::None)) return;
    MarkNewTank(tank->id, tank->tankName);
}

// Buys tanks whose cards already suffice, without waiting for another card to arrive. Only an
// unowned upgrade of level 0 or below is considered: with a card cost of 10, holding 10 cards
// leads to a purchase attempt and holding 9 does not.
void UserInventoryTable::CheckTankCards() {
    DBManager& game = *_manager.context().game;
    for (const TankRecord& tank : game.tankTable->Rows()) {
        const TankUpgradeRecord* upgrade = game.tankUpgradeTable->GetCurrentTankUpgradeRecord(tank.id);
        if (!upgrade || upgrade->upgradeLevel > 0 || HasItem(upgrade->idItem)) continue;
        const ItemRecord* item = game.itemTable->GetRecordById(upgrade->idItem);
        // Without this test a tank with no card cost would pass the comparison below with 0 cards,
        // since 0 >= 0.
        if (!item || item->cardCost == 0) continue;
        if (GetCardCountForIdTank(tank.id) >= item->cardCost && _manager.user &&
            _manager.user->BuyItem(upgrade->idItem, OutcomeMoneyReasons::None))
            MarkNewTank(tank.id, tank.tankName);
    }
}

void UserInventoryTable::RemoveItem(int itemId, int count) {
    UserInventoryRecord* row = GetObjectByItemId(itemId);
    if (!row) return;
    // Takes no more than is held: removing 5 from 3 takes 3 and leaves 0, and a negative count
    // takes nothing.
    const int taken = std::clamp(count, 0, row->itemCount);
    row->itemCount -= taken;
    row->Save();
    DBManager& game = *_manager.context().game;
    const ItemRecord* item = game.itemTable->GetRecordById(itemId);
    if (!item) return;
    if (item->Type() == ItemType::TankCrew && _manager.user) {
        UserRecord& u = _manager.user->Current();
        u.tankCrew -= 1;
        u.Save();
    } else if (item->Type() == ItemType::Skill) {
        const SkillTreeRecord* tree = game.skillTreeTable->GetRecordByIdItem(itemId);
        // Only ordinary trees of a specific tank type start a refresh. SetBrachSkillValue lowers
        // the derived trees through this same method, and the useMinBrachValue test keeps that
        // from starting another refresh.
        if (tree && !tree->useMinBrachValue && tree->TankType() != TankTypes::All)
            RefreshBranchSkills(IncomeItemReasons::RefreshBrachSkills);
    }
}

// A tank's cards are the count of the tank's own item, so all upgrades of one tank share one
// number of cards.
int UserInventoryTable::GetCardCountForIdTank(int idTank) const {
    const TankRecord* tank = _manager.context().game->tankTable->GetRecordById(idTank);
    return tank ? GetItemCount(tank->idItem) : 0;
}

int UserInventoryTable::GetCardCountForIdTankUpgrade(int idTankUpgrade) const {
    const TankUpgradeRecord* upgrade = _manager.context().game->tankUpgradeTable->GetRecordById(idTankUpgrade);
    return upgrade ? GetCardCountForIdTank(upgrade->idTank) : 0;
}

void UserInventoryTable::ApplySkillRule(int itemId, IncomeItemReasons reason) {
    DBManager& game = *_manager.context().game;
    const SkillTreeRecord* tree = game.skillTreeTable->GetRecordByIdItem(itemId);
    if (!tree) return;
    // The derived trees are brought up to date before the event, so handlers see settled levels.
    // For a derived tree this step is skipped, which ends the recursion through AddItem.
    if (!tree->useMinBrachValue && tree->TankType() != TankTypes::All) RefreshBranchSkills(reason);
    if (onAddSkill.Empty()) return;
    std::string letters;
    // Keeps the leading letters of the code: "AB12" gives "AB", and a code that starts with a
    // digit gives an empty string. The cast is needed because isalpha is undefined for negative
    // char values.
    for (char c : tree->code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        letters += c;
    }
    const ItemRecord* item = game.itemTable->GetRecordById(itemId);
    onAddSkill.Raise(item ? item->name : std::string(), letters, GetItemCount(itemId));
}

// Finds the weakest ordinary tree of the type: levels 3, 1 and 2 give 1, and a tree not owned
// counts as 0. The result is -1 when the type has no ordinary tree.
int UserInventoryTable::GetMinSkillCountByTankType(TankTypes type) const {
    int lowest = -1;
    for (const SkillTreeRecord& tree : _manager.context().game->skillTreeTable->Rows()) {
        if (tree.TankType() != type || tree.useMinBrachValue) continue;
        const int level = GetItemCount(tree.idItem);
        if (lowest < 0 || level < lowest) lowest = level;
        if (lowest == 0) break;
    }
    return lowest;
}

void UserInventoryTable::SetBrachSkillValue(TankTypes type, int count, IncomeItemReasons reason) {
    // Turns the -1 of a type without ordinary trees into 0, so its derived trees are emptied.
    const int target = std::max(count, 0);
    for (const SkillTreeRecord& tree : _manager.context().game->skillTreeTable->Rows()) {
        if (tree.TankType() != type || !tree.useMinBrachValue) continue;
        const int held = GetItemCount(tree.idItem);
        // Only the difference is applied: for target 2, a tree at 0 gains 2 and a tree at 3 loses
        // 1. A tree already at the target causes no save and no event.
        if (held < target)
            AddItem(tree.idItem, target - held, reason);
        else if (held > target)
            RemoveItem(tree.idItem, held - target);
    }
}

void UserInventoryTable::RefreshBranchSkills(IncomeItemReasons reason) {
    // A load can finish without the game tables being present, and then there is nothing to
    // compute from.
    if (!_manager.context().game || !_manager.context().game->skillTreeTable) return;
    for (TankTypes type : {TankTypes::MBT, TankTypes::Light, TankTypes::TankDestroyer})
        SetBrachSkillValue(type, GetMinSkillCountByTankType(type), reason);
}

// Derived trees are included in the sum, unlike in GetMinSkillCountByTankType.
int UserInventoryTable::GetSkillCount(TankTypes type) const {
    int sum = 0;
    for (const SkillTreeRecord& tree : _manager.context().game->skillTreeTable->Rows())
        if (tree.TankType() == type) sum += GetItemCount(tree.idItem);
    return sum;
}

std::vector<SkillTreeParam> UserInventoryTable::GetActiveSkillTrees() const {
    std::vector<SkillTreeParam> out;
    for (const SkillTreeRecord& tree : _manager.context().game->skillTreeTable->Rows())
        if (const int level = GetItemCount(tree.idItem); level > 0) out.push_back({tree.id, level});
    return out;
}

// Levels come from the passed trees and not from this table, so the result depends on the
// arguments and the game data alone.
std::vector<SkillParam> UserInventoryTable::GetActiveSkillsByTankType(TankTypes type, const std::vector<SkillTreeParam>& trees,
                                                                      const std::vector<int>& idTankUpgrades) const {
    DBManager& game = *_manager.context().game;
    std::vector<TankTypes> deck;
    for (int id : idTankUpgrades) {
        const TankUpgradeRecord* upgrade = game.tankUpgradeTable->GetRecordById(id);
        const TankRecord* tank = upgrade ? game.tankTable->GetRecordById(upgrade->idTank) : nullptr;
        // An upgrade that cannot be resolved enters the deck as All, which satisfies no condition
        // below.
        deck.push_back(tank ? tank->TankType() : TankTypes::All);
    }
    std::vector<SkillParam> out;
    for (const SkillTreeParam& entry : trees) {
        const auto conditions = game.skillTreeConditionTable->GetRecordsByIdSkillTree(entry.idSkillTree);
        if (!conditions.empty()) {
            std::vector<TankTypes> marked;
            for (const SkillTreeConditionRecord* condition : conditions) {
                const TankTypes need = condition->TankType();
                const bool present = need != TankTypes::All && std::find(deck.begin(), deck.end(), need) != deck.end();
                if (present && std::find(marked.begin(), marked.end(), need) == marked.end()) marked.push_back(need);
            }
            // Each condition has to contribute its own tank type. For conditions MBT and Light, a
            // deck of two MBT marks one type out of two and the tree is skipped, while MBT plus
            // Light marks both.
            if (marked.size() != conditions.size()) continue;
        }
        const SkillTreeRecord* tree = game.skillTreeTable->GetRecordById(entry.idSkillTree);
        // A tree for All applies to whichever type is asked for, other trees only to their own.
        if (!tree || (tree->TankType() != TankTypes::All && tree->TankType() != type)) continue;
        for (const SkillRecord* skill : game.skillTable->GetRecordsBySkillTree(tree->id))
            out.push_back(SkillParam::From(*skill, entry.level));
    }
    return out;
}

}  // namespace data
