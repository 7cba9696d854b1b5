#pragma once

#include "data/core/AssetSource.h"
#include "data/core/DateTime.h"
#include "data/core/RandomStream.h"
#include "data/gamedb/DBManager.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace data::testing {

namespace fs = std::filesystem;

/// A scene object to run routines on.
struct RoutineHost final : engine::Component {};

/// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder {
    fs::path path;
    TempFolder() {
        static std::atomic<int> counter{0};
        path = fs::temp_directory_path() / ("treadline-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

/// Keeps the lines the log writes while it lives.
struct LogLines {
    std::vector<std::string> lines;
    int handle;
    LogLines()
        : handle(engine::Log::addListener([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); })) {}
    ~LogLines() { engine::Log::removeListener(handle); }
    bool Has(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

inline fs::path ShippedData() { return fs::path(TREADLINE_BINARY_DIR) / "data"; }
inline fs::path ShippedAssets() { return fs::path(TREADLINE_SOURCE_DIR) / "assets"; }

/// Both databases over the shipped game data, with a clock and random streams of the test's own.
struct ShippedGame {
    TempFolder folder;
    ManualClock clock{DateTime::FromCivil(2026, 3, 10, 12, 0, 0)};
    RandomStreams random;
    FolderAssetSource assets{ShippedAssets()};
    GameSettings settings = GameSettings::Load(assets);
    DataContext context;
    std::unique_ptr<DBManager> game;
    std::unique_ptr<UserDBManager> user;
    std::string deviceId = "device-A";

    ShippedGame() {
        context.settings = &settings;
        context.clock = &clock;
        context.random = &random;
        context.assets = &assets;
        game =
            std::make_unique<DBManager>(context, DataFolders{ShippedData(), folder.path / "cache", folder.path / "persistent"});
        game->LoadNow();
        OpenPlayer();
    }
    ~ShippedGame() {
        user.reset();
        game.reset();
        UserTable::ClearStaticEvents();
    }
    /// Closes the player database (if open) and opens it again, as a new run does.
    void OpenPlayer() {
        user.reset();
        user = std::make_unique<UserDBManager>(context, folder.path / "persistent", [this] { return deviceId; });
        user->LoadNow();
    }
    fs::path PlayerFile() const { return folder.path / "persistent" / "user.db"; }
    UserRecord& Me() { return user->user->Current(); }
};

}  // namespace data::testing
