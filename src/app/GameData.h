#pragma once

#include "data/DataContext.h"
#include "data/core/AssetSource.h"
#include "data/core/DateTime.h"
#include "data/core/RandomStream.h"
#include "data/gamedb/DBManager.h"
#include "data/services/GameOptionsService.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/HttpClient.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace platform {
class HttpClient;
class Preferences;
}  // namespace platform

namespace app {

/// What the game's data is made from, once per run.
struct GameDataSetup {
    /// The read-only data folder with "db_ver" and the game database.
    std::filesystem::path readOnlyData;
    std::filesystem::path assetFolder;
    /// The game's asset cache, whose settings objects the data shares; without one the data reads its own.
    engine::Assets* assets = nullptr;
    /// The player's folder (the player database, the device id) and the cache folder.
    std::filesystem::path dataFolder;
    std::filesystem::path cacheFolder;
    /// The profile backup goes through this client to the back-end; without one there is no backup.
    platform::HttpClient* http = nullptr;
    std::string backend;
    platform::Preferences* preferences = nullptr;
    std::optional<std::uint32_t> seed;
    /// FIELD=VALUE writes into the player record as it loads.
    std::vector<std::string> playerWrites;
    std::string appVersion;
    /// The back-end's current session ticket, which the backup sends along; none without a back-end.
    std::function<std::string()> sessionTicket;
};

/// The game database, the player database and what both draw on (the tuning asset, the clock, the random streams,
/// the assets), made once per run on the application object. The start-up sequence calls game().Init and waits
/// for both databases.
class GameData final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(GameData)

    GameData();
    ~GameData() override;

    /// Reads the settings and makes both managers; nothing is loaded yet.
    void open(GameDataSetup setup);
    bool isOpen() const { return _game != nullptr; }

    data::DataContext& context() { return _context; }
    data::DBManager& game() { return *_game; }
    data::UserDBManager& user() { return *_user; }
    /// The asset "Settings/GameSettings" of the game's cache.
    data::GameSettings& settings() { return *_settings; }
    const data::RandomNamesSettings& randomNames() const { return *_randomNames; }
    data::IPreferences* preferences() { return _preferences.get(); }

    /// The read-only data next to an installed game, or the build's.
    static std::filesystem::path FindReadOnlyData();

    /// Writes "FIELD=VALUE" into the current player record and saves it; throws std::invalid_argument for an
    /// unknown field or a value that does not fit it.
    static void WritePlayerField(data::UserDBManager& user, const std::string& assignment);
    /// The text form of a field of the current player record ("null" for an empty one); throws
    /// std::invalid_argument for an unknown field or before the player database is loaded.
    static std::string PlayerField(data::UserDBManager& user, const std::string& field);

private:
    struct Adapters;
    GameDataSetup _setup;
    std::unique_ptr<Adapters> _adapters;
    /// The application's random streams, seeded as they are first used.
    data::RandomStreams _random;
    std::unique_ptr<data::FolderAssetSource> _assets;
    std::shared_ptr<data::GameSettings> _settings;
    std::shared_ptr<data::RandomNamesSettings> _randomNames;
    data::DataContext _context;
    std::unique_ptr<data::IPreferences> _preferences;
    std::unique_ptr<data::DBManager> _game;
    std::unique_ptr<data::UserDBManager> _user;
};

}  // namespace app
