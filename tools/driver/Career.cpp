/*
 * Plays whole careers for the "career" command by stepping the game a quarter of a second at a
 * time. Each turn of the loop first compares the match phase with the open record, then takes one
 * arena step or one lobby step, so a step acts on a freshly read state. Battles are left to the
 * autopilot, while the lobby is worked through buttons that a raycast can reach. Finished records
 * decide when the career ends, and the Visit, renewed as each match is reported, limits how often
 * a lobby chore is repeated. Times come from the world's unscaled clock.
 */
#include "Commands.h"

#include "app/Game.h"
#include "app/GameData.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/App.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/ui/UILocker.h"
#include "match/BaseGameMode.h"
#include "match/GameController.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"
#include "platform/relay/RelayClient.h"
#include "platform/store/StoreClient.h"
#include "ui/shop/chests/LobbyBoxItem.h"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace driver {

namespace {

/// The resident memory of this process, in MiB.
double ResidentMiB() {
    // The first two fields of statm are the total and the resident size in pages, so the first is
    // read just to get past it. With pages of 4096 bytes, 51200 resident pages give 200 MiB.
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Walks up to the root and puts each parent's name in front, as in "Canvas/Bar/Battle".
// Visit::taps is keyed by this text, so siblings with equal names share one count.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

// The object's own name is tested before those of its parents.
bool WithinView(const engine::GameObject& object, std::string_view view) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (NameMatches(o->name(), view)) return true;
    return false;
}

// The number counts from 1. The seconds run from the turn that first saw Playing to the turn that
// first saw GameEnd, so they are as coarse as the loop's steps.
struct MatchRecord {
    int number = 0;
    bool online = false;
    bool won = false;
    double seconds = 0;
};

/// A steady player's career: in the lobby it takes what is offered and closes what pops up, opens the chests it has
/// won, upgrades the tank in the hangar when the cards and coins allow, and presses "Battle!"; the autopilot plays
/// each battle, and the result is left by its button. Each match is reported as it ends, the whole career after.
class Career {
public:
    Career(Driver& driver, app::Game& game) : _d(driver), _game(game) {}

    // Ends when lobbyStep() sets _done, or by an exception. With 0 matches the lobby chores are
    // still done before the end, because _done is set after them.
    void play(int matches) {
        _progressAt = now();
        _matches = matches;
        while (!_done) {
            watchMatch();
            if (inArena())
                battleStep();
            else if (inLobby() && !locked())
                lobbyStep();
            // The start, end and report of a match move _progressAt, but taps do not. A lobby that
            // takes taps for 15 minutes without a match starting therefore fails here too, as does
            // a battle of that length.
            if (now() - _progressAt > 900)
                throw CommandFailed(fmt::format("career: nothing moved on for 15 minutes after match {}; {}", _records.size(),
                                                describeReachable()));
            // Runs on turns that did nothing as well; the waits and limits above are measured in
            // game time and need it to pass.
            _d.advance(0.25);
        }
        pilot(false);
        _d.step();
        report();
    }

private:
    double now() const { return _game.world().time().unscaledTime(); }

    int activeScene() const {
        const auto* scenes = _game.world().system<engine::SceneManager>();
        return scenes ? scenes->activeScene() : -1;
    }
    bool inLobby() const { return activeScene() == framework::Scenes::MainMenu; }
    // The battle command refuses scene indices below the same bound; -1, for no scene manager,
    // also falls outside it.
    bool inArena() const { return activeScene() >= 3; }
    bool locked() const { return _game.world().findObjectOfType<framework::UILocker>() != nullptr; }

    match::GameController* controller() const {
        auto* service = framework::App::get<match::IGameService>();
        return service ? service->gameController() : nullptr;
    }

    /// The autopilot holds the mouse while it aims, so it plays only from the arena's loading to the match's end.
    void pilot(bool on) {
        // SetAutopilot() destroys the old pilot and makes a new one. Doing that on each turn would
        // drop its held keys and its stuck count, so calls pass through only on a change.
        if (on == _piloting) return;
        SetAutopilot(_game, on);
        _piloting = on;
    }

