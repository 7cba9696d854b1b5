// Whole bot matches of the game, undrawn, each in a child process of its own: how fast a match simulates on one
// core (sim), how the bots drive, fight and capture on every arena over seeded matches (bots), and whether one
// seed gives one match (replay).
#include "Figure.h"
#include "InChild.h"
#include "OurTank.h"

#include "app/Game.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/BotPathTankController.h"
#include "engine/core/GameObject.h"
#include "engine/core/InFlight.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/App.h"
#include "framework/core/NotificationHandler.h"
#include "framework/startup/ILevelLoaderService.h"
#include "match/BaseGameMode.h"
#include "match/CapturePoints.h"
#include "match/GameController.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 30;
/// Real seconds that a frame waits at most for the answers on their way.
constexpr double kSettleSeconds = 10;
/// The calendar's start for a match on game time: a fixed day, so that two runs see the same date.
constexpr std::int64_t kVirtualStartMicros = 1799053200LL * 1000000;
/// Wall seconds within which the game must reach the lobby, and then the arena's first phase.
constexpr double kSetUpGiveUp = 120;
/// The bots' measure: a bot that gains under this many metres in this many seconds of driving is stuck.
constexpr float kStuckMetres = 1;
constexpr double kStuckWindow = 5;
/// Seconds on its back after which a tank counts as lying there.
constexpr double kOnItsBack = 5;
constexpr float kFellBelow = -50;
constexpr int kFirstArena = 3;
constexpr int kMatchesPerArena = 20;
/// A match that has not ended by then is cut off and counted as undecided.
constexpr double kLongestMatch = 600;

/// What one match came to.
struct MatchOutcome {
    double simulated = 0;  ///< game seconds of play, from the first Playing frame
    double wall = 0;       ///< real seconds those took
    int winner = -1;       ///< -1 when cut off
    double driving = 0;    ///< bot seconds spent driving (moving on a route, not held)
    double stuck = 0;      ///< of those, seconds in windows that gained under a metre
    int fell = 0;
    int onItsBack = 0;
    int deaths = 0;
    int captures = 0;  ///< points held by a side at the end
    int shots = 0;     ///< shots aimed by the guns
    int hits = 0;      ///< shells that struck a tank
    int kills = 0;     ///< tanks whose hit points ran out
    int damage = 0;    ///< hit points taken from tanks
    char fingerprint[160] = {};
};

/// Counts the guns' shots (each aimed shot dispatches its scatter) and the shells that struck a tank. A shell
/// that strikes near its muzzle lives less than a frame, so the bus is the only sure witness of both.
class ShotCounter {
public:
    ShotCounter() {
        framework::INotificationDispatcher& bus = framework::App::SharedNotificationDispatcher();
        bus.subscribe(framework::NotificationType::SetTargetSpreadRandomRotation, {this, &ShotCounter::OnShot});
        bus.subscribe(framework::NotificationType::DamageTarget, {this, &ShotCounter::OnHit});
    }
    ~ShotCounter() {
        framework::INotificationDispatcher& bus = framework::App::SharedNotificationDispatcher();
        bus.unsubscribe(framework::NotificationType::SetTargetSpreadRandomRotation, {this, &ShotCounter::OnShot});
        bus.unsubscribe(framework::NotificationType::DamageTarget, {this, &ShotCounter::OnHit});
    }
    ShotCounter(const ShotCounter&) = delete;
    ShotCounter& operator=(const ShotCounter&) = delete;

    int shots = 0;
    int hits = 0;

private:
    void OnShot(framework::NotificationType, const framework::NotificationParams&) { ++shots; }
    // The shell's own report carries the hit point (four values or more); the damaged tank's report of its loss
    // (three) would count the hit twice.
    void OnHit(framework::NotificationType, const framework::NotificationParams& params) {
        const auto* values = std::any_cast<std::vector<std::any>>(&params);
        const auto* target = values && values->size() > 3 ? std::any_cast<engine::GameObject*>(&(*values)[1]) : nullptr;
        if (target && *target && (*target)->getComponent<combat::TankDamageHandler>()) ++hits;
    }
};

