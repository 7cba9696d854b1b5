#pragma once

#include "data/DataContext.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/MissionTables.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/SkillTables.h"
#include "data/gamedb/TankTables.h"
#include "data/sqlite/SQLiteDB.h"

#include "engine/core/Routine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Component;
}

namespace data {

/// Where the two databases live: the shipped read-only data ("db_ver", "game_{version}.db") and the writable folders.
struct DataFolders {
    std::filesystem::path readOnlyData;
    std::filesystem::path cache;
    std::filesystem::path persistent;
};

/// The owner of the read-only game database: finds the file of the shipped version, copies it to the cache
/// folder, builds the 24 tables one per frame and closes the file. The tables then live for the whole run.
class DBManager {
public:
    static constexpr int kTableCount = 24;

    DBManager(DataContext& context, DataFolders folders);
    ~DBManager();

    /// Starts the loading routine on `initScript` once; the player database follows when it is done.
    void Init(engine::Component& initScript);
    /// Locates, opens and builds every table in one go (tools and tests). Throws DBError on failure.
    void LoadNow();

    bool WasInited() const { return _wasInited; }
    float loadingProgress = 0;
    /// Why loading stopped, for the start-up alert; empty while all is well.
    const std::string& LastError() const { return _lastError; }
    /// Called once when loading stops for good; the start-up sequence shows its error alert from here.
    std::function<void(const std::string&)> onLoadFailed;

    /// One shared instance per ability asset path, in name order.
    const std::vector<std::shared_ptr<AbilityAsset>>& AbilityAssets();

    std::unique_ptr<ItemTable> itemTable;
    std::unique_ptr<TankTable> tankTable;
    std::unique_ptr<WeaponTable> weaponTable;
    std::unique_ptr<AbilityTable> abilityTable;
    std::unique_ptr<PackTable> packTable;
    std::unique_ptr<PlayerRankTable> playerRankTable;
    std::unique_ptr<PlayerLevelTable> playerLevelTable;
    std::unique_ptr<GameArenaTable> gameArenaTable;
    std::unique_ptr<ItemPackTable> itemPackTable;
    std::unique_ptr<TankUpgradeTable> tankUpgradeTable;
    std::unique_ptr<TankUpgradeRewardTable> tankUpgradeRewardTable;
    std::unique_ptr<TankUpgradeAbilityTable> tankUpgradeAbilityTable;
    std::unique_ptr<ChestTable> chestTable;
    std::unique_ptr<ChestPackTable> chestPackTable;
    std::unique_ptr<ChestPlayerRankTable> chestPlayerRankTable;
    std::unique_ptr<GameArenaPlayerRankTable> gameArenaPlayerRankTable;
    std::unique_ptr<SkillTreeTable> skillTreeTable;
    std::unique_ptr<SkillTable> skillTable;
    std::unique_ptr<SkillTreeConditionTable> skillTreeConditionTable;
    std::unique_ptr<MissionGroupTable> missionGroupTable;
    std::unique_ptr<MissionTable> missionTable;
    std::unique_ptr<MissionTargetTable> missionTargetTable;
    std::unique_ptr<MissionRewardTable> missionRewardTable;
    std::unique_ptr<RaitingRewardTable> raitingRewardTable;

    /// The version text of "db_ver", trimmed; throws DBError with the message the log shows.
    static std::string ReadVersion(const std::filesystem::path& readOnlyData);
    static std::string DatabaseFileName(const std::string& version) { return "game_" + version + ".db"; }
    /// The SHA-1 of the bytes as 40 lower-case hexadecimal digits.
    static std::string GetHash(std::string_view bytes);
    /// The same of a whole file; throws DBError when it cannot be read.
    static std::string CalculateHash(const std::filesystem::path& file);

private:
    engine::Routine InitWithDelay(engine::Component& initScript);
    /// Copies the shipped file to the cache folder and returns the copy's path.
    std::filesystem::path LocateAndCopy();
    void BuildTable(int index);
    void Fail(const std::string& message);

    DataContext& _context;
    DataFolders _folders;
    SQLiteDB2 _database;
    int _loadingTableCount = 0;
    bool _wasInit = false;
    bool _wasInited = false;
    std::string _lastError;
    std::optional<std::vector<std::shared_ptr<AbilityAsset>>> _abilityAssets;
};

}  // namespace data
