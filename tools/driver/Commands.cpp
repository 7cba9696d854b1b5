/*
 * Turns text commands into player input, waits and checks on a running game. The free functions
 * lay the interface out, raycast it and feed the mouse, and both the commands and the career
 * player build on them; the Autopilot component feeds input from inside the world, once a frame. A
 * typical command checks its words, acts through input, a service or a database, and steps the
 * game so that the change is seen. Commands that report a state print and flush it before a failed
 * check throws CommandFailed. Many handlers keep a reference to the game, which must outlive the
 * driver's use of them.
 */
#include "Commands.h"

#include "app/DataServices.h"
#include "app/Game.h"
#include "app/GameData.h"
#include "combat/abilities/AbilityController.h"
#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/damage/BaseDamageHandler.h"
#include "combat/damage/BaseDamageZone.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Enum.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/App.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/UILocker.h"
#include "framework/ui/ViewName.h"
#include "framework/util/MathExt.h"
#include "match/BaseGameMode.h"
#include "match/CapturePoints.h"
#include "match/GameController.h"
#include "match/GameService.h"
#include "match/MatchArena.h"
#include "match/TandemMultiplayerService.h"
#include "platform/store/StoreClient.h"
#include "services/offers/IOffersService.h"
#include "services/tutorial/ITutorialService.h"
#include "services/tutorial/TutorialType.h"
#include "ui/tutorial/MainMenuTutorialDialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>

namespace driver {

engine::World& GameHost::world() { return _game.world(); }

// Window events come first, so this frame can already use them; Input::endFrame() comes last,
// after the components have read the input. Without a display the world still runs its frame, but
// nothing is polled or drawn.
void GameHost::frame(double seconds, bool draw) {
    engine::Display* display = _game.display();
    if (display) display->pollEvents(&_game.world());
    _game.world().frame(seconds, draw && display);
    engine::Input::endFrame(seconds);
}

namespace {

// Throws instead of giving null, so callers use the result without a test.
engine::CanvasSystem& Canvas(app::Game& game) {
    auto* canvas = game.world().system<engine::CanvasSystem>();
    if (!canvas) throw CommandFailed("the game has no interface");
    return *canvas;
}

engine::vec2 Point(const Driver& d, const Command& c, std::size_t at) {
    (void)d;
    // at() throws when a coordinate is missing, and the same handler turns that and an unreadable
    // number into one message. "drag" reads its two points at 0 and 2.
    try {
        return {std::stof(c.words.at(at)), std::stof(c.words.at(at + 1))};
    } catch (const std::exception&) {
        throw CommandFailed("not a screen point: " + c.restAfter(at));
    }
}

/// Whether `object` shows: as the interface draws it (visible canvas, groups and scale), or, outside the interface,
/// active.
bool Shown(engine::CanvasSystem* canvas, const engine::GameObject& object) {
    if (canvas && object.getComponent<engine::RectTransform>()) return canvas->isShown(object);
    return true;
}

// The reference is good until the object is destroyed, so a command looks its object up after its
// waits and not before.
engine::GameObject& Require(Driver& d, const std::string& name) {
    engine::GameObject* found = d.findShown(name);
    if (!found) throw CommandFailed(name + " is not shown");
    return *found;
}

/// The game's data with both databases loaded: when the game has not started loading them yet, the driver does.
app::GameData& LoadedData(Driver& d) {
    framework::App* application = framework::App::Instance();
    app::GameData* data = application ? application->gameObject().getComponent<app::GameData>() : nullptr;
    if (!data || !data->isOpen()) throw CommandFailed("the game has no player data");
    // Loading is started only if the player's database is not ready yet; later calls go straight
    // through to the return.
    if (!data->user().WasInited()) {
        data->game().Init(*data);
        // The wait also ends on an error of either database, so a failed load is reported at once
        // and not after the full timeout.
        const bool loaded = d.waitFor(
            [data] { return data->user().WasInited() || !data->game().LastError().empty() || !data->user().LastError().empty(); },
            d.options().defaultTimeout);
        // The game database's error is preferred when both have one. With neither set, a wait that
        // ran out is the remaining way to fail.
        const std::string error = !data->game().LastError().empty() ? data->game().LastError() : data->user().LastError();
        if (!error.empty()) throw CommandFailed("the databases did not load: " + error);
        if (!loaded) throw CommandFailed("the databases did not load in time");
    }
    return *data;
}

// A label on the object itself wins over one further down, so a command can name either the label
// or the button or panel around it.
engine::Label* LabelOf(engine::GameObject& object) {
    if (auto* label = object.getComponent<engine::Label>()) return label;
    return object.getComponentInChildren<engine::Label>();
}

}  // namespace

// An object counts as inside itself, and a null inner gives false.
bool IsInside(const engine::GameObject* inner, const engine::GameObject& outer) {
    for (const engine::GameObject* o = inner; o; o = o->parent())
        if (o == &outer) return true;
    return false;
}

// The button goes down and up in separate steps, so the game runs a frame with it held and another
// after its release. The move comes first, so that the pointer is already at the point when the
// button goes down. The caller loses two steps of game time.
void Press(Driver& d, engine::vec2 at) {
    engine::Input::feedMouseMove(at);
    engine::Input::feedMouseButton(engine::MouseButton::Left, true, at);
    d.step();
    engine::Input::feedMouseButton(engine::MouseButton::Left, false, at);
    d.step();
}

bool Reaches(app::Game& game, const engine::GameObject& object) {
    auto* rect = object.getComponent<engine::RectTransform>();
    if (!rect) return false;
    // The rectangle is read after a layout; without it, the raycast could test a place the object
    // has already left.
    Canvas(game).layout();
    const engine::GameObject* top = Canvas(game).raycast(rect->screenRect().center());
    // The topmost hit may be a child, such as the button's label, and that counts as reaching the
    // object.
    return top && IsInside(top, object);
}

// Pointers and centres describe this moment. A step can move or destroy a button, so callers build
// the list anew on each turn and do not keep it.
std::vector<ReachableButton> ReachableButtons(app::Game& game) {
    // One layout serves the whole loop, since nothing in the loop moves an object.
    Canvas(game).layout();
    std::vector<ReachableButton> reachable;
    for (engine::Button* button : game.world().findObjectsOfType<engine::Button>()) {
        if (!button->gameObject().activeInHierarchy() || !button->isInteractable()) continue;
        auto* rect = button->gameObject().getComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::vec2 centre = rect->screenRect().center();
        engine::GameObject* top = Canvas(game).raycast(centre);
        // A hit on the button's own label keeps it in the list; a hit on a panel laid over it
        // leaves it out.
        if (top && IsInside(top, button->gameObject())) reachable.push_back({button, centre});
    }
    return reachable;
}

/// The driver's player: each frame it feeds the keys and the mouse as a player would.
class Autopilot final : public engine::Component {
protected:
    void update() override;
    // Keys and the mouse button outlive this component in the input system, so they have to be let
    // go before it disappears.
    void onDestroy() override { Release(); }

private:
    void Release();
    void Hold(engine::Key key, bool held);
    void ChooseTank();
    void Aim(const engine::Camera& view, engine::vec3 target);
    void PressAbility();

