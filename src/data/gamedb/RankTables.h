#pragma once

#include "data/gamedb/DBTable.h"
#include "data/gamedb/Economy.h"

#include <string>
#include <vector>

namespace data {

class PlayerRankRecord : public DBRecord {
public:
    std::string code;
    std::string name;
    std::int32_t idMoneyType = 0;
    std::int32_t raiting = 0;
    std::int32_t minRaiting = 0;
    std::int32_t tankSlotCount = 0;
    float formulaK = 0;
    float formulaKDown = 0;
    std::int32_t minCountOnWin = 0;
    std::int32_t maxCountOnWin = 0;
    std::int32_t idChestShop1 = 0;
    std::int32_t idChestShop2 = 0;
    std::int32_t idChestShop3 = 0;
    std::int32_t idChestShop4 = 0;
    std::int32_t tankCardShopSlotCount = 0;
    std::int32_t maxEpicCount = 0;
    std::int32_t victoryPoints = 0;
    MoneyType Money() const { return static_cast<MoneyType>(idMoneyType); }
    static const std::vector<ColumnDef>& Columns();
};

class PlayerRankTable final : public GameTable<PlayerRankRecord> {
public:
    PlayerRankTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "PlayerRank") {}
    /// The last rank whose threshold the rating reaches; the first rank when it reaches none.
    PlayerRankRecord* GetRecordByRaiting(int raiting) const;
    /// The lowest rank that opens shop slot `slot`; −1 when none does.
    int GetRankWhenTankCardSlotOpen(int slot) const;
    void GetRewardOnWin(int playerRank, MoneyType& moneyType, int& moneyCount) const;
    int GetRandomCountOnWin(const PlayerRankRecord& rank) const;
    int GetPlayerRankByChest(int idChest) const;

protected:
    void OnLoadDataFromDiskComplete(bool) override { SortById(); }
};

class PlayerLevelRecord : public DBRecord {
public:
    std::int32_t exp = 0;
    std::int32_t addSkillPoints = 0;
    std::int32_t addCoins = 0;
    std::int32_t addGems = 0;
    /// The last experience of the level (not a column).
    std::int32_t expMax = 0;
    static const std::vector<ColumnDef>& Columns();
};

class PlayerLevelTable final : public GameTable<PlayerLevelRecord> {
public:
    PlayerLevelTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "PlayerLevel") {}
    PlayerLevelRecord* GetRecordByExp(int exp) const;

protected:
    void OnLoadDataFromDiskComplete(bool) override;
};

class GameArenaRecord : public DBRecord {
public:
    std::int32_t idItem = 0;
    std::int32_t idScene = 0;
    static const std::vector<ColumnDef>& Columns();
};

class GameArenaTable final : public GameTable<GameArenaRecord> {
public:
    GameArenaTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "GameArena") {}
    GameArenaRecord* GetRecordByIdScene(int idScene) const;
};

class GameArenaPlayerRankRecord : public DBRecord {
public:
    std::int32_t idPlayerRank = 0;
    std::int32_t idGameArena = 0;
    static const std::vector<ColumnDef>& Columns();
};

class GameArenaPlayerRankTable final : public GameTable<GameArenaPlayerRankRecord> {
public:
    GameArenaPlayerRankTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "GameArenaPlayerRank") {}
    std::vector<int> GetAllGameArenasByPlayerRank(int playerRank) const;
    std::vector<int> GetExclusiveGameArenasForPlayerRank(int playerRank) const;
};

class RaitingRewardRecord : public DBRecord {
public:
    std::int32_t raiting = 0;
    std::int32_t idItem = 0;
    std::int32_t addItemCount = 0;
    std::int32_t addCoins = 0;
    std::int32_t addGems = 0;
    std::int32_t addSkillPoints = 0;
    static const std::vector<ColumnDef>& Columns();
};

class RaitingRewardTable final : public GameTable<RaitingRewardRecord> {
public:
    RaitingRewardTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "RaitingReward") {}
    std::vector<RaitingRewardRecord*> GetRange(int minRaiting, int maxRaiting) const;
};

}  // namespace data
