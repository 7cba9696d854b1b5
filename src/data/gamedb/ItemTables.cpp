/*
 * Declares the columns of items, packs and pack rows, and turns a pack id into a list of rewards.
 * PackTable gets the pack's rows from ItemPackTable, looks up their items in ItemTable, and calls
 * itself again when an item is a pack. The random draw takes one weighted row and a rolled count,
 * while the full listing takes every row that passes the filter with a count of 1. The card filter
 * reads the tank tables and the player's inventory, so a pack's rows can change as the player
 * progresses.
 */
#include "data/gamedb/ItemTables.h"

#include "data/core/RandomStream.h"
#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace data {

const std::vector<ColumnDef>& ItemRecord::Columns() {
    // Static because RecordTypeOf keeps the address of this vector, which must outlive the tables.
    // The column idItemRarity fills the field rarity; the other columns share their field's name.
    static const std::vector<ColumnDef> columns = {
        Column("id", &ItemRecord::id),
        Column("idItemType", &ItemRecord::idItemType),
        Column("code", &ItemRecord::code),
        Column("name", &ItemRecord::name),
        Column("description", &ItemRecord::description),
        Column("cost", &ItemRecord::cost),
        Column("cardCost", &ItemRecord::cardCost),
        Column("idMoneyType", &ItemRecord::idMoneyType),
        Column("isHidden", &ItemRecord::isHidden),
        Column("orderNum", &ItemRecord::orderNum),
        Column("idItemRarity", &ItemRecord::rarity),
    };
    return columns;
}

const std::vector<ColumnDef>& PackRecord::Columns() {
    static const std::vector<ColumnDef> columns = {
        Column("id", &PackRecord::id),
        Column("code", &PackRecord::code),
        Column("idItem", &PackRecord::idItem),
    };
    return columns;
}

const std::vector<ColumnDef>& ItemPackRecord::Columns() {
    static const std::vector<ColumnDef> columns = {
        Column("id", &ItemPackRecord::id),
        Column("idItem", &ItemPackRecord::idItem),
        Column("idMoneyType", &ItemPackRecord::idMoneyType),
        Column("idPack", &ItemPackRecord::idPack),
        Column("maxCount", &ItemPackRecord::maxCount),
        Column("minCount", &ItemPackRecord::minCount),
        Column("weight", &ItemPackRecord::weight),
    };
    return columns;
}

// Code and type must both match, so items of different types may share a code. The first match in
// load order wins, and a miss returns null.
ItemRecord* ItemTable::GetRecordByCodeType(const std::string& code, ItemType type) const {
    for (ItemRecord& item : Rows())
        if (item.Type() == type && item.code == code) return &item;
    engine::Log::error("Not found ItemRecord for {}", code);
    return nullptr;
}

std::vector<ItemRecord*> ItemTable::GetRecordsByType(ItemType type) const {
    std::vector<ItemRecord*> out;
    for (ItemRecord& item : Rows())
        if (item.Type() == type) out.push_back(&item);
    return out;
}

// Builds the whole list to count it, so a call scans the table and allocates.
int ItemTable::GetCountOfType(ItemType type) const { return static_cast<int>(GetRecordsByType(type).size()); }

std::vector<ItemPackRecord*> ItemPackTable::GetAllRecordsFromPack(int idPack, bool excludeZeroCardCost) const {
    DBManager& game = *_context.game;
    std::vector<ItemPackRecord*> out;
    for (ItemPackRecord& row : Rows()) {
        if (row.idPack != idPack) continue;
        // The filter judges only tank cards that have a tank; currency rows and other items pass
        // untouched.
        if (excludeZeroCardCost && row.idItem != 0) {
            const ItemRecord* item = game.itemTable->GetRecordById(row.idItem);
            const TankRecord* tank =
                item && item->Type() == ItemType::TankCard ? game.tankTable->GetRecordByItemId(row.idItem) : nullptr;
            if (tank) {
                const TankUpgradeRecord* upgrade = game.tankUpgradeTable->GetCurrentTankUpgradeRecord(tank->id);
                // Without a user or an inventory nothing counts as owned, and the current upgrade
                // is the one judged.
                const bool owned = upgrade && _context.user && _context.user->userInventory &&
                                   _context.user->userInventory->HasItem(upgrade->idItem);
                if (owned) {
                    // An owned upgrade needs no more cards, so the next one decides. With the
                    // current upgrade owned and the next costing 0 cards the row is dropped; at 20
                    // cards it stays.
                    upgrade = game.tankUpgradeTable->GetNextTankUpgradeRecord(tank->id);
                    if (!upgrade) {
                        out.push_back(&row);  // fully upgraded: its cards stay
                        continue;
                    }
                }
                const ItemRecord* upgradeItem = upgrade ? game.itemTable->GetRecordById(upgrade->idItem) : nullptr;
                // A missing upgrade, a missing upgrade item and a card cost of 0 all drop the row.
                if (!upgradeItem || upgradeItem->cardCost <= 0) continue;
            }
        }
        out.push_back(&row);
    }
    return out;
}