    // The keys fed as down and not yet as up. Hold() is the one place that changes this set, which
    // keeps it in step with the input.
    std::set<engine::Key> _held;
    bool _mouseDown = false;
    // The last position fed to the mouse; Release() lets go there, and the drag goes on from
    // there.
    engine::vec2 _mouse{0};
    // Shots and abilities are timed by the world's scaled time, the tank choice by its unscaled
    // time.
    double _nextShot = 0, _nextAbility = 0, _nextChoice = 0;
    int _ability = 0;
    engine::vec3 _lastCheck{0};
    // _checkAt is when to test for being stuck next, and _backUpUntil is when the current retreat
    // ends.
    double _checkAt = 0, _backUpUntil = 0;
    // Only grows; update() takes it modulo the number of open points to pick a goal.
    int _stuckCount = 0;
};

void Autopilot::Hold(engine::Key key, bool held) {
    // Feeds an event only when the state changes, so update() can state the wanted keys on each
    // frame without repeating key presses.
    if (held == _held.contains(key)) return;
    engine::Input::feedKey(key, held);
    if (held)
        _held.insert(key);
    else
        _held.erase(key);
}

void Autopilot::Release() {
    // Walks over a copy, because Hold() erases from _held and would invalidate the iterator of a
    // loop over the set itself.
    for (engine::Key key : std::set<engine::Key>(_held)) Hold(key, false);
    if (_mouseDown) engine::Input::feedMouseButton(engine::MouseButton::Left, false, _mouse);
    _mouseDown = false;
}

void Autopilot::ChooseTank() {
    // One search a second at most, whether or not it finds a button.
    if (world().time().unscaledTime() < _nextChoice) return;
    _nextChoice = world().time().unscaledTime() + 1;
    // Tries each button and its parents for a name that begins with TankChooseScreen, so names
    // with a suffix match too. The first button found is pressed.
    for (engine::Button* button : world().findObjectsOfType<engine::Button>())
        for (const engine::GameObject* o = &button->gameObject(); o; o = o->parent())
            if (o->name().starts_with("TankChooseScreen")) {
                // Called directly and not through the mouse, so a drag in progress is left alone.
                button->press();
                return;
            }
}

// Dragging to the right turns the view to the right; the drag restarts from its anchor before it reaches an edge.
void Autopilot::Aim(const engine::Camera& view, engine::vec3 target) {
    const engine::Rect screen = view.pixelRect();
    // On a view of 1280 by 720 the anchor lies at about 794, 396: right of the middle and a little
    // off its height.
    const engine::vec2 anchor{screen.width * 0.62f, screen.height * 0.55f};
    // The signed turn in degrees about the vertical axis from the view to the target. A positive
    // error moves the mouse to the right below.
    const float error = framework::MathExt::GetDeltaAngle(
        view.transform().eulerAngles().y, framework::MathExt::CalculateHorizontalAngle(view.transform().position(), target));
    // The drag may stray a quarter of the width to either side, 320 pixels at a width of 1280.
    // After that it is set down anew at the anchor, and this frame neither turns nor fires.
    if (!_mouseDown || std::abs(_mouse.x - anchor.x) > screen.width * 0.25f) {
        // Let go before the jump back to the anchor; with the button still down, the jump itself
        // would be a drag in the opposite direction.
        if (_mouseDown) engine::Input::feedMouseButton(engine::MouseButton::Left, false, _mouse);
        _mouse = anchor;
        engine::Input::feedMouseMove(_mouse);
        engine::Input::feedMouseButton(engine::MouseButton::Left, true, _mouse);
        _mouseDown = true;
        return;
    }
    // Three pixels for each degree, up to 30 a frame: an error of 4 degrees moves the mouse by 12
    // pixels, one of 20 degrees by 30.
    _mouse.x += std::clamp(error * 3, -30.0f, 30.0f);
    engine::Input::feedMouseMove(_mouse);
    // Fires at whatever it was given, an enemy or a point on the way, once the view is within 4
    // degrees and 90 units of it. The distance is measured from the camera and not from the tank,
    // and half a second must have passed since the last shot.
    if (std::abs(error) < 4 && glm::distance(view.transform().position(), target) < 90 && world().time().time() >= _nextShot) {
        _nextShot = world().time().time() + 0.5;
        // Down and up are fed in the same frame, so Space stays out of _held and Release() has
        // nothing to undo for it.
        engine::Input::feedKey(engine::Key::Space, true);
        engine::Input::feedKey(engine::Key::Space, false);
    }
}

void Autopilot::PressAbility() {
    if (world().time().time() < _nextAbility) return;
    // Set before the search, so four seconds pass before the next try even when no button is
    // found.
    _nextAbility = world().time().time() + 4;
    for (engine::Button* button : world().findObjectsOfType<engine::Button>())
        if (button->gameObject().name() == fmt::format("Ability{}", _ability) && button->gameObject().activeInHierarchy())
            button->press();
    // Moves on to the next of the three slots, 0, 1, 2 and 0 again, also when this one had no
    // button; a missing ability does not hold up the others.
    _ability = (_ability + 1) % 3;
}

void Autopilot::update() {
    // Comes before the test for a tank, since before the choice there may be none and the method
    // would leave without picking one.
    ChooseTank();
    auto* camera = world().findObjectOfType<combat::Bulwark_MainCamera>();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    auto* service = framework::App::get<match::IGameService>();
    match::BaseGameMode* mode = service ? service->gameMode() : nullptr;
    // With no tank, mode or camera there is nothing to steer. The input is let go, otherwise the
    // keys of the last frame would stay down.
    if (!tank || !mode || !camera->Cam()) return Release();
    // The side's number is compared both with the tanks' pathIndex() and with the points'
    // OwnerId().
    const int side = mode->OurPlayerPathIndex();
    const engine::vec3 at = tank->transform().position();

    const combat::TankDamageHandler* enemy = nullptr;
    // Keeps the nearest tank of another side that still has hit points; with none left, enemy
    // stays null and the view follows the goal.
    for (const combat::TankDamageHandler* other : world().findObjectsOfType<combat::TankDamageHandler>())
        if (other->pathIndex() != side && other->HitPoints() > 0 &&
            (!enemy || glm::distance(other->position(), at) < glm::distance(enemy->position(), at)))
            enemy = other;

    // The points the own side does not hold, nearest first; each time the pilot gets stuck it tries the next one.
    std::vector<engine::vec3> open;
    if (auto* arena = world().findObjectOfType<match::MatchArena>(); arena && arena->points())
        for (const match::CapturePoint* point : arena->points()->capturePoints())
            if (point->OwnerId() != side) open.push_back(point->centre());
    // Sorted on each frame by the tank's present place, so "nearest" changes as it drives.
    std::sort(open.begin(), open.end(),
              [&at](engine::vec3 a, engine::vec3 b) { return glm::distance(a, at) < glm::distance(b, at); });
    std::optional<engine::vec3> goal;
    // With two open points, a stuck count of 0 takes the nearest, 1 the second and 2 the nearest
    // again. The test for an empty list also keeps the modulo from dividing by zero.
    if (!open.empty()) goal = open[static_cast<std::size_t>(_stuckCount) % open.size()];

    // Measured on the ground plane, so a point higher or lower than the tank can still be reached.
    const float toGoal = goal ? glm::distance(engine::vec2(goal->x, goal->z), engine::vec2(at.x, at.z)) : 0;
    // Degrees the hull has to turn to face the goal: above zero is answered with D, below zero
    // with A.
    const float turn = goal ? framework::MathExt::GetDeltaAngle(tank->transform().eulerAngles().y,
                                                                framework::MathExt::CalculateHorizontalAngle(at, *goal))
                            : 0;
    // Stuck against something while driving: back off turning for a moment.
    const double now = world().time().time();
    // Looks once every two seconds. The tank counts as stuck when W is held at that moment and it
    // has moved less than one unit since the last look; standing on a point without W does not
    // count.
    if (now >= _checkAt) {
        if (_held.contains(engine::Key::W) && glm::distance(_lastCheck, at) < 1) {
            // The retreat of 1.5 s is over before the next look at 2 s, so one jam is not counted
            // again while the tank backs away.
            _backUpUntil = now + 1.5;
            ++_stuckCount;
        }
        _lastCheck = at;
        _checkAt = now + 2;
    }
    const bool backUp = now < _backUpUntil;
    // Within 4 units of the goal the tank stops driving and stays on the point.
    const bool driving = goal && toGoal > 4;
    // While backing up, S and D are held together and W and A are let go, so the tank leaves the
    // obstacle at another angle.
    Hold(engine::Key::S, backUp);
    // Beyond 60 degrees the tank turns without driving forward. A turn of 90 gives D alone, 30
    // gives W and D, and -5 gives W alone, since the steering keys start at 8 degrees.
    Hold(engine::Key::W, !backUp && driving && std::abs(turn) < 60);
    Hold(engine::Key::D, backUp || (driving && turn > 8));
    Hold(engine::Key::A, !backUp && driving && turn < -8);
    // The target is the enemy, raised by 1.5 units from its position; without an enemy it is the
    // goal, and without either a point 50 units ahead of the tank.
    Aim(*camera->Cam(),
        enemy ? enemy->position() + engine::vec3(0, 1.5f, 0) : goal.value_or(at + tank->transform().forward() * 50.0f));
    PressAbility();
}

// An existing pilot is removed in both cases, so turning it on twice leaves one pilot, with fresh
// state. Destroying it releases its input through onDestroy().
void SetAutopilot(app::Game& game, bool on) {
    for (engine::GameObject* root : game.world().roots())
        if (root->getComponent<Autopilot>()) root->destroy();
    if (on) {
        engine::GameObject& pilot = game.world().createObject("Autopilot");
        // Lets the pilot live through a scene change, so it can be switched on before the arena is
        // loaded.
        game.world().dontDestroyOnLoad(pilot);
        pilot.addComponent<Autopilot>();
    }
}

void AddGameCommands(Driver& driver, app::Game& game) {
    // Findings by name depend on this test. The canvas system is looked up on each call, and
    // Shown() accepts that there may be none.
    driver.setShownTest(
        [&game](const engine::GameObject& object) { return Shown(game.world().system<engine::CanvasSystem>(), object); });

    // Presses the centre of a shown interface object, as a finger would: refused when something else covers it.
    const auto tapNamed = [&game](Driver& d, const std::string& name) {
        engine::GameObject& target = Require(d, name);
        auto* rect = target.getComponent<engine::RectTransform>();
        if (!rect) throw CommandFailed(name + " is not part of the interface");
        Canvas(game).layout();
        const engine::vec2 centre = rect->screenRect().center();
        engine::GameObject* top = Canvas(game).raycast(centre);
        // Three results allow the tap: nothing was hit, the hit lies inside the target, or the
        // target lies inside the hit. The last covers the name of a label whose surrounding button
        // takes the ray.
        if (top && !IsInside(top, target) && !IsInside(&target, *top))
            throw CommandFailed(fmt::format("{} is covered by {}", name, top->name()));
        Press(d, centre);
    };
    driver.addCommand("tap", "tap NAME | tap X Y", [tapNamed](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        // Two words are coordinates and go straight to the press, without the test for something
        // lying on top that a name gets.
        if (c.words.size() == 2) return Press(d, Point(d, c, 0));
        tapNamed(d, c.words[0]);
    });
    // For a way that can branch, as the game's own does after a battle won or lost: waits until NAME or OTHER is
    // shown, and taps NAME when it is; when OTHER comes first, goes on without a tap.
    driver.addCommand("tap-before", "tap-before NAME OTHER [S]", [tapNamed](Driver& d, const Command& c) {
        Driver::require(c, 2, 3);
        const std::string &name = c.words[0], &other = c.words[1];
        // Either name ends the wait. Both are looked up again afterwards, so the choice below
        // rests on what shows at that moment.
        if (!d.waitFor([&] { return d.findShown(name) || d.findShown(other); }, d.timeoutFrom(c, 2)))
            throw CommandFailed(fmt::format("neither {} nor {} was shown in time", name, other));
        // NAME is tapped even if OTHER shows at the same time.
        if (d.findShown(name)) tapNamed(d, name);
    });

    driver.addCommand("drag", "drag X1 Y1 X2 Y2 S", [](Driver& d, const Command& c) {
        Driver::require(c, 5, 5);
        const engine::vec2 from = Point(d, c, 0);
        const engine::vec2 to = Point(d, c, 2);
        const double seconds = d.parseSeconds(c.words[4]);
        // Rounded up and at least one: 0.1 s at 0.04 s a frame is 2.5, so the drag takes 3 frames,
        // and 0 s still takes one.
        const int frames = std::max(1, static_cast<int>(std::ceil(seconds / d.options().frameSeconds)));
        engine::Input::feedMouseMove(from);
        engine::Input::feedMouseButton(engine::MouseButton::Left, true, from);
        // One step with the button down at the start, so that the game sees the press there before
        // the first move.
        d.step();
        for (int i = 1; i <= frames; ++i) {
            // The share runs from 1 / frames to 1, so the last move lands on the end point and the
            // release there adds no further motion.
            engine::Input::feedMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            d.step();
        }
        engine::Input::feedMouseButton(engine::MouseButton::Left, false, to);
        d.step();
    });

    // Held for S seconds; `down` and `up` hold it across the commands between them.
    driver.addCommand("key", "key KEY S|down|up", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        const auto key = engine::ParseKey(c.words[0]);
        if (!key) throw CommandFailed("no key named " + c.words[0]);
        if (c.words.size() > 1 && (c.words[1] == "down" || c.words[1] == "up")) {
            // One event and one step. The key stays down after "down" until an "up" for the same
            // key is given.
            engine::Input::feedKey(*key, c.words[1] == "down");
            d.step();
            return;
        }
        engine::Input::feedKey(*key, true);
        d.step();
        // Without S the key is held for the single step above; with it, for that step and S
        // seconds more.
        d.advance(c.words.size() > 1 ? d.parseSeconds(c.words[1]) : 0.0);
        engine::Input::feedKey(*key, false);
        d.step();
    });

