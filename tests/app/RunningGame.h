/*
 * Lets a test drive a complete game frame by frame. A test makes a RunningGame, provides services
 * of its own if it needs them, calls running() to wait for the subsystems, and then
 * loadDatabases() if it uses the tables or the player's record. Both wait through frameUntil.
 */
#pragma once

#include "app/Game.h"
#include "app/GameData.h"
#include "engine/core/World.h"
#include "framework/core/App.h"
#include "framework/core/Subsystem.h"
#include "platform/device/Preferences.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app::testing {
namespace fs = std::filesystem;

// The process id keeps apart test programs that run at the same time, and the counter keeps apart
// the folders of one process.
struct TempFolder {
    fs::path path;
    TempFolder() {
        static std::atomic<int> counter{0};
        path = fs::temp_directory_path() / ("treadline-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code error;
        // With an error code, remove_all reports a failed removal without throwing out of the
        // destructor.
        fs::remove_all(path, error);
    }
};

/// The whole game with no window and no sound, on a server address that nothing answers, in a folder of its own.
struct RunningGame {
    // Declared before the game, so it exists when the game is made and goes only after it.
    TempFolder folder;
    std::unique_ptr<Game> game;

    explicit RunningGame(std::vector<std::string> playerWrites = {}, const std::string& storedOptions = {}) {
        if (!storedOptions.empty())
            platform::Preferences(folder.path / "preferences.json").setString("LocalGameSettings", storedOptions);
        GameOptions options;
        options.dataFolder = folder.path;
        options.server = "127.0.0.1:9";
        options.window = false;
        options.sound = false;
        options.seed = 7;
        options.player = std::move(playerWrites);
        game = std::make_unique<Game>(options);
    }
    ~RunningGame() { game.reset(); }

    framework::App& app() { return *framework::App::Instance(); }
    GameData& data() { return *app().gameObject().getComponent<GameData>(); }
    // Tests the condition before each frame and once after the last. The default of 300 frames is
    // 10 seconds of game time; a condition that is never true simply runs the given number of
    // frames.
    bool frameUntil(const std::function<bool()>& condition, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            game->world().frame(1.0 / 30);
        }
        return condition();
    }
    bool running() {
        return frameUntil([this] {
            // The count must match the game's subsystems: statuses alone could pass while the list
            // is still incomplete.
            return SubsystemsHaveStatus(app().subsystems(), framework::SubsystemStatus::Running) &&
                   app().subsystems().size() == 7;
        });
    }
    template <class T>
    T* injected() {
        // Looks up the exact type T, so ask for the interface that was bound, not the class behind
        // it.
        const auto* binding = app().injectionMap().find(typeid(T));
        return binding ? static_cast<T*>(binding->object) : nullptr;
    }
    /// Starts the databases as the start-up sequence does, and waits for both.
    bool loadDatabases() {
        data().game().Init(data());
        return frameUntil([this] { return data().user().WasInited(); });
    }
};

}  // namespace app::testing
