#include "Commands.h"
#include "Driver.h"
#include "Script.h"

#include "app/Game.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

struct Arguments {
    app::GameOptions game;
    std::string size;
    std::uint32_t seed = 0;
    bool seeded = false;
    bool realtime = false;
    std::string script;
};

void AddOptions(CLI::App& cli, Arguments& args) {
    cli.add_option("--data", args.game.dataFolder, "the player's folder");
    cli.add_option("--server", args.game.server, "host:port of a server to join");
    cli.add_option("--seed", args.seed, "one seed for every random stream")->each([&](const std::string&) {
        args.seeded = true;
    });
    cli.add_option("--size", args.size, "window size, WxH");
    cli.add_flag("--realtime", args.realtime, "run on the real clock instead of virtual time");
    cli.add_option("--set", args.game.settings, "override a settings field: ASSET.FIELD=VALUE");
    cli.add_option("--player", args.game.player, "write a field of the player record as it loads: FIELD=VALUE");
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

/// treadline-driver [--data DIR] [--server ADDRESS] [--seed N] [--size WxH] [--realtime] [--set ASSET.FIELD=VALUE]...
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
        if (!args.size.empty() && std::sscanf(args.size.c_str(), "%dx%d", &args.game.width, &args.game.height) != 2)
            throw std::runtime_error("--size wants WxH, not " + args.size);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        args.game.sound = false;
        app::Game game(args.game);
        driver::GameHost host(game);
        driver::DriverOptions options;
        options.realtime = args.realtime;
        driver::Driver driver(host, options);
        driver::AddGameCommands(driver, game);
        return driver.run(script);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    } catch (const std::exception& error) {
        fmt::print(stderr, "treadline-driver: {}\n", error.what());
        return 1;
    }
}