    // A proving ground or test arena that the game's own scene list does not hold.
    driver.addCommand("scene", "scene PATH", [&game](Driver& d, const Command& c) {
        Driver::require(c, 1, 1);
        auto* scenes = game.world().system<engine::SceneManager>();
        if (!scenes) throw CommandFailed("the game has no scenes");
        // A scene played before the game has started up takes the start-up's place: no loader comes over it.
        const framework::App* application = framework::App::Instance();
        if (!application || !application->gameRoot()) game.assets().setOverride("Settings/GameSettings.Loader", "");
        std::vector<std::string> list = scenes->buildList();
        auto found = std::find(list.begin(), list.end(), c.words[0]);
        // A path not yet in the list is added at its end, so the indices of the other scenes stay
        // as they are. A second call for the same path finds it and adds nothing.
        if (found == list.end()) found = list.insert(list.end(), c.words[0]);
        // Worked out before the list is moved away, since `found` points into it.
        const int index = static_cast<int>(found - list.begin());
        scenes->setBuildList(std::move(list));
        auto load = scenes->loadScene(index);
        // The load is given one step before its failure is looked at.
        d.step();
        if (load->failed()) throw CommandFailed("the scene " + c.words[0] + " did not load");
    });

    driver.addCommand("type", "type TEXT", [](Driver& d, const Command& c) {
        // Takes the whole rest of the line and not the split words, so a text with spaces is fed
        // as one.
        engine::Input::feedText(c.rest);
        d.step();
    });

    driver.addCommand("expect", "expect NAME TEXT", [](Driver& d, const Command& c) {
        // Sets no upper limit on the words, because the expected text may have spaces; the name is
        // the first word and all after it is the text.
        if (c.words.empty()) throw CommandFailed("expect needs a name and a text");
        engine::GameObject& object = Require(d, c.words[0]);
        engine::Label* label = LabelOf(object);
        if (!label) throw CommandFailed(c.words[0] + " has no label");
        const std::string wanted = c.restAfter(1);
        // An exact comparison made once, without waiting, so the text has to be there when the
        // command runs.
        if (label->shownText() != wanted)
            throw CommandFailed(fmt::format("{} shows \"{}\", not \"{}\"", c.words[0], label->shownText(), wanted));
    });