    /// Notes when a match begins and ends, whoever brought it there.
    void watchMatch() {
        const match::GameController* running = controller();
        const auto phase = running ? running->phase() : match::GamePhase::NotStarted;
        // A missing controller reads as NotStarted, so the pilot is already on while the arena has
        // no running match and can pick its tank there.
        pilot(inArena() && phase != match::GamePhase::GameEnd);
        // Playing is seen on many turns; an open _current keeps them from starting a second
        // record.
        if (phase == match::GamePhase::Playing && !_current) {
            auto* multiplayer = framework::App::get<match::TandemMultiplayerService>();
            _current = MatchRecord{static_cast<int>(_records.size()) + 1, multiplayer && !multiplayer->relay().offlineMode()};
            _startedAt = now();
            _progressAt = now();
        } else if (phase == match::GamePhase::GameEnd && _current) {
            // GameEnd also lasts for many turns. Resetting _current below makes this branch run
            // once per match, and the next record waits for Playing.
            auto* service = framework::App::get<match::IGameService>();
            const match::BaseGameMode* mode = service ? service->gameMode() : nullptr;
            _current->won = mode && mode->winnerState;
            _current->seconds = now() - _startedAt;
            _records.push_back(*_current);
            _current.reset();
            // The report is held back until the lobby is active and unlocked.
            _reported = false;
            _progressAt = now();
        } else if (!running && _current) {
            // The controller vanished while a record was open, so there is no result to note and
            // the career cannot go on counting.
            throw CommandFailed(fmt::format("career: match {} went away before its end", _current->number));
        }
        if (!_reported && !_records.empty() && inLobby() && !locked()) reportMatch(_records.back());
    }

    // Opens a new visit along with the report: tap counts, chest taps, the video and the hangar
    // trip all start afresh for this stay in the lobby.
    void reportMatch(const MatchRecord& record) {
        _reported = true;
        _progressAt = now();
        _visit = Visit{};
        // Stays 0 in a career of fewer than ten matches, which report() prints as "-".
        if (record.number == 10) _rssAfterTenth = ResidentMiB();
        app::GameData* data = framework::App::Instance()->gameObject().getComponent<app::GameData>();
        // Gives "?" when the player data is absent or not open, so the line is printed in any
        // case.
        const auto field = [data](const char* name) {
            return data && data->isOpen() ? app::GameData::PlayerField(data->user(), name) : std::string("?");
        };
        fmt::print("career match {}: {}, {}, {:.0f} s; rank {}, rating {}, coins {}, gems {}, keys {}; {:.0f} MiB\n",
                   record.number, record.online ? "online" : "offline", record.won ? "won" : "lost", record.seconds,
                   field("playerRank"), field("playerRaiting"), field("coins"), field("gems"), field("keys"), ResidentMiB());
        std::fflush(stdout);
    }

    void report() {
        const int played = static_cast<int>(_records.size());
        // The summary below divides by the number of matches and reads the first and last length,
        // neither of which works with no records.
        if (played == 0) {
            fmt::print("career: no match, {} chests opened, {} upgrades; memory {:.0f} MiB\n", _chestsOpened, _upgrades,
                       ResidentMiB());
            return (void)std::fflush(stdout);
        }
        const auto count = [this](auto test) { return std::count_if(_records.begin(), _records.end(), test); };
        const auto won = count([](const MatchRecord& r) { return r.won; });
        // Both ends count: 120 s and 300 s are inside, 119.9 s is not.
        const auto usual = count([](const MatchRecord& r) { return r.seconds >= 120 && r.seconds <= 300; });
        std::vector<double> lengths;
        for (const MatchRecord& record : _records) lengths.push_back(record.seconds);
        // The median is read at index size / 2, which needs sorted lengths. For an even count that
        // is the upper of the middle two: 100, 200, 300 and 400 s give 300.
        std::sort(lengths.begin(), lengths.end());
        const auto online =
            std::find_if(_records.begin(), _records.end(), [](const MatchRecord& record) { return record.online; });
        fmt::print(
            "career: {} matches, {} won ({:.0f} %), {:.0f} to {:.0f} s (median {:.0f} s, {} of 2 to 5 minutes), "
            "first online match {}, {} chests opened, {} upgrades; memory after match 10 {}, after the last "
            "{:.0f} MiB\n",
            played, won, 100.0 * static_cast<double>(won) / played, lengths.front(), lengths.back(), lengths[lengths.size() / 2],
            usual, online == _records.end() ? std::string("none") : std::to_string(online->number), _chestsOpened, _upgrades,
            _rssAfterTenth > 0 ? fmt::format("{:.0f} MiB", _rssAfterTenth) : std::string("-"), ResidentMiB());
        std::fflush(stdout);
    }

    std::string describeReachable() {
        std::string text = fmt::format("scene {}, reachable:", activeScene());
        for (const ReachableButton& reachable : ReachableButtons(_game)) text += " " + PathOf(reachable.button->gameObject());
        return text;
    }