/// One bot's running window of driving time.
struct BotTrack {
    engine::vec3 from{0};
    double drove = 0;
    double upsideDown = 0;
    bool countedBack = false;
    bool countedFall = false;
};

/// One frame of game time, once every request on its way has its answer, as the driver steps them: how long an
/// answer takes must change neither how many frames the start-up takes nor anything after it.
void Frame(engine::World& world) {
    engine::InFlight::settle(kSettleSeconds);
    world.frame(kFrame, false);
}

/// A frame of the timed match: apart from the frames before it, so that a profiler can be told to count this alone.
[[gnu::noinline]] void PlayedFrame(engine::World& world) { Frame(world); }

bool LobbyReached(engine::World& world) { return world.activeScene() == framework::Scenes::MainMenu; }

match::GameController* Controller() {
    auto* service = framework::App::get<match::IGameService>();
    return service ? service->gameController() : nullptr;
}

/// Whether a match's figure follows the tanks frame by frame (the bots' figure), or only times the match: the
/// following searches the scene twice a frame, which is no part of the match's own work.
enum class Watch { Tanks, Nothing };

/// Plays one offline team match against bots on arena `scene` with `seed`, for at most `seconds` of play.
MatchOutcome Play(int scene, std::uint32_t seed, double seconds, const fs::path& data, Watch watch) {
    app::GameOptions options;
    options.dataFolder = data;
    options.sound = false;
    options.window = false;
    options.seed = seed;
    options.player = {"completeTutorialStages=4", "tankCrew=2"};
    // Game time is the only clock: the relay's and the calendar's move with the frames, as in the driver, so that
    // nothing depends on how fast the machine runs the frames.
    engine::World* clockWorld = nullptr;
    engine::WallClock::setSource([&clockWorld] {
        const double seconds = clockWorld ? clockWorld->time().unscaledTime() : 0;
        return kVirtualStartMicros + static_cast<std::int64_t>(seconds * 1e6);
    });
    engine::WallClock::setLocalOffset([] { return std::int64_t{0}; });
    app::Game game(options);
    engine::World& world = game.world();
    clockWorld = &world;
    const auto begin = std::chrono::steady_clock::now();
    const auto since = [](auto from) { return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count(); };
    while (!LobbyReached(world)) {
        if (since(begin) > kSetUpGiveUp) throw std::runtime_error("the game never reached the lobby");
        Frame(world);
    }
    for (int i = 0; i < 30; ++i) Frame(world);
    auto* multiplayer = framework::App::get<match::TandemMultiplayerService>();
    auto* scenes = world.system<engine::SceneManager>();
    if (!multiplayer || !scenes) throw std::runtime_error("the game has no multiplayer service");
    multiplayer->SwitchToOffline();
    // An online team room's eight places, filled with bots as when nobody else comes: the battle of the figures.
    multiplayer->publishPlayerProperties();
    multiplayer->CreateRoom(scene, match::GameMode::TeamPointCapture, match::MaxPlayerCounts[1]);
    Frame(world);
    scenes->loadScene(scene);
    while (!Controller() || Controller()->phase() != match::GamePhase::Playing) {
        if (since(begin) > kSetUpGiveUp) throw std::runtime_error("the match never began");
        Frame(world);
    }

    // The arena's navigation mesh is built in the background while the battle waits to begin; the figure's frames
    // pass those waits in a moment, so the build is waited for here and the timed match holds none of the loading.
    engine::Navigation::Of(world).mesh();
    MatchOutcome outcome;
    std::map<const combat::BotPathTankController*, BotTrack> tracks;
    const ShotCounter counter;
    std::map<const combat::TankDamageHandler*, std::int32_t> hitPoints;
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (outcome.simulated < seconds && Controller() && Controller()->phase() == match::GamePhase::Playing) {
        PlayedFrame(world);
        outcome.simulated += kFrame;
        // The player takes its tank within a second of the choice; the timed match keeps it in the battle. Looking
        // for the choice's button walks the whole scene, so it waits until the player has no tank.
        if (++frames % 30 == 0) {
            if (!figures::HasOurTank()) figures::PressTankChoice(world);
            if (watch == Watch::Nothing) figures::KeepOurTank();
        }
        if (watch == Watch::Nothing) continue;
        for (const combat::TankDamageHandler* tank : world.findObjectsOfType<combat::TankDamageHandler>()) {
            const auto [known, added] = hitPoints.try_emplace(tank, tank->HitPoints());
            if (!added && tank->HitPoints() < known->second) outcome.damage += known->second - tank->HitPoints();
            if (!added && known->second > 0 && tank->HitPoints() <= 0) ++outcome.kills;
            known->second = tank->HitPoints();
        }
        for (combat::BotPathTankController* bot : world.findObjectsOfType<combat::BotPathTankController>()) {
            BotTrack& track = tracks[bot];
            const engine::Transform& at = bot->transform();
            if (at.position().y < kFellBelow && !track.countedFall) {
                track.countedFall = true;
                ++outcome.fell;
            }
            track.upsideDown = at.up().y < 0 ? track.upsideDown + kFrame : 0;
            if (track.upsideDown > kOnItsBack && !track.countedBack) {
                track.countedBack = true;
                ++outcome.onItsBack;
            }
            const bool onTheMove = bot->enabled() && bot->HasRoute() && bot->BlockController() <= 0 &&
                                   bot->SimpleTankAiState() == combat::SimpleTankAiStates::Moving;
            if (!onTheMove) {
                track.drove = 0;
                continue;
            }
            // A turn on the spot toward a new route is no driving time, but it does not start a new window either:
            // a bot that keeps turning where it stands is stuck all the same.
            if (bot->Turning()) continue;
            if (track.drove == 0) track.from = at.position();
            track.drove += kFrame;
            outcome.driving += kFrame;
            if (track.drove < kStuckWindow) continue;
            if (glm::distance(track.from, at.position()) < kStuckMetres) outcome.stuck += track.drove;
            track.drove = 0;
        }
    }
    outcome.wall = since(start);
    outcome.shots = counter.shots;
    outcome.hits = counter.hits;
    auto* service = framework::App::get<match::IGameService>();
    match::BaseGameMode* mode = service ? service->gameMode() : nullptr;
    if (Controller() && Controller()->phase() == match::GamePhase::GameEnd && mode)
        outcome.winner = mode->OurPlayerPathIndex() < 0
                             ? -1
                             : (mode->winnerState ? mode->OurPlayerPathIndex() : 1 - mode->OurPlayerPathIndex());
    std::string print;
    if (mode) {
        for (const auto& entry : mode->playerGameInfos()) outcome.deaths += entry.deathCount;
        if (const auto* points = mode->capturePoints()) {
            print += fmt::format("{}:{}", points->playerScores()[0], points->playerScores()[1]);
            for (const auto* point : points->capturePoints()) outcome.captures += point->OwnerId() >= 0 ? 1 : 0;
        }
        for (const match::IMatchTank* tank : mode->DamageHandlers()) {
            const glm::vec3 p = tank->position();
            print += fmt::format(" {}:{:.2f},{:.2f},{:.2f}", tank->HitPoints(), p.x, p.y, p.z);
        }
    }
    fmt::format_to_n(outcome.fingerprint, sizeof(outcome.fingerprint) - 1, "{}", print);
    return outcome;
}

