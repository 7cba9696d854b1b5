/*
 * Brings the shipped game database into memory and reports progress or failure on the way. Init
 * starts a routine that copies the file, opens it, builds one table per frame, closes it and then
 * starts the player database; LoadNow does the copying and building in one call and leaves the
 * player database alone. Both go through LocateAndCopy and BuildTable, which throw on failure: the
 * routine turns that into Fail, while LoadNow lets it reach the caller. Ability assets are
 * separate from this and are read from the asset source at the first request.
 */
#include "data/gamedb/DBManager.h"

#include "data/core/AssetSource.h"
#include "data/core/Sha1.h"
#include "data/core/TextForm.h"
#include "data/userdb/UserDBManager.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace data {
namespace fs = std::filesystem;

DBManager::DBManager(DataContext& context, DataFolders folders) : _context(context), _folders(std::move(folders)) {
    // Registers the manager before any table is built, because each table receives this context
    // and can reach the other tables through it.
    _context.game = this;
}

DBManager::~DBManager() {
    // Clears the pointer only if it still refers to this object, so that destroying an older
    // manager does not unregister a newer one.
    if (_context.game == this) _context.game = nullptr;
}

std::string DBManager::ReadVersion(const fs::path& readOnlyData) {
    std::ifstream in(readOnlyData / "db_ver", std::ios::binary);
    if (!in) throw DBError("DB: not found game db version: cannot read " + (readOnlyData / "db_ver").string());
    std::ostringstream text;
    text << in.rdbuf();
    // The text becomes part of a file name, so a line end after the version must not stay in it:
    // "7" followed by a newline has to give game_7.db.
    const std::string version(text::Trim(text.str()));
    if (version.empty()) throw DBError("DB: game db version is empty");
    return version;
}

fs::path DBManager::LocateAndCopy() {
    const std::string name = DatabaseFileName(ReadVersion(_folders.readOnlyData));
    const fs::path source = _folders.readOnlyData / name;
    const fs::path destination = _folders.cache / name;
    std::error_code error;
    // With the error argument a failed lookup returns false instead of throwing, so a missing file
    // and an unreadable path both end in this DBError.
    if (!fs::is_regular_file(source, error)) throw DBError("DB: not found game db: " + source.string());
    // A failure here is not tested, because the copy below then fails as well and reports its own
    // reason.
    fs::create_directories(_folders.cache, error);
    // The copy is made on every start: the packaged file cannot be opened in place.
    if (!fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error))
        throw DBError("DB: cannot copy game db to " + destination.string() + ": " + error.message());
    return destination;
}

std::string DBManager::GetHash(std::string_view bytes) { return Sha1Hex(bytes); }

// Reads the whole file into memory before hashing; an empty file gives the SHA-1 of empty input,
// not an error.
std::string DBManager::CalculateHash(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DBError("DB: cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw DBError("DB: cannot read " + file.string());
    return Sha1Hex(bytes.str());
}

const std::vector<std::shared_ptr<AbilityAsset>>& DBManager::AbilityAssets() {
    if (_abilityAssets) return *_abilityAssets;
    // The list exists from here on, even if it stays empty, so the asset source must be in the
    // context before the first call; later calls do not look again.
    _abilityAssets.emplace();
    if (!_context.assets) return *_abilityAssets;
    for (const std::string& path : _context.assets->ListFolder("Settings/Game/Abilities")) {
        const auto text = _context.assets->ReadText(path);
        // Parsing is told not to throw: bad JSON gives a discarded value and a missing text gives
        // null. Neither is an object, so both are logged and skipped below, and the other assets
        // still load.
        const auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!json.is_object()) {
            engine::Log::error("Unreadable ability asset {}", path);
            continue;
        }
        auto asset = std::make_shared<AbilityAsset>();
        asset->path = path;
        // A key that is absent takes the default given here, so an asset may leave out any of
        // these four.
        asset->abilityType = json.value("abilityType", 0);
        asset->code = json.value("code", std::string());
        asset->reloadTime = json.value("reloadTime", 0.0f);
        asset->durationTime = json.value("durationTime", 0.0f);
        _abilityAssets->push_back(std::move(asset));
    }
    return *_abilityAssets;
}

