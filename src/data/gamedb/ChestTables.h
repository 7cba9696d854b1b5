/*
 * Describes what a reward chest can contain and which player rank it belongs to. The tables are
 * joined by plain ids: a ChestPlayerRankRecord ties a rank to a chest, and a ChestPackRecord ties
 * a chest to a pack with a count range. A question about a rank can therefore be followed from
 * rank to chest to pack. DBManager builds the three tables in the order chest, chest pack, chest
 * rank, and keeps them as neighbours that share one DataContext.
 */
#pragma once

#include "data/gamedb/DBTable.h"
#include "data/gamedb/Economy.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace data {

// Declared only, because the signatures below take these types by reference; a source file that
// reads their fields needs the full definitions.
struct ShopTankGenerationSetting;
struct ShopTankSlotSetting;

/// What kind of reward a chest's pack gives; the previews ask for ranges per kind.
enum class ChestPackTypes : std::int32_t { Unknown = 0, Money = 1, CommonTank = 2, RareTank = 3, EpicTank = 4 };

/// One tank-card offer of a shop slot.
struct ShopSlotContainer {
    std::int32_t idItem = 0;
    std::int32_t count = 0;
    std::int32_t totalPrice = 0;
    MoneyType moneyType = MoneyType::None;
};

class ChestRecord : public DBRecord {
public:
    std::int32_t idItem = 0;
    std::string name;
    float timeToOpen = 0;
    std::string prefabName;
    std::int32_t weight = 0;
    std::int32_t maxCommonDifferentCards = 0;
    std::int32_t maxRareDifferentCards = 0;
    std::int32_t maxEpicDifferentCards = 0;
    /// Indexed by rarity; Uncommon is never limited.
    std::array<std::int32_t, 4> maxDifferentCards{};

    /// The distinct tank-card items the chest can give.
    std::vector<int> GetTankCards(bool excludeZeroCardCost) const;
    static const std::vector<ColumnDef>& Columns();
};

class ChestTable final : public GameTable<ChestRecord> {
public:
    ChestTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "Chest") {}
    // The record stays owned by the table, so the pointer is good only until the row is removed,
    // the rows are cleared or the table is destroyed.
    ChestRecord* GetRecordByIdItem(int idItem) const;
    /// A battle chest of exactly that rank, of the player's chest-circle rarity when there is one.
    ChestRecord* GetRandomChest(int playerRank) const;
    std::vector<ItemData> GetChestItems(int idChest) const;
    MinMaxData GetMinMaxDataFromChest(int idChest, ChestPackTypes type, MoneyType moneyType) const;
    // Both results come back through the reference parameters, so the caller provides the two
    // variables.
    void GetChestCost(int idChest, MoneyType& moneyType, int& cost) const;
    void GetChestCostInSlot(int slot, MoneyType& moneyType, int& cost) const;
    std::vector<ItemData> ApplyMaxDifferentCards(const std::vector<ItemData>& items,
                                                 const std::array<std::int32_t, 4>& limits) const;
    std::vector<ItemData> CompressData(std::vector<ItemData> items, int count) const;

protected:
    // Runs at the end of DBTable::LoadDataFromDisk, when the chest rows are complete. During
    // DBManager's first load the chest pack and chest rank tables do not exist yet at this point,
    // since they are built after this one.
    void OnLoadDataFromDiskComplete(bool) override;
};

class ChestPackRecord : public DBRecord {
public:
    std::int32_t idChest = 0;
    std::int32_t idPack = 0;
    std::int32_t maxCount = 0;
    std::int32_t minCount = 0;
    // Kept as a plain integer because the column setters work with integers; read it through
    // ChestPackType().
    std::int32_t idChestPackType = 0;
    // The cast does not check the number: 2 gives CommonTank, while a value outside 0 to 4 gives
    // an enum value with no name, which a switch must be ready for.
    ChestPackTypes ChestPackType() const { return static_cast<ChestPackTypes>(idChestPackType); }
    // The range is taken by value, so the caller's copy is unchanged and only the returned range
    // carries the result.
    MinMaxData ApplyMinMaxData(MinMaxData range, int pack, MoneyType moneyType, int depth = 0) const;
    static const std::vector<ColumnDef>& Columns();
};

class ChestPackTable final : public GameTable<ChestPackRecord> {
public:
    ChestPackTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "ChestPack") {}
    std::vector<ChestPackRecord*> GetChestPackRecords(int idChest) const;
    std::vector<ItemData> GetItemData(int idChestPack) const;
    std::vector<ItemData> GetAllItemData(int idChestPack, bool excludeZeroCardCost) const;
};

class ChestPlayerRankRecord : public DBRecord {
public:
    std::int32_t idPlayerRank = 0;
    std::int32_t idChest = 0;
    static const std::vector<ColumnDef>& Columns();
};

class ChestPlayerRankTable final : public GameTable<ChestPlayerRankRecord> {
public:
    ChestPlayerRankTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "ChestPlayerRank") {}
    std::vector<int> GetChestsByPlayerRank(int playerRank) const;
    std::vector<int> GetChestsEqualOrLowerPlayerRank(int playerRank) const;
    int GetPlayerRankByChest(int idChest) const;
    std::vector<int> GetAllTankCardsOnPlayerRank(int playerRank, bool excludeZeroCardCost);
    const std::vector<int>& GetNewTankCardsOnPlayerRank(int playerRank, bool excludeZeroCardCost);
    std::vector<int> GetTankCardsInRankRange(int minPlayerRank, int maxPlayerRank);
    int GetPlayerRankForTank(int idTank, bool excludeZeroCardCost);
    bool CheckCorrectTankInShopSlot(int idItem) const;
    ItemRarity GetRandomRarityInSlot(const ShopTankSlotSetting& slot) const;
    // The result can be empty, so test it before reading the offer.
    std::optional<ShopSlotContainer> GetRandomShopSlotItem(const std::vector<ShopTankGenerationSetting>& generation,
                                                           const ShopTankSlotSetting& slot, int playerRank,
                                                           const std::vector<int>& dublicateItems);

private:
    // Keyed by rank alone for the whole run: the first request for a rank decides its list.
    std::map<int, std::vector<int>> allTankOnPlayerRank;
    // A std::map does not move its elements when others are added, so a reference to one rank's
    // list survives the insertion of further ranks.
    std::map<int, std::vector<int>> newTankOnPlayerRank;
};

}  // namespace data