/// Runs `Play` in a child process pinned to one core, so that nothing of one match is warm for the next.
MatchOutcome PlayInChild(int scene, std::uint32_t seed, double seconds, Watch watch = Watch::Tanks) {
    return figures::InChild<MatchOutcome>(
        fmt::format("the match on arena {} with seed {}", scene, seed),
        [=] {
            const figures::ScratchFolder data("match-figure");
            return Play(scene, seed, seconds, data.path(), watch);
        },
        figures::Cores::OneCore);
}

void Headless() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// The arenas of the scene list: every scene from the first arena on.
int ArenaCount() {
    if (const char* arenas = std::getenv("TREADLINE_BENCH_ARENAS")) return std::max(1, std::atoi(arenas));
    return 5;
}

int MatchesPerArena() {
    if (const char* matches = std::getenv("TREADLINE_BENCH_MATCHES")) return std::max(1, std::atoi(matches));
    return kMatchesPerArena;
}

std::vector<figures::Reading> MeasureSim() {
    Headless();
    const MatchOutcome outcome = PlayInChild(kFirstArena, 11, 120, Watch::Nothing);
    return {{"sim_speed", outcome.simulated / outcome.wall, "simulated s/s"}};
}

std::vector<figures::Reading> MeasureBots() {
    Headless();
    double driving = 0, stuck = 0, played = 0;
    int wins[2] = {0, 0}, undecided = 0, fell = 0, onItsBack = 0, deaths = 0, captures = 0, matches = 0, shots = 0, hits = 0,
        kills = 0, damage = 0;
    for (int arena = 0; arena < ArenaCount(); ++arena)
        for (int match = 0; match < MatchesPerArena(); ++match) {
            const MatchOutcome outcome = PlayInChild(kFirstArena + arena, static_cast<std::uint32_t>(100 + match), kLongestMatch);
            ++matches;
            played += outcome.simulated;
            driving += outcome.driving;
            stuck += outcome.stuck;
            if (outcome.winner >= 0)
                ++wins[outcome.winner];
            else
                ++undecided;
            fell += outcome.fell;
            onItsBack += outcome.onItsBack;
            deaths += outcome.deaths;
            captures += outcome.captures;
            shots += outcome.shots;
            hits += outcome.hits;
            kills += outcome.kills;
            damage += outcome.damage;
        }
    return {{"bots_stuck_percent", driving > 0 ? 100 * stuck / driving : 0, "%"},
            {"bots_matches", static_cast<double>(matches), "matches"},
            {"bots_side0_wins", static_cast<double>(wins[0]), "matches"},
            {"bots_side1_wins", static_cast<double>(wins[1]), "matches"},
            {"bots_undecided", static_cast<double>(undecided), "matches"},
            {"bots_match_seconds", played / std::max(matches, 1), "s of play a match"},
            {"bots_deaths", static_cast<double>(deaths), "tanks"},
            {"bots_shots", static_cast<double>(shots), "shots"},
            {"bots_hit_percent", shots > 0 ? 100.0 * hits / shots : 0, "% of shots on a tank"},
            {"bots_kills_per_match", static_cast<double>(kills) / std::max(matches, 1), "tanks"},
            {"bots_damage", static_cast<double>(damage), "hit points"},
            {"bots_points_held_at_end", static_cast<double>(captures), "points"},
            {"bots_fell_through", static_cast<double>(fell), "tanks"},
            {"bots_on_their_backs", static_cast<double>(onItsBack), "tanks"}};
}