ItemPackRecord* ItemPackTable::GetRandomRecordFromPack(int idPack) const {
    const auto rows = GetAllRecordsFromPack(idPack, true);
    if (rows.empty()) return nullptr;
    // Filled in the order of rows, so the picked index is valid for both lists. Weights 1, 3 and 6
    // give running sums 1, 4 and 10: a draw of 3 picks index 1, a draw of 4 picks index 2.
    std::vector<int> weights;
    for (const ItemPackRecord* row : rows) weights.push_back(row->weight);
    const int index = WeightedPick(weights, [&](int total) { return _context.random->core->Range(0, total); });
    return rows[static_cast<std::size_t>(std::max(index, 0))];
}

// Leads from an item of type Pack to the pack it stands for. Expansion must go on with the pack's
// own id, not the item's.
PackRecord* PackTable::GetRecordByIdItem(int idItem) const {
    for (PackRecord& pack : Rows())
        if (pack.idItem == idItem) return &pack;
    return nullptr;
}

std::vector<ItemData> PackTable::GetRandomItemData(int idPack) {
    // Only packs still being expanded are in the list, so a pack may occur twice side by side. If
    // pack 1 holds pack 2 and pack 2 holds pack 1, the inner call for 1 logs and adds nothing.
    if (std::find(_packControList.begin(), _packControList.end(), idPack) != _packControList.end()) {
        engine::Log::error("Find cycle link in idPack = {}", idPack);
        return {};
    }
    _packControList.push_back(idPack);
    std::vector<ItemData> result;
    try {
        DBManager& game = *_context.game;
        // A pack without rows (the filter may leave none) yields nothing rather than a missing row.
        if (const ItemPackRecord* row = game.itemPackTable->GetRandomRecordFromPack(idPack)) {
            // The upper end of Range is exclusive, so the + 1 makes maxCount reachable: 2 and 5
            // give 2 to 5.
            const int count = _context.random->core->Range(row->minCount, row->maxCount + 1);
            const ItemRecord* item = row->idItem != 0 ? game.itemTable->GetRecordById(row->idItem) : nullptr;
            if (item && item->Type() == ItemType::Pack) {
                // For a nested pack the count is the number of openings: 3 means three separate
                // draws, merged into one list.
                if (const PackRecord* nested = GetRecordByIdItem(item->id))
                    for (int i = 0; i < count; ++i) ApplyOneListToOther(GetRandomItemData(nested->id), result);
            } else if (row->idItem != 0) {
                // An id that the item table does not know also ends here and is returned as an
                // ordinary item.
                result.push_back({row->idItem, MoneyType::None, count});
            } else {
                result.push_back({0, row->Money(), count});
            }
        }
    } catch (...) {
        // The id must leave the list on failure too, or the next call for this pack would report a
        // cycle and return nothing.
        _packControList.pop_back();
        throw;
    }
    _packControList.pop_back();
    return result;
}

// Lists what a pack can hold, without drawing: weights and count ranges play no part, and the
// filter flag is passed down to nested packs.
std::vector<ItemData> PackTable::GetAllItemData(int idPack, bool excludeZeroCardCost) {
    if (std::find(_packControList.begin(), _packControList.end(), idPack) != _packControList.end()) {
        engine::Log::error("Find cycle link in idPack = {}", idPack);
        return {};
    }
    _packControList.push_back(idPack);
    std::vector<ItemData> result;
    try {
        DBManager& game = *_context.game;
        for (const ItemPackRecord* row : game.itemPackTable->GetAllRecordsFromPack(idPack, excludeZeroCardCost)) {
            const ItemRecord* item = row->idItem != 0 ? game.itemTable->GetRecordById(row->idItem) : nullptr;
            if (item && item->Type() == ItemType::Pack) {
                if (const PackRecord* nested = GetRecordByIdItem(item->id))
                    ApplyOneListToOther(GetAllItemData(nested->id, excludeZeroCardCost), result);
            } else if (row->idItem != 0) {
                // Direct rows are appended, not merged. A row for item 7 followed by a nested pack
                // listing 7 gives one entry with count 2; in the opposite order there are two
                // entries with count 1.
                result.push_back({row->idItem, MoneyType::None, 1});
            } else {
                result.push_back({0, row->Money(), 1});
            }
        }
    } catch (...) {
        _packControList.pop_back();
        throw;
    }
    _packControList.pop_back();
    return result;
}

}  // namespace data
