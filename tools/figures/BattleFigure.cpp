// The battle's figures, on a bot match of eight tanks (an online team room filled with bots) at 1280 x 720 on every arena, in a
// child process each:
//   arena_load_s    seconds of work from the arena's request to its first playable frame, virtual waits taken out
//   logic_p99_ms    the 99th percentile of a frame's work without drawing, once the battle has begun
//   fps_low/high    frames a second drawn and presented, uncapped, at the lowest and highest quality
//   worst_frame_ms  the longest drawn frame at the lowest quality after the battle has begun
//   peak_rss_mib    the most memory the process held
//   frame_cpu_*_ms  processor time of a drawn frame, all threads together, by arena
//   triangles_*, draws_*  the most triangles and draws of a drawn frame's battle view, by arena, from the renderer
// Each figure is the worst of the arenas; a line per arena follows.
#include "Figure.h"
#include "InChild.h"
#include "OurTank.h"

#include "app/Game.h"
#include "app/GameLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/InFlight.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/App.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/startup/LoadingLogo.h"
#include "framework/ui/UILocker.h"
#include "match/BaseGameMode.h"
#include "match/GameController.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 30.0;
/// Seconds of battle before the drawn frames are timed, so that the tanks have met.
constexpr double kWarmUp = 20;
constexpr int kLogicFrames = 600;
constexpr int kDrawnFrames = 150;