// The index fixes the loading order. A new table needs its own case and a higher kTableCount,
// since both loading loops stop at that count.
void DBManager::BuildTable(int index) {
    SQLiteDB2* db = &_database;
    DataContext& c = _context;
    auto build = [&](auto& field) {
        using Table = typename std::decay_t<decltype(field)>::element_type;
        // The field is set before Load runs, so code called during loading can already find this
        // table and those with lower indexes, while later ones are still null on the first load.
        field = std::make_unique<Table>(c, db);
        field->Load();
    };
    switch (index) {
        case 0: build(itemTable); break;
        case 1: build(tankTable); break;
        case 2: build(weaponTable); break;
        case 3: build(abilityTable); break;
        case 4: build(packTable); break;
        case 5: build(playerRankTable); break;
        case 6: build(playerLevelTable); break;
        case 7: build(gameArenaTable); break;
        case 8: build(itemPackTable); break;
        case 9: build(tankUpgradeTable); break;
        case 10: build(tankUpgradeRewardTable); break;
        case 11: build(tankUpgradeAbilityTable); break;
        case 12: build(chestTable); break;
        case 13: build(chestPackTable); break;
        case 14: build(chestPlayerRankTable); break;
        case 15: build(gameArenaPlayerRankTable); break;
        case 16: build(skillTreeTable); break;
        case 17: build(skillTable); break;
        case 18: build(skillTreeConditionTable); break;
        case 19: build(missionGroupTable); break;
        case 20: build(missionTable); break;
        case 21: build(missionTargetTable); break;
        case 22: build(missionRewardTable); break;
        case 23: build(raitingRewardTable); break;
        default: break;
    }
    _loadingTableCount = index + 1;
    // The cast keeps this from being an integer division, which would give 0 until the last table.
    // After index 11 the value is 12 / 24 = 0.5.
    loadingProgress = static_cast<float>(_loadingTableCount) / kTableCount;
}

void DBManager::Fail(const std::string& message) {
    // Stored before the callback runs, so that onLoadFailed can already read LastError().
    _lastError = message;
    engine::Log::error("{}", message);
    if (onLoadFailed) onLoadFailed(message);
}

void DBManager::LoadNow() {
    const fs::path path = LocateAndCopy();
    _database.Open(path.string(), false);
    for (int i = 0; i < kTableCount; ++i) BuildTable(i);
    _database.Close();
    _wasInited = true;
}

void DBManager::Init(engine::Component& initScript) {
    if (_wasInit) return;
    // _wasInit means started and _wasInited means finished. Setting the first one here makes a
    // second call during loading return at once.
    _wasInit = true;
    initScript.startRoutine(InitWithDelay(initScript), "DBManager.InitWithDelay");
}

// The component is held by reference across many frames and used again at the end, so it must
// outlive the routine.
engine::Routine DBManager::InitWithDelay(engine::Component& initScript) {
    fs::path path;
    try {
        path = LocateAndCopy();
        _database.Open(path.string(), false);
    } catch (const std::exception& e) {
        // Every cause is logged and handed to onLoadFailed, so the start-up need not wait for ever.
        _wasInit = false;
        // The started flag is already cleared here, so Init can be called again, even from within
        // the callback.
        Fail(e.what());
        co_return;
    }
    _loadingTableCount = 0;
    loadingProgress = 0;
    for (int i = 0; i < kTableCount; ++i) {
        try {
            BuildTable(i);
        } catch (const std::exception& e) {
            // The file is closed before the failure is reported, so the callback does not run with
            // the database still open.
            _database.Close();
            Fail(std::string("DB: cannot read the game database: ") + e.what());
            co_return;
        }
        co_await engine::nextFrame();
    }
    _database.Close();
    co_await engine::nextFrame();
    // Set only after every table is built and the file is closed, and before the player database
    // starts, so code there already sees the game data as ready.
    _wasInited = true;
    if (_context.user) _context.user->Init(initScript);
}

}  // namespace data
