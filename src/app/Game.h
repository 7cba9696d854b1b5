#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Assets;
class Display;
class FrameLoop;
class World;
}  // namespace engine

namespace framework {
class App;
}

namespace platform {
class HttpClient;
}

namespace app {

/// What the game is started with, from its command line or the driver's.
struct GameOptions {
    /// The player's folder; empty for the default one.
    std::filesystem::path dataFolder;
    /// host:port of a server to join; empty to run one inside the game.
    std::string server;
    std::optional<std::uint32_t> seed;
    int width = 1280;
    int height = 720;
    /// Open a window (an offscreen one with SDL_VIDEODRIVER=offscreen); without one nothing is drawn.
    bool window = true;
    /// Play through the sound device, when there is one.
    bool sound = true;
    /// ASSET.FIELD=VALUE overrides of settings assets.
    std::vector<std::string> settings;
    /// FIELD=VALUE writes into the player record as it loads.
    std::vector<std::string> player;
    /// The game's asset folder; empty to find the one installed or built with the game.
    std::filesystem::path assets;
    /// Seconds of the clock that the relay inside the game runs on, for a game played on game time (the driver's
    /// virtual time); empty for the real clock. Called from the relay's thread.
    std::function<double()> localRelayClock;
};

/// The whole game in one object: the world and its engine systems, the asset cache, the window, the application
/// object with its subsystems, and the boot scene loading. The game's main and the driver both make one.
class Game final {
public:
    explicit Game(GameOptions options);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game();

    engine::World& world();
    engine::Assets& assets();
    /// Null without a window.
    engine::Display* display();
    engine::FrameLoop& loop();
    /// The game's own HTTP client (the profile backup's); tests put faults on it.
    platform::HttpClient& http();
    const GameOptions& options() const { return _options; }

    /// Runs real frames until the window closes; the destroy steps run before it returns.
    void run();

    /// The game asked to end (an update alert's answer); run() then returns.
    bool quitRequested() const;

    /// The asset folder next to an installed game, or the source tree's for a build.
    static std::filesystem::path FindAssets();

private:
    void makePlatformClients();
    void providePlatformClients(framework::App& app);
    /// Points the multiplayer service at the relay with the relay's version and the back-end's session.
    void joinRelay(engine::Assets& assets);

    struct Parts;
    GameOptions _options;
    std::unique_ptr<Parts> _parts;
};

}  // namespace app