    // The pointer leads into the caller's list and is good only as long as that list is. The name
    // must match exactly, an empty view accepts a button anywhere, and the first match wins.
    const ReachableButton* find(const std::vector<ReachableButton>& reachable, std::string_view name,
                                std::string_view view = {}) const {
        for (const ReachableButton& candidate : reachable)
            if (candidate.button->gameObject().name() == name &&
                (view.empty() || WithinView(candidate.button->gameObject(), view)))
                return &candidate;
        return nullptr;
    }

    void tap(const ReachableButton& button) {
        // Counted before the press, because the press may destroy the button and its path could
        // not be read afterwards.
        ++_visit.taps[PathOf(button.button->gameObject())];
        Press(_d, button.centre);
        _d.advance(0.5);
    }

    /// A button tapped three times since the last match without going away does nothing more for this player.
    bool worn(const ReachableButton& button) const {
        // Looked up by path and not by object, so a button that is rebuilt in the same place keeps
        // its count. After the third tap it is worn.
        const auto found = _visit.taps.find(PathOf(button.button->gameObject()));
        return found != _visit.taps.end() && found->second >= 3;
    }

    /// The autopilot plays; the result is left by its button once it has counted up.
    void battleStep() {
        const std::vector<ReachableButton> reachable = ReachableButtons(_game);
        const ReachableButton* exit = find(reachable, "Exit", "ResultScreen");
        if (!exit) {
            _exitSince.reset();
            return;
        }
        // Exit has to stay reachable for more than 4 s on end; a turn without it clears the start
        // time. If the result is still there after the tap, a new wait begins.
        if (!_exitSince) _exitSince = now();
        if (now() - *_exitSince > 4) {
            tap(*exit);
            _exitSince.reset();
        }
    }