std::vector<figures::Reading> MeasureReplay() {
    Headless();

    const MatchOutcome first = PlayInChild(kFirstArena, 5, 60);
    const MatchOutcome again = PlayInChild(kFirstArena, 5, 60);
    const MatchOutcome other = PlayInChild(kFirstArena, 6, 60);
    const bool same = std::string(first.fingerprint) == again.fingerprint;
    const bool differs = std::string(first.fingerprint) != other.fingerprint;
    if (!same) fmt::print(stderr, "replay: seed 5 gave\n  {}\nand then\n  {}\n", first.fingerprint, again.fingerprint);
    return {{"replay_same_match", same ? 1.0 : 0.0, "(1 when one seed gave one match twice)"},
            {"replay_other_seed_differs", differs ? 1.0 : 0.0, "(1 when another seed gave another match)"}};
}

}  // namespace

TL_FIGURE("sim", "simulated seconds per second of an undrawn bot match of eight tanks with its HUD, on one core", MeasureSim);
TL_FIGURE("bots",
          "over seeded offline matches on every arena: the share of the bots' driving time in which a bot gains under 1 m "
          "in 5 s, the winners, the shots, their share on tanks and the kills, tanks fallen through or on their backs",
          MeasureBots);
TL_FIGURE("replay", "whether the same seed gives the same first minute of a bot match twice, and another seed another",
          MeasureReplay);
