#pragma once

#include "data/gamedb/DBTable.h"
#include "data/gamedb/Economy.h"

#include <string>
#include <vector>

namespace data {

/// Everything the player can own, buy or be granted.
class ItemRecord : public DBRecord {
public:
    std::int32_t idItemType = 0;
    std::string code;
    std::string name;
    std::string description;
    std::int32_t cost = 0;
    std::int32_t cardCost = 0;
    std::int32_t idMoneyType = 0;
    bool isHidden = false;
    std::int32_t orderNum = 0;
    std::int32_t rarity = 0;

    static constexpr const char* NotFoundIconFilename = "Media/Items/Item_0";
    ItemType Type() const { return static_cast<ItemType>(idItemType); }
    MoneyType Money() const { return static_cast<MoneyType>(idMoneyType); }
    ItemRarity Rarity() const { return static_cast<ItemRarity>(rarity); }
    std::string GetIconFilename() const { return "Media/Items/Item_" + std::to_string(id); }
    static const std::vector<ColumnDef>& Columns();
};

class ItemTable final : public GameTable<ItemRecord> {
public:
    ItemTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "Item") {}
    /// Logs "Not found ItemRecord for " and the code on a miss.
    ItemRecord* GetRecordByCodeType(const std::string& code, ItemType type) const;
    std::vector<ItemRecord*> GetRecordsByType(ItemType type) const;
    int GetCountOfType(ItemType type) const;
};

class PackRecord : public DBRecord {
public:
    std::string code;
    std::int32_t idItem = 0;
    static const std::vector<ColumnDef>& Columns();
};

class ItemPackRecord : public DBRecord {
public:
    std::int32_t idItem = 0;
    std::int32_t idMoneyType = 0;
    std::int32_t idPack = 0;
    std::int32_t maxCount = 0;
    std::int32_t minCount = 0;
    std::int32_t weight = 0;
    MoneyType Money() const { return static_cast<MoneyType>(idMoneyType); }
    static const std::vector<ColumnDef>& Columns();
};

class ItemPackTable final : public GameTable<ItemPackRecord> {
public:
    ItemPackTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "ItemPack") {}
    /// The pack's rows in row order; with the flag, cards of tanks that cannot use cards at their next step are left out.
    std::vector<ItemPackRecord*> GetAllRecordsFromPack(int idPack, bool excludeZeroCardCost) const;
    ItemPackRecord* GetRandomRecordFromPack(int idPack) const;
};

class PackTable final : public GameTable<PackRecord> {
public:
    PackTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "Pack") {}
    PackRecord* GetRecordByIdItem(int idItem) const;
    std::vector<ItemData> GetRandomItemData(int idPack);
    std::vector<ItemData> GetAllItemData(int idPack, bool excludeZeroCardCost);

private:
    /// The chain of packs being expanded right now; it cuts packs that contain themselves.
    std::vector<int> _packControList;
};

}  // namespace data
