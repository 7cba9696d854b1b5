#include "data/gamedb/RankTables.h"

#include "data/core/RandomStream.h"

#include <algorithm>

namespace data {

const std::vector<ColumnDef>& PlayerRankRecord::Columns() {
    using R = PlayerRankRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id),
        Column("code", &R::code),
        Column("name", &R::name),
        Column("idMoneyType", &R::idMoneyType),
        Column("raiting", &R::raiting),
        Column("minRaiting", &R::minRaiting),
        Column("tankSlotCount", &R::tankSlotCount),
        Column("formulaK", &R::formulaK),
        Column("formulaKDown", &R::formulaKDown),
        Column("minCountOnWin", &R::minCountOnWin),
        Column("maxCountOnWin", &R::maxCountOnWin),
        Column("idChestShop1", &R::idChestShop1),
        Column("idChestShop2", &R::idChestShop2),
        Column("idChestShop3", &R::idChestShop3),
        Column("idChestShop4", &R::idChestShop4),
        Column("tankCardShopSlotCount", &R::tankCardShopSlotCount),
        Column("maxEpicCount", &R::maxEpicCount),
        Column("victoryPoints", &R::victoryPoints),
    };
    return columns;
}

const std::vector<ColumnDef>& PlayerLevelRecord::Columns() {
    using R = PlayerLevelRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id),
        Column("exp", &R::exp),
        Column("addSkillPoints", &R::addSkillPoints),
        Column("addCoins", &R::addCoins),
        Column("addGems", &R::addGems),
    };
    return columns;
}

const std::vector<ColumnDef>& GameArenaRecord::Columns() {
    using R = GameArenaRecord;
    static const std::vector<ColumnDef> columns = {Column("id", &R::id), Column("idItem", &R::idItem),
                                                   Column("idScene", &R::idScene)};
    return columns;
}

const std::vector<ColumnDef>& GameArenaPlayerRankRecord::Columns() {
    using R = GameArenaPlayerRankRecord;
    static const std::vector<ColumnDef> columns = {Column("id", &R::id), Column("idPlayerRank", &R::idPlayerRank),
                                                   Column("idGameArena", &R::idGameArena)};
    return columns;
}

const std::vector<ColumnDef>& RaitingRewardRecord::Columns() {
    using R = RaitingRewardRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id),
        Column("raiting", &R::raiting),
        Column("idItem", &R::idItem),
        Column("addItemCount", &R::addItemCount),
        Column("addCoins", &R::addCoins),
        Column("addGems", &R::addGems),
        Column("addSkillPoints", &R::addSkillPoints),
    };
    return columns;
}

PlayerRankRecord* PlayerRankTable::GetRecordByRaiting(int raiting) const {
    PlayerRankRecord* found = GetRecordByIndex(0);
    for (PlayerRankRecord& rank : Rows())
        if (rank.raiting <= raiting) found = &rank;
    return found;
}

int PlayerRankTable::GetRankWhenTankCardSlotOpen(int slot) const {
    // Ranks are numbered from 0, so ids 1 to Count cover one id past the last rank; that id is skipped.
    for (int id = 1; id <= Count(); ++id)
        if (const PlayerRankRecord* rank = GetRecordById(id); rank && rank->tankCardShopSlotCount >= slot) return id;
    return -1;
}

int PlayerRankTable::GetRandomCountOnWin(const PlayerRankRecord& rank) const {
    return _context.random->core->Range(rank.minCountOnWin, rank.maxCountOnWin + 1);
}

void PlayerRankTable::GetRewardOnWin(int playerRank, MoneyType& moneyType, int& moneyCount) const {
    const PlayerRankRecord* rank = GetRecordById(playerRank);
    if (!rank) {
        moneyType = MoneyType::None;
        moneyCount = 0;
        return;
    }
    moneyType = rank->Money();
    moneyCount = GetRandomCountOnWin(*rank);
}

int PlayerRankTable::GetPlayerRankByChest(int idChest) const {
    for (const PlayerRankRecord& rank : Rows())
        if (rank.idChestShop1 == idChest || rank.idChestShop2 == idChest || rank.idChestShop3 == idChest ||
            rank.idChestShop4 == idChest)
            return rank.id;
    return 0;
}

void PlayerLevelTable::OnLoadDataFromDiskComplete(bool) {
    SortById();
    for (int i = 0; i < Count(); ++i) {
        PlayerLevelRecord* level = GetRecordByIndex(i);
        const PlayerLevelRecord* next = GetRecordByIndex(i + 1);
        level->expMax = next ? next->exp - 1 : level->exp + 1;
    }
}

PlayerLevelRecord* PlayerLevelTable::GetRecordByExp(int exp) const {
    for (PlayerLevelRecord& level : Rows())
        if (level.exp <= exp && exp <= level.expMax) return &level;
    if (Count() == 0) return nullptr;
    return exp > 0 ? GetRecordByIndex(Count() - 1) : GetRecordByIndex(0);
}

GameArenaRecord* GameArenaTable::GetRecordByIdScene(int idScene) const {
    for (GameArenaRecord& arena : Rows())
        if (arena.idScene == idScene) return &arena;
    return nullptr;
}

std::vector<int> GameArenaPlayerRankTable::GetAllGameArenasByPlayerRank(int playerRank) const {
    std::vector<int> out;
    for (const GameArenaPlayerRankRecord& row : Rows())
        if (row.idPlayerRank <= playerRank && std::find(out.begin(), out.end(), row.idGameArena) == out.end())
            out.push_back(row.idGameArena);
    return out;
}

std::vector<int> GameArenaPlayerRankTable::GetExclusiveGameArenasForPlayerRank(int playerRank) const {
    auto ofRank = [&](int rank) {
        std::vector<int> out;
        for (const GameArenaPlayerRankRecord& row : Rows())
            if (row.idPlayerRank == rank && std::find(out.begin(), out.end(), row.idGameArena) == out.end())
                out.push_back(row.idGameArena);
        return out;
    };
    std::vector<int> arenas = ofRank(playerRank);
    for (int r = 0; r < playerRank; ++r) {
        const auto lower = ofRank(r);
        std::erase_if(arenas, [&](int a) { return std::find(lower.begin(), lower.end(), a) != lower.end(); });
    }
    return arenas;
}

std::vector<RaitingRewardRecord*> RaitingRewardTable::GetRange(int minRaiting, int maxRaiting) const {
    std::vector<RaitingRewardRecord*> out;
    for (RaitingRewardRecord& row : Rows())
        if (row.raiting >= minRaiting && row.raiting <= maxRaiting) out.push_back(&row);
    return out;
}

}  // namespace data