    void lobbyStep() {
        framework::App* application = framework::App::Instance();
        // The map holds an untyped pointer. The cast below relies on the entry found under
        // PurchaseSheet's type being such an object.
        const auto* binding = application ? application->injectionMap().find(typeid(platform::PurchaseSheet)) : nullptr;
        if (auto* sheet = binding ? static_cast<platform::PurchaseSheet*>(binding->object) : nullptr;
            sheet && sheet->pendingSheet()) {
            // A pending sheet is declined before anything else is tried, so the career does not
            // pay.
            sheet->cancel();
            return _d.step();
        }
        // The search runs on its own until the arena loads.
        if (_d.findShown("LookingForOpponentScreen")) return;
        // Each tap of the 3D opening turns over a reward; the last gives the tab back.
        const bool opening = _d.findShown("CaseOpeningScreen") != nullptr;
        // Counted as the screen appears, by comparing with the turn before: a chest that takes
        // five presses is still one chest.
        if (opening && !_opening) ++_chestsOpened;
        _opening = opening;
        if (opening) {
            Press(_d, {engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
            return _d.advance(0.5);
        }
        // An upgrade shows its result screen once.
        const bool upgraded = _d.findShown("TankUpgradeScreen") != nullptr;
        if (upgraded && !_upgradeShown) ++_upgrades;
        _upgradeShown = upgraded;
        const std::vector<ReachableButton> reachable = ReachableButtons(_game);
        if (const ReachableButton* unlock = find(reachable, "StartUnlock", "CasePreviewScreen")) return tap(*unlock);
        // The order is the priority, one tap a turn. Without the worn() test a button that stays
        // after its tap would take up each turn and the battle would not be reached.
        for (const char* take : {"Collect", "Claim", "Continue", "Ok", "Go"})
            if (const ReachableButton* button = find(reachable, take); button && !worn(*button)) return tap(*button);
        // Two buttons bear this name: the one inside BattleScreen starts a battle, the one inside
        // Bar is the tab.
        const ReachableButton* battle = find(reachable, "Battle", "BattleScreen");
        if (!battle) {
            // Something stands over the tabs: close it, or go back to the battle tab from another one.
            for (const char* close : {"Close", "CloseButton"})
                if (const ReachableButton* button = find(reachable, close)) return tap(*button);
            // Gives the hangar time to show its Upgrade button before the tab below leads away
            // again. The clock starts before the tab is tapped, so that tap's half second counts.
            if (_visit.upgradeAt && now() - *_visit.upgradeAt < 1.5) return;
            if (const ReachableButton* upgrade = find(reachable, "Upgrade", "HangarScreen"); upgrade && !worn(*upgrade))
                return tap(*upgrade);
            if (const ReachableButton* tab = find(reachable, "Battle", "Bar")) return tap(*tab);
            return;
        }
        // True means a tap was made and the turn is spent; the chests thus come before the hangar,
        // and both before the next battle.
        if (chestStep()) return;
        if (!_visit.upgradeAt) {
            if (const ReachableButton* hangar = find(reachable, "Hangar", "Bar")) {
                // Set once a visit, which keeps the hangar to one trip between matches.
                _visit.upgradeAt = now();
                return tap(*hangar);
            }
        }
        // With every match played the career ends here, on the battle tab with the chores done.
        if (static_cast<int>(_records.size()) >= _matches && _reported) {
            // Reached only when the last match has been reported too, so its line stands before
            // the summary.
            _done = true;
            return;
        }
        tap(*battle);
    }

    /// An open chest is opened; with none unlocking, a closed one is started; an unlocking one takes a video once.
    bool chestStep() {
        // Slots and the video share this limit of six, so a slot that does not change under its
        // taps cannot hold up the career.
        if (_visit.chestTaps >= 6) return false;
        std::vector<ui::chests::LobbyBoxItem*> slots;
        for (ui::chests::LobbyBoxItem* slot : _game.world().findObjectsOfType<ui::chests::LobbyBoxItem>())
            if (slot->gameObject().activeInHierarchy() && Reaches(_game, slot->gameObject())) slots.push_back(slot);
        const auto tapSlot = [this](const engine::GameObject& object) {
            ++_visit.chestTaps;
            // The rectangle is used without a test because Reaches() has already refused objects
            // that have none.
            Press(_d, object.getComponent<engine::RectTransform>()->screenRect().center());
            _d.advance(0.5);
            return true;
        };
        for (ui::chests::LobbyBoxItem* slot : slots)
            if (slot->State() == ui::chests::BoxItemState::Open) return tapSlot(slot->gameObject());
        // Looks at the reachable slots alone; while one of them is unlocking, no closed one is
        // started.
        const bool unlocking = std::any_of(slots.begin(), slots.end(), [](const ui::chests::LobbyBoxItem* slot) {
            return slot->State() == ui::chests::BoxItemState::Opening;
        });
        for (ui::chests::LobbyBoxItem* slot : slots) {
            if (!unlocking && slot->State() == ui::chests::BoxItemState::Closed) return tapSlot(slot->gameObject());
            if (slot->State() == ui::chests::BoxItemState::Opening && !_visit.video) {
                for (engine::Button* button : slot->gameObject().getComponentsInChildren<engine::Button>())
                    if (button->gameObject().name() == "Video" && button->gameObject().activeInHierarchy() &&
                        button->isInteractable() && Reaches(_game, button->gameObject())) {
                        // Set before the press, so there is one try a visit whatever comes of it.
                        _visit.video = true;
                        ++_visit.chestTaps;
                        Press(_d, button->gameObject().getComponent<engine::RectTransform>()->screenRect().center());
                        _d.advance(7);
                        return true;
                    }
            }
        }
        return false;
    }

    /// What the player has done in the lobby since the last match.
    struct Visit {
        int chestTaps = 0;
        bool video = false;
        // Empty until the hangar tab has been tapped in this visit.
        std::optional<double> upgradeAt;
        std::map<std::string, int> taps;
    };

    Driver& _d;
    app::Game& _game;
    std::vector<MatchRecord> _records;
    // Holds a value only between the first sight of Playing and that of GameEnd.
    std::optional<MatchRecord> _current;
    // Starts true because there is nothing to report yet, which also lets a career of 0 matches
    // end.
    bool _reported = true;
    // _opening and _upgradeShown remember the turn before, so that a screen is counted when it
    // appears and not on each turn it stays.
    bool _opening = false, _upgradeShown = false, _piloting = false, _done = false;
    int _matches = 0;
    Visit _visit;
    std::optional<double> _exitSince;
    double _progressAt = 0, _startedAt = 0;
    double _rssAfterTenth = 0;
    int _chestsOpened = 0, _upgrades = 0;
};

}  // namespace

void AddCareerCommand(Driver& driver, app::Game& game) {
    driver.addCommand("career", "career MATCHES", [&game](Driver& d, const Command& c) {
        Driver::require(c, 1, 1);
        int matches = 0;
        try {
            matches = std::stoi(c.words[0]);
        } catch (const std::exception&) {
        }
        // A word that is no number leaves 0 behind, so 0 is accepted only when the word itself is
        // "0".
        if (matches < 0 || (matches == 0 && c.words[0] != "0"))
            throw CommandFailed("career needs a number of matches, not " + c.words[0]);
        Career(d, game).play(matches);
    });
}

}  // namespace driver
