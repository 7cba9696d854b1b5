/*
 * Turns the command line into `GameOptions`, then builds and runs the game. Bad options are
 * reported on stderr before a game is made, and an exception from the game itself ends the program
 * with code 1.
 */
#include "app/Game.h"
#include "engine/core/LargePages.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

/// treadline [--server ADDRESS] [--data DIR] [--seed N] [--size WxH] [--set ASSET.FIELD=VALUE]...
int main(int argc, char** argv) {
    engine::LargePages::RestartOnThem(argv);
    CLI::App cli{"Treadline: a team tank battle over three capture points."};
    app::GameOptions options;
    std::string size;
    std::uint32_t seed = 0;
    cli.add_option("--server", options.server, "host:port of a server to join; without it the game runs its own");
    cli.add_option("--data", options.dataFolder, "the player's folder");
    auto* seedOption = cli.add_option("--seed", seed, "one seed for every random stream");
    cli.add_option("--size", size, "window size, WxH");
    cli.add_option("--set", options.settings, "override a settings field: ASSET.FIELD=VALUE");
    cli.add_flag("--mute", [&](std::int64_t) { options.sound = false; }, "play no sound");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& done) {
        // `CLI::Success` derives from `ParseError`, so it must be caught first; `--help` arrives
        // this way and is not a failure.
        return cli.exit(done);
    } catch (const CLI::ParseError& error) {
        fmt::print(stderr, "treadline: {} (see --help)\n", error.what());
        return error.get_exit_code();
    }
    // This tests whether the option was given, not its value, so `--seed 0` counts as a seed.
    if (*seedOption) options.seed = seed;
    char rest = 0;
    // The trailing `%c` catches leftovers: "1280x720" converts 2 items, "1280x720p" converts 3 and
    // "1280" only 1, so just the first passes. An empty size skips the check and keeps the default
    // width and height.
    if (!size.empty() && (std::sscanf(size.c_str(), "%dx%d%c", &options.width, &options.height, &rest) != 2 ||
                          options.width <= 0 || options.height <= 0)) {
        fmt::print(stderr, "treadline: --size wants WxH, such as 1280x720, not {}\n", size);
        return 2;
    }
    try {
        app::Game game(options);
        game.run();
    } catch (const std::exception& error) {
        fmt::print(stderr, "treadline: {}\n", error.what());
        return 1;
    }
    return 0;
}