struct Result {
    double load = -1, logicP99 = -1, fpsLow = -1, fpsHigh = -1, worst = -1, rss = -1, cpuLow = -1, cpuHigh = -1;
    int tanks = 0, trianglesLow = 0, trianglesHigh = 0, drawsLow = 0, drawsHigh = 0;
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class Battle {
public:
    explicit Battle(const fs::path& data) : _game(Options(data)) {}

    Result run(int arena) {
        Result result;
        if (!waitFor([&] { return lobbyTakesInput(); }, 120)) throw std::runtime_error("no lobby");
        auto* multiplayer = framework::App::get<match::TandemMultiplayerService>();
        auto* scenes = world().system<engine::SceneManager>();
        if (!multiplayer || !scenes) throw std::runtime_error("no multiplayer service");
        multiplayer->SwitchToOffline();
        // An online team room's eight places, filled with bots as when nobody else comes: the battle of the figures.
        multiplayer->publishPlayerProperties();
        multiplayer->CreateRoom(arena, match::GameMode::TeamPointCapture, match::MaxPlayerCounts[1]);
        frame(false);

        // Frames that draw nothing cost next to nothing, so the load's own work is what the clock counts.
        const auto loadStart = Clock::now();
        auto load = scenes->loadScene(arena);
        if (!waitFor([&] { return load->isDone() && chooseTank(); }, 60)) throw std::runtime_error("no tank choice");
        result.load = Since(loadStart);

        if (!waitFor([&] { return playing(); }, 60)) throw std::runtime_error("the match did not begin");
        for (double t = 0; t < kWarmUp; t += kFrame) timedFrame(false);
        auto* game = framework::App::get<match::IGameService>();
        result.tanks = game && game->gameMode() ? static_cast<int>(game->gameMode()->DamageHandlers().size()) : 0;

        std::vector<double> logic;
        for (int i = 0; i < kLogicFrames; ++i) logic.push_back(timedFrame(false));
        std::sort(logic.begin(), logic.end());
        result.logicP99 = logic[logic.size() * 99 / 100] * 1000;

        auto* render = world().system<engine::RenderSystem>();
        // The processor time of a drawn frame, all threads together, is the work itself: on a busy machine the
        // frame rate also counts the waits for a core.
        const auto processorSeconds = [] {
            timespec now{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        };
        const auto drawn = [&](engine::RenderQuality quality, double* worst, double* processorMs, int* triangles, int* draws) {
            render->setQuality(quality);
            timedFrame(true);  // the first frame at a quality builds its shaders
            double total = 0;
            const double processorStart = processorSeconds();
            for (int i = 0; i < kDrawnFrames; ++i) {
                const double seconds = timedFrame(true);
                total += seconds;
                if (worst) *worst = std::max(*worst, seconds * 1000);
                *triangles = std::max(*triangles, render->lastFrame().triangles);
                *draws = std::max(*draws, render->lastFrame().drawCalls);
            }
            *processorMs = (processorSeconds() - processorStart) * 1000 / kDrawnFrames;
            shoot(arena, quality);
            return kDrawnFrames / total;
        };
        result.worst = 0;
        result.fpsLow = drawn(engine::RenderQuality::Low, &result.worst, &result.cpuLow, &result.trianglesLow, &result.drawsLow);
        result.fpsHigh = drawn(engine::RenderQuality::High, nullptr, &result.cpuHigh, &result.trianglesHigh, &result.drawsHigh);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        result.rss = static_cast<double>(usage.ru_maxrss) / 1024.0;
        return result;
    }

private:
    static app::GameOptions Options(const fs::path& data) {
        app::GameOptions options;
        options.dataFolder = data;
        options.sound = false;
        options.seed = 3;
        options.player = {"completeTutorialStages=4"};
        return options;
    }

    engine::World& world() { return _game.world(); }

    /// TREADLINE_BENCH_SHOTS=DIR keeps the last timed frame of each quality as DIR/arenaN-low.png and -high.png,
    /// to look at what the figures were measured on.
    void shoot(int arena, engine::RenderQuality quality) {
        const char* folder = std::getenv("TREADLINE_BENCH_SHOTS");
        if (!folder || !_game.display()) return;
        world().draw();
        const char* name = quality == engine::RenderQuality::Low    ? "low"
                           : quality == engine::RenderQuality::High ? "high"
                                                                    : "medium";
        _game.display()->capture().savePng(fs::path(folder) / fmt::format("arena{}-{}.png", arena, name));
    }

    void frame(bool draw) {
        engine::InFlight::settle(5);
        engine::Display* display = _game.display();
        if (display) display->pollEvents(&world());
        world().frame(kFrame, draw && display);
        if (draw && display) {
            display->present();
            // A frame counts as drawn when its pixels are: without a window the swap waits for nothing.
            glFinish();
        }
        engine::Input::endFrame(kFrame);
    }

    /// One frame's seconds; a tank choice that it brought is answered after the clock stops.
    double timedFrame(bool draw) {
        const auto start = Clock::now();
        frame(draw);
        const double seconds = Since(start);
        chooseTank();
        figures::KeepOurTank();
        return seconds;
    }

    bool waitFor(const std::function<bool()>& condition, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (condition()) return true;
            frame(false);
        }
        return condition();
    }

    bool lobbyTakesInput() {
        return world().activeScene() == framework::Scenes::MainMenu && !world().findObjectOfType<app::GameLoader>() &&
               !world().findObjectOfType<framework::LoadingLogo>() && !world().findObjectOfType<framework::UILocker>();
    }

    bool chooseTank() { return figures::PressTankChoice(world()); }

    bool playing() {
        auto* service = framework::App::get<match::IGameService>();
        return service && service->gameController() && service->gameController()->phase() == match::GamePhase::Playing;
    }

    app::Game _game;
};

/// One arena's battle in a child process of its own, so that nothing of one arena is warm for the next and the
/// process's peak memory is the battle's own.
Result RunInChild(int arena) {
    return figures::InChild<Result>(fmt::format("the battle on arena {}", arena), [arena] {
        const figures::ScratchFolder data("battle-figure");
        Battle battle(data.path());
        return battle.run(arena);
    });
}

std::vector<figures::Reading> MeasureBattle() {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The software renderer on eight cores, as the figures are stated for.
    setenv("LP_NUM_THREADS", "8", 0);
    std::vector<int> arenas{3, 4, 5, 6, 7};
    // TREADLINE_BENCH_ARENA=N measures one arena alone, for profiling.
    if (const char* one = std::getenv("TREADLINE_BENCH_ARENA")) arenas = {std::atoi(one)};
    Result worst{.load = 0, .logicP99 = 0, .fpsLow = 1e9, .fpsHigh = 1e9, .worst = 0, .rss = 0};
    std::vector<figures::Reading> perArena;
    for (int arena : arenas) {
        const Result r = RunInChild(arena);
        worst.load = std::max(worst.load, r.load);
        worst.logicP99 = std::max(worst.logicP99, r.logicP99);
        worst.fpsLow = std::min(worst.fpsLow, r.fpsLow);
        worst.fpsHigh = std::min(worst.fpsHigh, r.fpsHigh);
        worst.worst = std::max(worst.worst, r.worst);
        worst.rss = std::max(worst.rss, r.rss);
        const std::string at = fmt::format("_arena{}", arena);
        perArena.push_back({"tanks" + at, static_cast<double>(r.tanks), "tanks"});
        perArena.push_back({"arena_load_s" + at, r.load, "s"});
        perArena.push_back({"logic_p99_ms" + at, r.logicP99, "ms"});
        perArena.push_back({"fps_low" + at, r.fpsLow, "fps"});
        perArena.push_back({"fps_high" + at, r.fpsHigh, "fps"});
        perArena.push_back({"frame_cpu_low_ms" + at, r.cpuLow, "ms"});
        perArena.push_back({"frame_cpu_high_ms" + at, r.cpuHigh, "ms"});
        perArena.push_back({"worst_frame_ms" + at, r.worst, "ms"});
        perArena.push_back({"triangles_low" + at, static_cast<double>(r.trianglesLow), "triangles"});
        perArena.push_back({"triangles_high" + at, static_cast<double>(r.trianglesHigh), "triangles"});
        perArena.push_back({"draws_low" + at, static_cast<double>(r.drawsLow), "draws"});
        perArena.push_back({"draws_high" + at, static_cast<double>(r.drawsHigh), "draws"});
        perArena.push_back({"peak_rss_mib" + at, r.rss, "MiB"});
    }
    std::vector<figures::Reading> readings{{"arena_load_s", worst.load, "s"},     {"logic_p99_ms", worst.logicP99, "ms"},
                                           {"fps_low", worst.fpsLow, "fps"},      {"fps_high", worst.fpsHigh, "fps"},
                                           {"worst_frame_ms", worst.worst, "ms"}, {"peak_rss_mib", worst.rss, "MiB"}};
    readings.insert(readings.end(), perArena.begin(), perArena.end());
    return readings;
}

}  // namespace

TL_FIGURE("battle",
          "a bot match of eight tanks at 1280x720 on every arena: load, logic p99, fps at lowest and highest quality, "
          "worst frame, peak memory (the worst arena, then each)",
          MeasureBattle);
