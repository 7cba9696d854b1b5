// first_frame_s and startup_s: how long a player past the tutorial waits, on the real clock and a fresh data folder,
// for the first frame on screen and for a lobby that takes input, every wait of the start-up included.
#include "Figure.h"
#include "InChild.h"

#include "app/Game.h"
#include "app/GameLoader.h"
#include "engine/core/World.h"
#include "engine/render/FrameLoop.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/startup/LoadingLogo.h"
#include "framework/ui/UILocker.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;
/// A start-up that has not reached the lobby by then has failed.
constexpr double kGiveUpSeconds = 60;

/// The lobby takes input: it is the active scene, the logo and its loader are gone, and no locker covers it.
bool LobbyTakesInput(engine::World& world) {
    if (world.activeScene() != framework::Scenes::MainMenu) return false;
    return !world.findObjectOfType<app::GameLoader>() && !world.findObjectOfType<framework::LoadingLogo>() &&
           !world.findObjectOfType<framework::UILocker>();
}

/// One start-up in this process: {first frame, lobby}, seconds from the moment the game begins to be made; the
/// lobby's figure is negative when it was not reached.
std::array<double, 2> StartOnce(const fs::path& data) {
    const auto begin = std::chrono::steady_clock::now();
    const auto since = [begin] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
    app::GameOptions options;
    options.dataFolder = data;
    options.sound = false;
    options.player = {"completeTutorialStages=4"};
    app::Game game(options);
    std::array<double, 2> result{-1, -1};
    game.loop().run([&] {
        if (result[0] < 0) result[0] = since();
        if (LobbyTakesInput(game.world())) {
            result[1] = since();
            game.loop().stop();
        } else if (since() > kGiveUpSeconds) {
            game.loop().stop();
        }
    });
    return result;
}

/// Runs one start-up in a child process of its own, so that nothing of one run is warm for the next.
std::array<double, 2> StartInChild(const fs::path& data) {
    const auto result = figures::InChild<std::array<double, 2>>("the start-up", [&data] { return StartOnce(data); });
    if (result[0] < 0 || result[1] < 0) throw std::runtime_error("the start-up did not reach the lobby");
    return result;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<figures::Reading> MeasureStartup() {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<double> firstFrame, lobby;
    for (int run = 0; run < kRuns; ++run) {
        const figures::ScratchFolder data("startup-figure");
        const auto [first, ready] = StartInChild(data.path());
        firstFrame.push_back(first);
        lobby.push_back(ready);
    }
    return {{"first_frame_s", Median(firstFrame), "s"}, {"startup_s", Median(lobby), "s"}};
}

}  // namespace

TL_FIGURE("startup", "seconds to the first frame and to a lobby that takes input, fresh data folder, real clock (median of 5)",
          MeasureStartup);
