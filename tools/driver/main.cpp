#include "Commands.h"
#include "Driver.h"
#include "Script.h"
#include "ServerChild.h"

#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

namespace {

/// 2027-01-04 09:00:00 UTC, a Monday morning: where the calendar of virtual time starts.
constexpr std::int64_t kVirtualStartMicros = 1799053200LL * 1000000;
engine::World* gVirtualWorld = nullptr;
/// The virtual time of the runs that a restart ended, so that the calendar goes on across them.
std::int64_t gEndedRunsMicros = 0;

std::int64_t WorldMicros() { return gVirtualWorld ? static_cast<std::int64_t>(gVirtualWorld->time().unscaledTime() * 1e6) : 0; }
std::int64_t VirtualMicros() { return gEndedRunsMicros + WorldMicros(); }
/// Virtual time as the relay inside the game reads it on its own thread; each frame publishes it.
std::atomic<std::int64_t> gPublishedMicros{0};

/// Steps the game and publishes the virtual time that the frame reached.
class PublishingHost final : public driver::DriverHost {
public:
    explicit PublishingHost(driver::DriverHost& inner) : _inner(inner) {}
    engine::World& world() override { return _inner.world(); }
    void frame(double seconds, bool draw) override {
        _inner.frame(seconds, draw);
        gPublishedMicros.store(VirtualMicros());
    }

private:
    driver::DriverHost& _inner;
};

struct Arguments {
    app::GameOptions game;
    std::string size;
    std::uint32_t seed = 0;
    bool seeded = false;
    bool realtime = false;
    bool serverProcess = false;
    std::string script;
};

void AddOptions(CLI::App& cli, Arguments& args) {
    cli.add_option("--data", args.game.dataFolder, "the player's folder");
    cli.add_option("--server", args.game.server, "host:port of a server to join");
    cli.add_flag("--server-process", args.serverProcess,
                 "start a treadline-server of the driver's own to join, which `server stop|start` stops and starts again");
    cli.add_option("--seed", args.seed, "one seed for every random stream")->each([&](const std::string&) {
        args.seeded = true;
    });
    cli.add_option("--size", args.size, "window size, WxH");
    cli.add_flag("--realtime", args.realtime, "run on the real clock instead of virtual time");
    // One value to each use of these, so that the script's path after them is not taken for another.
    cli.add_option("--set", args.game.settings, "override a settings field: ASSET.FIELD=VALUE")->allow_extra_args(false);
    cli.add_option("--player", args.game.player, "write a field of the player record as it loads: FIELD=VALUE")
        ->allow_extra_args(false);
    cli.add_option("script", args.script, "the script to play; standard input without one");
}

std::string ReadScript(const std::string& path) {
    std::stringstream text;
    if (path.empty() || path == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream file(path);
        if (!file) throw std::runtime_error("cannot read " + path);
        text << file.rdbuf();
    }
    return text.str();
}

}  // namespace

/// treadline-driver [--data DIR] [--server ADDRESS | --server-process] [--seed N] [--size WxH] [--realtime] [--set
/// ASSET.FIELD=VALUE]...
///                  [--player FIELD=VALUE]... [SCRIPT]
int main(int argc, char** argv) {
    CLI::App cli{"Plays a script against Treadline with no window: one command a line."};
    Arguments args;
    AddOptions(cli, args);
    CLI11_PARSE(cli, argc, argv);
    try {
        const driver::Script script = driver::ParseScript(ReadScript(args.script));
        if (!script.options.empty()) {
            // The script's own first line adds to the command line.
            std::vector<std::string> words = script.options;
            std::reverse(words.begin(), words.end());
            cli.parse(words);
        }
        if (args.seeded) args.game.seed = args.seed;
        if (!args.size.empty()) {
            char rest = 0;
            if (std::sscanf(args.size.c_str(), "%dx%d%c", &args.game.width, &args.game.height, &rest) != 2 ||
                args.game.width <= 0 || args.game.height <= 0)
                throw std::runtime_error("--size wants WxH with both above 0, not " + args.size);
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        args.game.sound = false;
        // Errors while the game is made, and while it is torn down, fail the run as much as those in between.
        std::vector<std::string> errors;
        const int listener = engine::Log::addListener([&errors](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) errors.emplace_back(message);
        });
        if (!args.realtime) {
            // Virtual time has a calendar of its own: a fixed start, moved on by the game's unscaled time and `clock`.
            engine::WallClock::setSource([start = kVirtualStartMicros] { return start + VirtualMicros(); });
            engine::WallClock::setLocalOffset([] { return std::int64_t{0}; });
            // The relay inside the game counts what a player sends a second on the same clock: frames run faster than
            // real time would otherwise send more a second than any player does.
            args.game.localRelayClock = [] { return static_cast<double>(gPublishedMicros.load()) * 1e-6; };
        }
        int result = 0;
        std::unique_ptr<driver::ServerChild> server;
        if (args.serverProcess) {
            if (args.game.dataFolder.empty() || !args.game.server.empty())
                throw std::runtime_error("--server-process wants --data and no --server");
            server = std::make_unique<driver::ServerChild>(args.game.dataFolder / "server-process");
            args.game.server = server->address();
        }
        {
            // Held in place, so that a restart puts the new game where the commands and the host look for it.
            std::optional<app::Game> game;
            game.emplace(args.game);
            gVirtualWorld = &game->world();
            driver::GameHost gameHost(*game);
            PublishingHost host(gameHost);
            driver::DriverOptions options;
            options.realtime = args.realtime;
            // A player's tank and the bots that it hosts send some 150 streams a second of play, and the relay of a
            // server lets a player send 400 a second.
            if (!args.game.server.empty()) options.maxVirtualSpeed = 2.5;
            driver::Driver driver(host, options);
            driver.addEarlyErrors(errors);
            errors.clear();
            driver::AddGameCommands(driver, *game);
            driver.addCommand("restart", "restart", [&game, &args](driver::Driver&, const driver::Command& c) {
                driver::Driver::require(c, 0, 0);
                // The player quits and plays again on the same folder: what the first run saved is all there is.
                gEndedRunsMicros += WorldMicros();
                gVirtualWorld = nullptr;
                game.reset();
                engine::Input::reset();
                app::GameOptions again = args.game;
                again.player.clear();
                game.emplace(again);
                gVirtualWorld = &game->world();
            });
            driver::AddCareerCommand(driver, *game);
            if (server) driver::AddServerCommand(driver, *server);
            result = driver.run(script);
            // The run's own errors were the driver's to judge (an announced one passes); from here on only the way out.
            errors.clear();
            gVirtualWorld = nullptr;
        }
        engine::Log::removeListener(listener);
        for (const std::string& error : errors)
            fmt::print(stderr, "treadline-driver: the game logged an error on its way out: {}\n", error);
        return result != 0 || !errors.empty() ? 1 : 0;
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    } catch (const std::exception& error) {
        fmt::print(stderr, "treadline-driver: {}\n", error.what());
        return 1;
    }
}
