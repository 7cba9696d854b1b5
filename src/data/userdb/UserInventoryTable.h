/*
 * Declares the inventory row and the table that owns such rows, where counts change through
 * AddItem and RemoveItem and the remaining methods derive card counts, skill levels and active
 * skills from them. Listeners learn of gains through events.
 */
#pragma once

#include "data/gamedb/Economy.h"
#include "data/gamedb/SkillTables.h"
#include "data/userdb/Event.h"
#include "data/userdb/UserTable.h"
#include "data/userdb/WriteableDBTable2.h"

#include <unordered_map>
#include <vector>

namespace data {

class UserInventoryRecord : public WriteableDBRecord {
public:
    // Stays 0 until the item is assigned, and a row with 0 is not indexed.
    std::int32_t itemId = 0;
    std::int32_t itemCount = 0;
    static const std::vector<ColumnDef>& Columns();
};

/// Everything the player owns apart from currencies, one row per item, and the rules of tank cards, branch
/// skill trees and crew.
class UserInventoryTable final : public WriteableTable<UserInventoryRecord> {
public:
    explicit UserInventoryTable(UserDBManager& manager) : WriteableTable(manager, "UserInventory", true) {}

    // Returns null for an id of 0 or below and for an item without a row. The table keeps
    // ownership of the row.
    UserInventoryRecord* GetObjectByItemId(int itemId) const;
    int GetItemCount(int itemId) const;
    bool HasItem(int itemId) const { return GetItemCount(itemId) > 0; }
    void AddItem(int itemId, int count, IncomeItemReasons reason);
    bool AddItemIfNeed(int itemId, IncomeItemReasons reason);
    void RemoveItem(int itemId, int count);
    int GetCardCountForIdTank(int idTank) const;
    int GetCardCountForIdTankUpgrade(int idTankUpgrade) const;
    void CheckTankCards();

    // Returns -1 when no ordinary tree of this type exists.
    int GetMinSkillCountByTankType(TankTypes type) const;
    void SetBrachSkillValue(TankTypes type, int count, IncomeItemReasons reason);
    void RefreshBranchSkills(IncomeItemReasons reason);
    int GetSkillCount(TankTypes type) const;
    std::vector<SkillTreeParam> GetActiveSkillTrees() const;
    std::vector<SkillParam> GetActiveSkillsByTankType(TankTypes type, const std::vector<SkillTreeParam>& trees,
                                                      const std::vector<int>& idTankUpgrades) const;

    void AddRecord(std::shared_ptr<DBRecord> record) override;
    void DeleteAll() override;

    /// Tanks that became owned during this run, in order.
    std::vector<int> newTankList;
    Event<> onNewTankListUpdate;
    // The static events are shared by all instances, so their subscriptions do not end with a
    // table, unlike those of onNewTankListUpdate.
    static Event<const std::string&> onNewTankAdd;
    static Event<const std::string&, int, const std::string&> onAddTankCard;
    static Event<const std::string&, const std::string&, int> onAddSkill;

protected:
    void OnLoadDataFromDiskComplete(bool reinit) override;
    void OnRecordsRestored() override;

private:
    void ApplyTankCardRule(int itemId, int count, IncomeItemReasons reason);
    void ApplySkillRule(int itemId, IncomeItemReasons reason);
    void MarkNewTank(int idTank, const std::string& tankName);

    // Non-owning index of the rows by item id. It has to change whenever rows are added, restored
    // or cleared.
    std::unordered_map<int, UserInventoryRecord*> _userInventoryDict;
};

}  // namespace data