    // With VALUE the field must be that; with >N or <N a number above or below N.
    driver.addCommand("player", "player FIELD [VALUE|>N|<N]", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        std::string value;
        try {
            value = app::GameData::PlayerField(LoadedData(d).user(), c.words[0]);
        } catch (const std::invalid_argument& error) {
            // An unknown field surfaces as invalid_argument, which becomes an ordinary command
            // failure with the same message.
            throw CommandFailed(error.what());
        }
        // Printed before the comparison, so the value is in the output whether or not it matches.
        fmt::print("{} {}\n", c.words[0], value);
        std::fflush(stdout);
        if (c.words.size() < 2) return;
        const std::string& wanted = c.words[1];
        // A sign needs something after it to be a comparison; a lone ">" is compared as text like
        // any other value.
        if (wanted.size() > 1 && (wanted[0] == '>' || wanted[0] == '<')) {
            double number = 0, bound = 0;
            // The field and the bound are parsed together, so a text field compared with a number
            // fails with this message.
            try {
                number = std::stod(value);
                bound = std::stod(wanted.substr(1));
            } catch (const std::exception&) {
                throw CommandFailed(
                    fmt::format("the player's {} is {}, which is not a number to compare with {}", c.words[0], value, wanted));
            }
            // Strict on both sides: a value of 100 passes >99 but not >100.
            if (wanted[0] == '>' ? number > bound : number < bound) return;
            throw CommandFailed(fmt::format("the player's {} is {}, not {}", c.words[0], value, wanted));
        }
        if (value != wanted) throw CommandFailed(fmt::format("the player's {} is {}, not {}", c.words[0], value, wanted));
    });

    driver.addCommand("tree", "tree", [&game](Driver&, const Command& c) {
        Driver::require(c, 0, 0);
        fmt::print("{}", Canvas(game).describeTree());
        std::fflush(stdout);
    });

    driver.addCommand("shot", "shot FILE", [&game](Driver&, const Command& c) {
        Driver::require(c, 1, 1);
        if (!game.display()) throw CommandFailed("the game has no window to take a picture of");
        // Drawn as it stands, without a frame, so that a picture never changes what happens.
        game.world().draw();
        game.display()->capture().savePng(c.words[0]);
    });

    driver.addCommand("quality", "quality LEVEL", [](Driver&, const Command& c) {
        Driver::require(c, 1, 1);
        auto* service = framework::App::get<app::GameOptionsFrameworkService>();
        data::GameOptionsService* options = service ? service->options() : nullptr;
        if (!options) throw CommandFailed("no game options to set the graphics quality in");
        options->SetGraphicsQuality(std::stoi(c.words[0]));
    });

    // The damage handler of the scene's root object NAME.
    auto handlerOf = [&game](const std::string& name) {
        // Searches the scene's roots and not their children. A root of that name without a handler
        // is passed over, and the first with one is taken.
        for (engine::GameObject* root : game.world().roots())
            if (root->name() == name)
                if (auto* handler = root->getComponent<combat::BaseDamageHandler>()) return handler;
        throw CommandFailed(name + " has no hit points");
    };

    driver.addCommand("hitpoints", "hitpoints NAME [VALUE]", [handlerOf](Driver&, const Command& c) {
        Driver::require(c, 1, 2);
        const int hitPoints = handlerOf(c.words[0])->HitPoints();
        fmt::print("{} hitpoints {}\n", c.words[0], hitPoints);
        std::fflush(stdout);
        // Compared as text, so the word has to be written as the number prints: 100 matches, 0100
        // does not.
        if (c.words.size() == 2 && std::to_string(hitPoints) != c.words[1])
            throw CommandFailed(fmt::format("{} has {} hit points, not {}", c.words[0], hitPoints, c.words[1]));
    });

    // Waits until the tutorial stands at step N of its list, with that step's overlay open and the interface free;
    // with `off`, until no tutorial runs.
    driver.addCommand("tutorial", "tutorial STEP|off [S]", [&game](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        // Looked up at each test and not kept, so a service that appears during the wait is found.
        const auto service = [] { return framework::App::get<services::ITutorialService>(); };
        const bool off = c.words[0] == "off";
        int step = -1;
        if (!off) {
            try {
                step = std::stoi(c.words[0]);
            } catch (const std::exception&) {
                throw CommandFailed("not a tutorial step: " + c.words[0]);
            }
            // The step is used as an index into TutorialList below, so it must lie inside the
            // list.
            if (step < 0 || step >= static_cast<int>(services::TutorialList.size()))
                throw CommandFailed("no tutorial step " + c.words[0]);
        }
        const auto at = [&] {
            const services::ITutorialService* tutorial = service();
            // No service at all counts as off.
            if (off) return !tutorial || !tutorial->IsTutorialRun();
            if (!tutorial || !tutorial->IsTutorialRun() || tutorial->TutorialStep() != step) return false;
            // A lock means that the interface does not take input yet, even if the step has
            // already been reached.
            if (game.world().findObjectOfType<framework::UILocker>()) return false;
            // The overlay must be of this step's type and not on its way out, so the closing
            // overlay of an earlier step does not end the wait.
            for (const auto* overlay : game.world().findObjectsOfType<ui::tutorial::MainMenuTutorialDialog>())
                if (overlay->type() == services::TutorialList[static_cast<std::size_t>(step)] && !overlay->closing()) return true;
            return false;
        };
        const bool reached = d.waitFor(at, d.timeoutFrom(c, 1));
        // Read again after the wait, so the line printed gives the present state also when the
        // time ran out.
        const services::ITutorialService* tutorial = service();
        const bool running = tutorial && tutorial->IsTutorialRun();
        fmt::print("tutorial {}\n", running ? std::to_string(tutorial->TutorialStep()) : std::string("off"));
        std::fflush(stdout);
        if (!reached)
            throw CommandFailed(
                off ? std::string("the tutorial still runs")
                    : fmt::format("the tutorial is at {}, not at step {} with its overlay open and the "
                                  "interface free",
                                  running ? "step " + std::to_string(tutorial->TutorialStep()) : std::string("no step"), step));
    });

    // Destroys one tank by its name in the scene, or with `side N` every tank of that side, the player's own among
    // them: a side that loses them all loses the battle.
    driver.addCommand("kill", "kill NAME | kill side N", [handlerOf, &game](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        if (c.words.size() == 1) {
            combat::BaseDamageHandler* handler = handlerOf(c.words[0]);
            // Invulnerability is set to zero first, so that none is left running when the tank is
            // told to destroy itself. The side form below keeps the same order.
            handler->SetInvulnerabilty(0, 0);
            handler->DestroySelf();
            return;
        }
        if (c.words[0] != "side" || (c.words[1] != "0" && c.words[1] != "1")) throw CommandFailed("kill side wants 0 or 1");
        const std::int32_t side = c.words[1] == "0" ? 0 : 1;
        int killed = 0;
        for (combat::TankDamageHandler* tank : game.world().findObjectsOfType<combat::TankDamageHandler>())
            if (tank->pathIndex() == side && tank->HitPoints() > 0) {
                tank->SetInvulnerabilty(0, 0);
                tank->DestroySelf();
                ++killed;
            }
        // Killing nobody is a failure, so a script does not go on as if the side had lost its
        // tanks.
        if (killed == 0) throw CommandFailed("side " + c.words[1] + " has no tank in the field");
        d.step();
    });

    driver.addCommand("ability", "ability NAME CODE", [&game](Driver&, const Command& c) {
        Driver::require(c, 2, 2);
        engine::GameObject* tank = nullptr;
        // The loop runs to the end, so with several roots of one name the last is taken.
        for (engine::GameObject* root : game.world().roots())
            if (root->name() == c.words[0]) tank = root;
        if (!tank) throw CommandFailed(c.words[0] + " is not in the scene");
        // Without current assets the settings are null as well, and both cases end in the same
        // message.
        auto settings =
            engine::Assets::current() ? combat::AbilityController::LoadSettings(*engine::Assets::current(), c.words[1]) : nullptr;
        if (!settings) throw CommandFailed("no ability " + c.words[1]);
        auto* abilities = tank->getComponent<combat::AbilityController>();
        // A tank that has no abilities of its own gets a controller here, so any root object can
        // be named.
        if (!abilities) abilities = &tank->addComponent<combat::AbilityController>();
        abilities->CreateAbilities({settings});
        // One setting was passed above, and the ability in slot 0 is taken as the one made from
        // it.
        if (!abilities->Ability(0)->ActivateAbility()) throw CommandFailed(c.words[1] + " cannot be used now");
    });

    // The scene that the game itself went to, by its path in the scene list.
    driver.addCommand("until-scene", "until-scene PATH [S]", [&game](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        auto* scenes = game.world().system<engine::SceneManager>();
        if (!scenes) throw CommandFailed("the game has no scenes");
        // Gives the active scene's path, or an empty text when its index lies outside the list.
        // Evaluated at each test, since the scene changes during the wait.
        const auto active = [scenes] {
            const int index = scenes->activeScene();
            const auto& list = scenes->buildList();
            return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : std::string();
        };
        if (!d.waitFor([&] { return active() == c.words[0]; }, d.timeoutFrom(c, 1)))
            throw CommandFailed(fmt::format("the game is in {}, not {}", active().empty() ? "no scene" : active(), c.words[0]));
    });

    // Opens a view as the game asks for one; the creation options are the sum of their flags.
    driver.addCommand("dialog", "dialog VIEW [OPTIONS]", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        const auto view = engine::ParseEnum<framework::ViewName>(c.words[0]);
        if (!view) throw CommandFailed("no view " + c.words[0]);
        // Zero, no option set, stands when the second word is left out.
        int options = 0;
        if (c.words.size() == 2) {
            try {
                // Flags with the values 1 and 4, for example, are given together as 5.
                options = std::stoi(c.words[1]);
            } catch (const std::exception&) {
                throw CommandFailed("not creation options: " + c.words[1]);
            }
        }
        framework::App::SharedNotificationDispatcher().dispatch(
            framework::NotificationType::ShowDialog,
            framework::ShowDialogNotificationParams::Get(*view, static_cast<framework::DialogCreationOptions>(options)));
        d.step();
    });

    // A bot match on an arena of the scene list, in an offline room of the mode (0 solo, 1 team), as the lobby's
    // search gives a player of a bot-only rank.
    driver.addCommand("battle", "battle SCENE MODE", [&game](Driver& d, const Command& c) {
        Driver::require(c, 2, 2);
        auto* multiplayer = framework::App::get<match::TandemMultiplayerService>();
        auto* scenes = game.world().system<engine::SceneManager>();
        if (!multiplayer || !scenes) throw CommandFailed("the game has no multiplayer service");
        const int scene = std::stoi(c.words[0]);
        const int mode = std::stoi(c.words[1]);
        // Arena scenes begin at index 3, the same bound the career uses to tell that it is in a
        // battle; the scene count itself is already out of range.
        if (scene < 3 || scene >= scenes->sceneCount() || mode < 0 || mode > 1) throw CommandFailed("no such arena or mode");
        // Comes before the join, so that the room is made offline.
        multiplayer->SwitchToOffline();
        multiplayer->JoinRandomRoom(scene, static_cast<match::GameMode>(mode), 6);
        d.step();
        // Checked before the load: otherwise the arena could come up without a room that belongs
        // to it.
        if (multiplayer->TargetGameLevel() != scene) throw CommandFailed("no room was made");
        auto load = scenes->loadScene(scene);
        d.step();
        if (load->failed()) throw CommandFailed("the arena did not load");
    });

    // Waits for the running match to reach a phase (NotStarted, Playing, GameEnd), then prints the scores and roster.
    driver.addCommand("match", "match PHASE [S]", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        // The position of a name is compared with the numeric value of the phase, so this order
        // has to match match::GamePhase.
        const std::string names[] = {"NotStarted", "Playing", "GameEnd"};
        const auto wanted = std::find(std::begin(names), std::end(names), c.words[0]);
        if (wanted == std::end(names)) throw CommandFailed("no such phase " + c.words[0]);
        auto* service = framework::App::get<match::IGameService>();
        // Asks the service at each test, because the controller may come into being during the
        // wait; null counts as a phase not reached.
        auto controller = [&] { return service ? service->gameController() : nullptr; };
        const bool reached =
            d.waitFor([&] { return controller() && static_cast<int>(controller()->phase()) == wanted - std::begin(names); },
                      d.timeoutFrom(c, 1));
        // Printed after a timeout too, and ahead of the failure, so the scores show how far the
        // match had come.
        if (auto* mode = service ? service->gameMode() : nullptr) {
            fmt::print("match {} side {} won {} tanks {}\n", c.words[0], mode->OurPlayerPathIndex(), mode->winnerState,
                       mode->DamageHandlers().size());
            if (const auto* points = mode->capturePoints()) {
                fmt::print("  scores {}:{}, points", points->playerScores()[0], points->playerScores()[1]);
                // For each point: its letter, its owner's side and its progress.
                for (const auto* point : points->capturePoints())
                    fmt::print(" {} {}/{}", point->letter(), point->OwnerId(), point->Progress());
                fmt::print("\n");
            }
            for (const auto& entry : mode->playerGameInfos())
                fmt::print("  {} {} side {} lives {} deaths {} kills {}\n", entry.isBot ? "bot" : "player", entry.name,
                           entry.team, entry.lifeCount, entry.deathCount, entry.killCount);
        }
        std::fflush(stdout);
        if (!reached) throw CommandFailed("the match did not reach " + c.words[0] + " in time");
    });

    // Waits until this peer's scene holds COUNT tanks in the field, PLAYERS of them players', then prints them one a
    // line by roster id: the owner's entry, the side, whether the tank itself is a bot's, and the entry's name.
    driver.addCommand("tanks", "tanks COUNT PLAYERS [S]", [&game](Driver& d, const Command& c) {
        Driver::require(c, 2, 3);
        std::size_t count = 0, players = 0;
        try {
            count = std::stoul(c.words[0]);
            players = std::stoul(c.words[1]);
        } catch (const std::exception&) {
            throw CommandFailed("tanks wants a number of tanks and a number of players' tanks");
        }
        // Collects the tanks anew on each call. Kept pointers could outlive a tank that is
        // destroyed between two steps.
        const auto inField = [&game] {
            std::vector<const combat::TankDamageHandler*> tanks;
            for (const combat::TankDamageHandler* tank : game.world().findObjectsOfType<combat::TankDamageHandler>())
                if (tank->HitPoints() > 0) tanks.push_back(tank);
            // Ordering by roster id makes the printed lines independent of the order in which the
            // world holds its objects.
            std::ranges::sort(tanks, {}, &combat::TankDamageHandler::playerGameInfoId);
            return tanks;
        };
        const auto playersOf = [](const std::vector<const combat::TankDamageHandler*>& tanks) {
            return static_cast<std::size_t>(std::ranges::count_if(tanks, [](const auto* tank) { return !tank->isBot(); }));
        };
        const bool reached = d.waitFor(
            [&] {
                // Both numbers come from one snapshot and have to be equal; a tank too many keeps
                // the wait going just as one too few does.
                const auto tanks = inField();
                return tanks.size() == count && playersOf(tanks) == players;
            },
            d.timeoutFrom(c, 2));
        auto* service = framework::App::get<match::IGameService>();
        match::BaseGameMode* mode = service ? service->gameMode() : nullptr;
        // A snapshot taken after the wait, used for the print and for the message, so the two
        // agree.
        const auto tanks = inField();
        fmt::print("tanks {} players {}\n", tanks.size(), playersOf(tanks));
        for (const combat::TankDamageHandler* tank : tanks) {
            // The entry may be missing, with no mode or an unknown id; the tank is then listed
            // with "?" for its name.
            const match::PlayerGameInfo* entry = mode ? mode->GetGameInfoById(tank->playerGameInfoId()) : nullptr;
            fmt::print("  tank {} side {} {} {}\n", tank->playerGameInfoId(), tank->pathIndex(), tank->isBot() ? "bot" : "player",
                       entry ? entry->name : std::string("?"));
        }
        std::fflush(stdout);
        if (!reached)
            throw CommandFailed(fmt::format("the scene holds {} tanks, {} of them players', not {} and {}", tanks.size(),
                                            playersOf(tanks), count, players));
    });

    // The mouse wheel over a point: the pinch of a desktop, away from the player zooms in.
    driver.addCommand("wheel", "wheel X Y NOTCHES", [](Driver& d, const Command& c) {
        Driver::require(c, 3, 3);
        // The pointer is moved first, so that the wheel turns over the given point.
        engine::Input::feedMouseMove(Point(d, c, 0));
        try {
            engine::Input::feedMouseWheel(std::stof(c.words[2]));
        } catch (const std::exception&) {
            throw CommandFailed("not a number of notches: " + c.words[2]);
        }
        d.step();
    });
    // Opens a view as the game's own code does, for the views that no scene opens yet: with a tab, the main menu
    // stands on that tab first; with tank=ID, the view shows that tank.
    driver.addCommand("show", "show VIEW [TAB] [tank=ID]", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 3);
        const auto view = engine::ParseEnum<framework::ViewName>(c.words[0]);
        if (!view) throw CommandFailed("no view named " + c.words[0]);
        // Stays empty unless a tank is named, and travels with the dialog request to the view.
        std::any data;
        // The tabs' screens open without a shroud, as the tab bar opens them.
        const bool tabView = *view == framework::ViewName::BattleScreen || *view == framework::ViewName::HangarScreen ||
                             *view == framework::ViewName::SkillTreeScreen || *view == framework::ViewName::ShopScreen;
        // The words after the view may come in either order; each is a tank= setting or else has
        // to be a tab's name.
        for (std::size_t i = 1; i < c.words.size(); ++i) {
            const std::string& word = c.words[i];
            if (word.starts_with("tank=")) {
                int id = 0;
                try {
                    id = std::stoi(word.substr(5));
                } catch (const std::exception&) {
                    throw CommandFailed("not a tank id: " + word);
                }
                data::TankRecord* tank = LoadedData(d).game().tankTable->GetRecordById(id);
                if (!tank) throw CommandFailed("no tank " + word.substr(5));
                // The value held is a data::TankRecord pointer, and std::any gives it back only to
                // a reader asking for exactly that type. The record itself stays in the game's
                // table.
                data = tank;
                continue;
            }
            static const std::pair<const char*, data::MainMenuTab> kTabs[] = {{"Lobby", data::MainMenuTab::Lobby},
                                                                              {"Hangar", data::MainMenuTab::Hangar},
                                                                              {"Mastery", data::MainMenuTab::Mastery},
                                                                              {"Shop", data::MainMenuTab::Shop}};
            const auto* tab = std::find_if(std::begin(kTabs), std::end(kTabs), [&](const auto& t) { return word == t.first; });
            if (tab == std::end(kTabs)) throw CommandFailed("no main-menu tab named " + word);
            auto* player = framework::App::get<app::PlayerDataFrameworkService>();
            if (!player || !player->playerData()) throw CommandFailed("the game has no player data");
            // Called for its effect: the databases are loaded before the main menu is asked to
            // open on a tab.
            LoadedData(d);
            // Set before the request below, so that the view finds the tab already chosen.
            player->playerData()->mainMenuTab = tab->second;
        }
        framework::App::SharedNotificationDispatcher().dispatch(
            framework::NotificationType::ShowDialog,
            framework::ShowDialogNotificationParams::Get(
                *view, tabView ? framework::DialogCreationOptions::NoShroud : framework::DialogCreationOptions::None, data));
        d.step();
    });
    // Puts items into the player's inventory, as a chest would: a tank's cards (its item id) or any other item.
    driver.addCommand("grant", "grant ITEM COUNT", [](Driver& d, const Command& c) {
        Driver::require(c, 2, 2);
        int item = 0, count = 0;
        try {
            item = std::stoi(c.words[0]);
            count = std::stoi(c.words[1]);
        } catch (const std::exception&) {
            throw CommandFailed("grant needs an item id and a count");
        }
        app::GameData& data = LoadedData(d);
        // An id unknown to the game's table is refused before the inventory is touched.
        if (!data.game().itemTable->GetRecordById(item)) throw CommandFailed("no item " + c.words[0]);
        data.user().userInventory->AddItem(item, count, data::IncomeItemReasons::LobbyChestOpen);
        d.step();
    });

    // How many of an item the player holds; with COUNT, it must be that many.
    driver.addCommand("inventory", "inventory ITEM [COUNT]", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        int item = 0;
        try {
            item = std::stoi(c.words[0]);
        } catch (const std::exception&) {
            throw CommandFailed("not an item id: " + c.words[0]);
        }
        // Reads the inventory table as it stands, without a step; "grant" has already taken its
        // own.
        const int held = LoadedData(d).user().userInventory->GetItemCount(item);
        fmt::print("inventory {} {}\n", item, held);
        std::fflush(stdout);
        // A text comparison after the print, so the failing count is in the output as well.
        if (c.words.size() == 2 && std::to_string(held) != c.words[1])
            throw CommandFailed(fmt::format("the player holds {} of item {}, not {}", held, item, c.words[1]));
    });

    // Sends a notification without a parameter on the game's bus, as the match does (ShowGameScreen, SpectatorMode).
    driver.addCommand("notify", "notify TYPE", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 1);
        const auto type = engine::ParseEnum<framework::NotificationType>(c.words[0]);
        if (!type) throw CommandFailed("no such notification " + c.words[0]);
        framework::App* application = framework::App::Instance();
        if (!application) throw CommandFailed("the game has no application object");
        application->dispatch(*type);
        d.step();
    });

    // Plays the battle through the player's own controls: picks the first tank offered, drives to the nearest point
    // the own side does not hold, turns the view onto the nearest enemy with the mouse, fires and uses abilities.
    driver.addCommand("autopilot", "autopilot on|off", [&game](Driver& d, const Command& c) {
        Driver::require(c, 1, 1);
        if (c.words[0] != "on" && c.words[0] != "off") throw CommandFailed("autopilot on or autopilot off");
        // Anything but "on" has been narrowed to "off" by the test above. Repeating "on" replaces
        // the pilot with a new one.
        SetAutopilot(game, c.words[0] == "on");
        d.step();
    });

    // A number of the local player's battle tank, as its record and its skills made it; with VALUE, the number
    // must be that. Fields: maxSpeed, turnAroundSpeed, turningAround (1 while it turns round), heading (degrees),
    // reverseShare, fullHitPoints, frontArmor, damage,
    // criticalChance, shotDelay, minSpread, maxSpread, spreadRecovery, abilityReload, and skillN (the add and mul
    // sums of skill kind N that the tank carries, for the kinds that act only on a hit).
    driver.addCommand("own-tank", "own-tank FIELD [VALUE]", [&game](Driver&, const Command& c) {
        Driver::require(c, 1, 2);
        auto* camera = game.world().findObjectOfType<combat::Bulwark_MainCamera>();
        // Follows the camera to find the player's own tank among those in the field; between two
        // lives there may be none.
        engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
        if (!tank) throw CommandFailed("the player has no tank in battle");
        const auto* drive = tank->getComponent<combat::PathTankController>();
        const auto* handler = tank->getComponent<combat::TankDamageHandler>();
        const auto* motor = tank->getComponentInChildren<combat::BaseWeaponMotor>();
        const auto* abilities = tank->getComponent<combat::AbilityController>();
        // Drive, handler and weapon are needed by most fields and tested together. The ability
        // controller may be missing and is tested by the fields that use it.
        if (!drive || !handler || !motor) throw CommandFailed("the player's tank is not armed yet");
        const std::string& field = c.words[0];
        std::string value;
        // Four significant digits: 12.3456 becomes 12.35 and 123456 becomes 1.235e+05. An expected
        // VALUE has to be written in this form.
        const auto number = [](double v) { return fmt::format("{:.4g}", v); };
        if (field == "maxSpeed")
            value = number(drive->Stats().maxSpeed);
        else if (field == "turnAroundSpeed")
            value = number(drive->changeDirectionSpeed);
        else if (field == "turningAround")
            value = drive->ChangingDirection() ? "1" : "0";
        else if (field == "heading")
            value = fmt::format("{:.0f}", tank->transform().eulerAngles().y);
        else if (field == "reverseShare")
            value = number(drive->backwardSpeedPercent);
        else if (field == "fullHitPoints")
            value = number(handler->StartHitPoints());
        else if (field == "damage")
            value = number(motor->damage);
        else if (field == "criticalChance")
            value = number(motor->criticalChanse);
        else if (field == "shotDelay")
            value = number(motor->timeBetweenShots);
        else if (field == "minSpread")
            value = number(motor->spreadAngleMin);
        else if (field == "maxSpread")
            value = number(motor->spreadAngleMax);
        else if (field == "spreadRecovery")
            value = number(motor->spreadDownDuration);
        else if (field == "frontArmor") {
            // The value stays empty when no front zone is found, which the test after the chain
            // reports; with several, the last one counts.
            for (const auto* zone : tank->getComponentsInChildren<combat::BaseDamageZone>(true))
                if (zone->damageZoneType == combat::DamageZoneTypes::Front) value = number(zone->armorMod);
        } else if (field == "abilityReload") {
            // The first slot stands for the reload time; other slots are not read.
            const combat::BaseActiveAbility* first = abilities ? abilities->Ability(0) : nullptr;
            if (!first) throw CommandFailed("the player's tank has no ability");
            value = number(first->reloadTime);
        } else if (field == "abilities") {
            // Joins the names with commas and passes over empty slots. With no ability at all the
            // text stays empty and the command fails below.
            for (const auto& ability :
                 abilities ? abilities->ActiveAbilities() : std::vector<engine::Ref<combat::BaseActiveAbility>>{})
                if (ability) value += fmt::format("{}{}", value.empty() ? "" : ",", data::AbilityTypeName(ability->abilityType));
        } else if (field.starts_with("skill") && field != "skills") {
            // Stays -1 when no number follows "skill", so that case and a number outside 0 to 18
            // are refused together.
            int kind = -1;
            try {
                kind = std::stoi(field.substr(5));
            } catch (const std::exception&) {
            }
            if (kind < 0 || kind > 18) throw CommandFailed("no skill kind " + field.substr(5));
            const combat::SkillSums sums = combat::SkillParam::CalcValue(drive->Skills(), static_cast<combat::SkillType>(kind));
            // Both sums in one value, add before mul: an add of 5 and a mul of 0.1 print as 5/0.1.
            value = number(sums.add) + "/" + number(sums.mul);
        } else if (field == "skills") {
            // One entry per skill the tank carries, as id:add:mul, separated by commas and not
            // summed by kind.
            for (const combat::SkillParam& skill : drive->Skills())
                value += fmt::format("{}{}:{}:{}", value.empty() ? "" : ",", skill.idSkill, number(skill.addParam),
                                     number(skill.mulParam));
        } else {
            throw CommandFailed("no tank field " + field);
        }
        // The field is a known one, but this tank has nothing for it; unknown names have already
        // failed in the chain.
        if (value.empty()) throw CommandFailed("the player's tank has no " + field);
        fmt::print("own-tank {} {}\n", field, value);
        std::fflush(stdout);
        // Compares the formatted text and not the numbers: 12.350 does not match 12.35.
        if (c.words.size() == 2 && value != c.words[1])
            throw CommandFailed(fmt::format("the player's tank has {} {}, not {}", field, value, c.words[1]));
    });

    // Answers the store's purchase sheet as the player would: confirm pays, cancel declines; with a product id the
    // sheet must be showing that product. A purchase of a product paid earlier shows no sheet at all.
    driver.addCommand("sheet", "sheet confirm|cancel [PRODUCT]", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        framework::App* application = framework::App::Instance();
        // The sheet is kept in the application's injection map as an untyped pointer, so the cast
        // relies on the type it was registered under.
        const auto* binding = application ? application->injectionMap().find(typeid(platform::PurchaseSheet)) : nullptr;
        auto* sheet = binding ? static_cast<platform::PurchaseSheet*>(binding->object) : nullptr;
        if (!sheet) throw CommandFailed("the game has no purchase sheet");
        const std::optional<platform::PurchaseSheetRequest> request = sheet->pendingSheet();
        if (!request) throw CommandFailed("no purchase sheet is showing");
        // Tested before either answer is given, so a sheet for another product is left standing,
        // neither paid nor declined.
        if (c.words.size() == 2 && request->productId != c.words[1])
            throw CommandFailed("the sheet shows " + request->productId + ", not " + c.words[1]);
        if (c.words[0] == "confirm")
            sheet->confirm();
        else if (c.words[0] == "cancel")
            sheet->cancel();
        else
            throw CommandFailed("sheet confirm or sheet cancel");
        d.step();
    });

    // Starts offers as the game does: "double" as at the first battle after the tutorial, "rank N" as at a rank-up
    // to N, "starter" the starter pack.
    driver.addCommand("offer", "offer starter|double|rank N", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        // The result is not needed; the call makes sure that the databases are loaded before an
        // offer is started.
        LoadedData(d);
        auto* offers = framework::App::get<services::IOffersService>();
        if (!offers) throw CommandFailed("the game has no offers service");
        // The word count is part of each case, so a superfluous word, as in "starter 3", ends in
        // the usage message and starts nothing.
        if (c.words[0] == "starter" && c.words.size() == 1) {
            offers->StartStarterPackOffer();
        } else if (c.words[0] == "double" && c.words.size() == 1) {
            offers->StartDoubleStarterPackOffer();
        } else if (c.words[0] == "rank" && c.words.size() == 2) {
            try {
                offers->StartRankOffer(std::stoi(c.words[1]));
            } catch (const std::exception&) {
                throw CommandFailed("offer rank needs a rank");
            }
        } else {
            throw CommandFailed("offer starter, offer double or offer rank N");
        }
        d.step();
    });

    // Leaves a chest as a won battle's settlement does: stored at once in the first free slot, and parked for the
    // battle tab's flight, which shows it landing there. With every slot full nothing is stored or parked.
    driver.addCommand("won-chest", "won-chest CHEST", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 1);
        int id = 0;
        try {
            id = std::stoi(c.words[0]);
        } catch (const std::exception&) {
            throw CommandFailed("won-chest needs a chest id");
        }
        app::GameData& data = LoadedData(d);
        data::ChestRecord* chest = data.game().chestTable->GetRecordById(id);
        if (!chest) throw CommandFailed("no chest " + c.words[0]);
        auto* player = framework::App::get<app::PlayerDataFrameworkService>();
        // Checked before the slot is filled, so a failure here leaves no chest stored without its
        // parked reward.
        if (!player || !player->playerData()) throw CommandFailed("the game has no player data");
        // A negative slot means that none is free.
        const int slot = data.user().user->GetFreeChestSlot();
        if (slot >= 0) data.user().user->SetChestToSlot(slot, chest->id);
        // Both reward fields are written in either case. With no free slot they become null and
        // negative, which also clears a reward left from an earlier call.
        player->playerData()->BattleChestReward = slot >= 0 ? chest : nullptr;
        player->playerData()->BattleChestRewardSlot = slot;
        d.step();
    });

    // Plays as a careless hand would, from a seed, for S seconds of game time (60 by default): taps, mostly on
    // buttons that a tap would reach and now and then anywhere, drags, held keys, the purchase sheet answered either
    // way, short pauses of the application and jumps of the wall clock by minutes to days. Like every command it
    // fails on an error in the log; it also fails when the interface stays locked for 30 s together.
    driver.addCommand("monkey", "monkey SEED [S]", [&game](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        std::uint32_t seed = 0;
        try {
            seed = static_cast<std::uint32_t>(std::stoul(c.words[0]));
        } catch (const std::exception&) {
            throw CommandFailed("monkey needs a seed, not " + c.words[0]);
        }
        const double seconds = c.words.size() > 1 ? d.parseSeconds(c.words[1]) : 60.0;
        // One generator serves all the choices, so a seed repeats a run as long as the game itself
        // behaves the same, for what shows on the screen decides which numbers are drawn.
        std::mt19937 random(seed);
        const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
        const auto between = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
        static constexpr const char* kKeys[] = {"w", "a", "s", "d", "space", "1", "2", "3", "z", "escape", "return", "g", "v"};
        const engine::World& world = game.world();
        const double start = world.time().unscaledTime();
        // Negative means that the state does not hold now; otherwise it is the time at which it
        // began.
        double lockedSince = -1, strandedSince = -1;
        int taps = 0, buttons = 0, drags = 0, keys = 0, sheets = 0, pauses = 0, jumps = 0;
        // Tested at the start of a turn, so the last action may run a little past S.
        while (world.time().unscaledTime() - start < seconds) {
            const double now = world.time().unscaledTime();
            const bool locked = game.world().findObjectOfType<framework::UILocker>() != nullptr;
            // One turn without a lock clears the start time, so the 30 s have to be without a
            // break as seen from turn to turn.
            if (!locked)
                lockedSince = -1;
            else if (lockedSince < 0)
                lockedSince = now;
            else if (now - lockedSince > 30)
                throw CommandFailed(fmt::format("monkey {}: the interface stayed locked for 30 s", seed));
            const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width()),
                                      static_cast<float>(engine::Screen::height())};
            const auto anywhere = [&] {
                // The braces fix the order of evaluation: x is drawn before y, so a seed gives the
                // same points whichever compiler built this.
                return engine::vec2{static_cast<float>(between(0, screen.width)), static_cast<float>(between(0, screen.height))};
            };
            framework::App* application = framework::App::Instance();
            const auto* binding = application ? application->injectionMap().find(typeid(platform::PurchaseSheet)) : nullptr;
            auto* sheet = binding ? static_cast<platform::PurchaseSheet*>(binding->object) : nullptr;
            // On about half the turns a pending sheet is left alone, and the taps below have to
            // cope with it standing there.
            if (sheet && sheet->pendingSheet() && chance(0.5)) {
                if (chance(0.5))
                    sheet->confirm();
                else
                    sheet->cancel();
                ++sheets;
                d.step();
                // Skips the rest of the turn with its pause; the step above has already let time
                // pass.
                continue;
            }
            // The buttons a tap would reach: shown, pressable and not covered by anything else. In the lobby, with
            // none for a minute and nothing loading, the player has no way forward (a battle also takes keys and
            // drags, so there it may rightly show none).
            const std::vector<ReachableButton> reachable = ReachableButtons(game);
            // A reachable button, a lock or another scene clears the timer. A lock has its own
            // limit above and is not counted twice.
            if (!reachable.empty() || locked || game.world().activeScene() != framework::Scenes::MainMenu)
                strandedSince = -1;
            else if (strandedSince < 0)
                strandedSince = now;
            else if (now - strandedSince > 60)
                throw CommandFailed(fmt::format("monkey {}: no button could be reached for a minute", seed));
            // The draws follow one another: half the turns go to buttons, 15 % to taps anywhere,
            // 10.5 % to drags, 19.6 % to keys, and about 2.5 % each to pauses and clock jumps.
            if (chance(0.5)) {
                // The range for the draw would be invalid for an empty list; such a turn passes
                // with the pause alone.
                if (!reachable.empty()) {
                    Press(d, reachable[std::uniform_int_distribution<std::size_t>(0, reachable.size() - 1)(random)].centre);
                    ++buttons;
                }
            } else if (chance(0.3)) {
                Press(d, anywhere());
                ++taps;
            } else if (chance(0.3)) {
                const engine::vec2 from = anywhere(), to = anywhere();
                // The drag is spread over 2 to 30 frames, so it ranges from a flick to a slow
                // pull.
                const int frames = std::uniform_int_distribution<int>(2, 30)(random);
                engine::Input::feedMouseMove(from);
                engine::Input::feedMouseButton(engine::MouseButton::Left, true, from);
                for (int i = 1; i <= frames; ++i) {
                    engine::Input::feedMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
                    d.step();
                }
                engine::Input::feedMouseButton(engine::MouseButton::Left, false, to);
                d.step();
                ++drags;
            } else if (chance(0.8)) {
                // The result is used without a test, so each name in kKeys has to be one that
                // ParseKey() knows.
                const auto key =
                    engine::ParseKey(kKeys[std::uniform_int_distribution<std::size_t>(0, std::size(kKeys) - 1)(random)]);
                engine::Input::feedKey(*key, true);
                d.advance(between(0, 2));
                engine::Input::feedKey(*key, false);
                d.step();
                ++keys;
            } else if (chance(0.5)) {
                // Paused and resumed with no step in between: the game gets both changes before
                // its next frame.
                game.world().setPaused(true);
                game.world().setPaused(false);
                d.step();
                ++pauses;
            } else {
                // Between a minute and three days, 60 to 259200 s. The loop's own limits read the
                // world's time and not this clock.
                engine::WallClock::advance(between(60, 3 * 86400));
                ++jumps;
            }
            d.advance(between(0.05, 1));
        }
        const auto* scenes = game.world().system<engine::SceneManager>();
        // Reached when the whole time was played through; a failed run names its seed in the
        // message, so it can be started again.
        fmt::print("monkey {}: {} buttons, {} taps, {} drags, {} keys, {} sheets, {} pauses, {} clock jumps; scene {}\n", seed,
                   buttons, taps, drags, keys, sheets, pauses, jumps, scenes ? scenes->activeScene() : -1);
        std::fflush(stdout);
    });

    // Settles a won battle's rating as the result does: the rank held before waits for the battle tab's rank-up, the
    // rating and its rank move to RATING, and every reward it reaches becomes claimable.
    driver.addCommand("won-rating", "won-rating RATING", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 1);
        int rating = 0;
        try {
            rating = std::stoi(c.words[0]);
        } catch (const std::exception&) {
            throw CommandFailed("won-rating needs a rating");
        }
        app::GameData& data = LoadedData(d);
        auto* player = framework::App::get<app::PlayerDataFrameworkService>();
        if (!player || !player->playerData()) throw CommandFailed("the game has no player data");
        data::UserRecord& record = data.user().user->Current();
        // The old rank has to be kept before the record is changed; read later, it would already
        // be the new one and no rise would show.
        player->playerData()->OldRank = record.playerRank;
        record.playerRating = rating;
        // A rating for which the table has no rank leaves the rank as it was, while the rating
        // itself still changes.
        if (const data::PlayerRankRecord* rank = data.game().playerRankTable->GetRecordByRaiting(rating))
            record.playerRank = rank->id;
        // Saved once, after rating and rank are both set, so the stored record does not hold one
        // without the other.
        record.Save();
        // Follows the save, so the rewards are checked with the record already settled.
        data.user().userRaitingReward->CheckRaiting(rating);
        d.step();
    });
}

}  // namespace driver
