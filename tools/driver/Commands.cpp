#include "Commands.h"

#include "app/DataServices.h"
#include "app/Game.h"
#include "app/GameData.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserInventoryTable.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/render/Display.h"
#include "engine/render/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/ViewName.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace driver {

engine::World& GameHost::world() { return _game.world(); }

void GameHost::frame(double seconds, bool draw) {
    engine::Display* display = _game.display();
    if (display) display->pollEvents(&_game.world());
    _game.world().frame(seconds, draw && display);
    engine::Input::endFrame(seconds);
}

namespace {

engine::CanvasSystem& Canvas(app::Game& game) {
    auto* canvas = game.world().system<engine::CanvasSystem>();
    if (!canvas) throw CommandFailed("the game has no interface");
    return *canvas;
}

engine::vec2 Point(const Driver& d, const Command& c, std::size_t at) {
    (void)d;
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

engine::GameObject& Require(Driver& d, const std::string& name) {
    engine::GameObject* found = d.findShown(name);
    if (!found) throw CommandFailed(name + " is not shown");
    return *found;
}

bool IsInside(const engine::GameObject* inner, const engine::GameObject& outer) {
    for (const engine::GameObject* o = inner; o; o = o->parent())
        if (o == &outer) return true;
    return false;
}

void Press(Driver& d, engine::vec2 at) {
    engine::Input::feedMouseMove(at);
    engine::Input::feedMouseButton(engine::MouseButton::Left, true, at);
    d.step();
    engine::Input::feedMouseButton(engine::MouseButton::Left, false, at);
    d.step();
}

/// The game's data with both databases loaded: when the game has not started loading them yet, the driver does.
app::GameData& LoadedData(Driver& d) {
    framework::App* application = framework::App::Instance();
    app::GameData* data = application ? application->gameObject().getComponent<app::GameData>() : nullptr;
    if (!data || !data->isOpen()) throw CommandFailed("the game has no player data");
    if (!data->user().WasInited()) {
        data->game().Init(*data);
        const bool loaded = d.waitFor(
            [data] { return data->user().WasInited() || !data->game().LastError().empty() || !data->user().LastError().empty(); },
            d.options().defaultTimeout);
        const std::string error = !data->game().LastError().empty() ? data->game().LastError() : data->user().LastError();
        if (!error.empty()) throw CommandFailed("the databases did not load: " + error);
        if (!loaded) throw CommandFailed("the databases did not load in time");
    }
    return *data;
}

engine::Label* LabelOf(engine::GameObject& object) {
    if (auto* label = object.getComponent<engine::Label>()) return label;
    return object.getComponentInChildren<engine::Label>();
}

}  // namespace

void AddGameCommands(Driver& driver, app::Game& game) {
    driver.setShownTest(
        [&game](const engine::GameObject& object) { return Shown(game.world().system<engine::CanvasSystem>(), object); });

    driver.addCommand("tap", "tap NAME | tap X Y", [&game](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        if (c.words.size() == 2) return Press(d, Point(d, c, 0));
        engine::GameObject& target = Require(d, c.words[0]);
        auto* rect = target.getComponent<engine::RectTransform>();
        if (!rect) throw CommandFailed(c.words[0] + " is not part of the interface");
        Canvas(game).layout();
        const engine::vec2 centre = rect->screenRect().center();
        engine::GameObject* top = Canvas(game).raycast(centre);
        if (top && !IsInside(top, target) && !IsInside(&target, *top))
            throw CommandFailed(fmt::format("{} is covered by {}", c.words[0], top->name()));
        Press(d, centre);
    });

    driver.addCommand("drag", "drag X1 Y1 X2 Y2 S", [](Driver& d, const Command& c) {
        Driver::require(c, 5, 5);
        const engine::vec2 from = Point(d, c, 0);
        const engine::vec2 to = Point(d, c, 2);
        const double seconds = d.parseSeconds(c.words[4]);
        const int frames = std::max(1, static_cast<int>(std::ceil(seconds / d.options().frameSeconds)));
        engine::Input::feedMouseMove(from);
        engine::Input::feedMouseButton(engine::MouseButton::Left, true, from);
        d.step();
        for (int i = 1; i <= frames; ++i) {
            engine::Input::feedMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            d.step();
        }
        engine::Input::feedMouseButton(engine::MouseButton::Left, false, to);
        d.step();
    });

    driver.addCommand("key", "key KEY S", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        const auto key = engine::ParseKey(c.words[0]);
        if (!key) throw CommandFailed("no key named " + c.words[0]);
        engine::Input::feedKey(*key, true);
        d.step();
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
        if (found == list.end()) found = list.insert(list.end(), c.words[0]);
        const int index = static_cast<int>(found - list.begin());
        scenes->setBuildList(std::move(list));
        auto load = scenes->loadScene(index);
        d.step();
        if (load->failed()) throw CommandFailed("the scene " + c.words[0] + " did not load");
    });

    driver.addCommand("type", "type TEXT", [](Driver& d, const Command& c) {
        engine::Input::feedText(c.rest);
        d.step();
    });

    driver.addCommand("expect", "expect NAME TEXT", [](Driver& d, const Command& c) {
        if (c.words.empty()) throw CommandFailed("expect needs a name and a text");
        engine::GameObject& object = Require(d, c.words[0]);
        engine::Label* label = LabelOf(object);
        if (!label) throw CommandFailed(c.words[0] + " has no label");
        const std::string wanted = c.restAfter(1);
        if (label->shownText() != wanted)
            throw CommandFailed(fmt::format("{} shows \"{}\", not \"{}\"", c.words[0], label->shownText(), wanted));
    });

    driver.addCommand("player", "player FIELD [VALUE]", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        std::string value;
        try {
            value = app::GameData::PlayerField(LoadedData(d).user(), c.words[0]);
        } catch (const std::invalid_argument& error) {
            throw CommandFailed(error.what());
        }
        fmt::print("{} {}\n", c.words[0], value);
        std::fflush(stdout);
        if (c.words.size() == 2 && value != c.words[1])
            throw CommandFailed(fmt::format("the player's {} is {}, not {}", c.words[0], value, c.words[1]));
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

    // The scene that the game itself went to, by its path in the scene list.
    driver.addCommand("until-scene", "until-scene PATH [S]", [&game](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        auto* scenes = game.world().system<engine::SceneManager>();
        if (!scenes) throw CommandFailed("the game has no scenes");
        const auto active = [scenes] {
            const int index = scenes->activeScene();
            const auto& list = scenes->buildList();
            return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : std::string();
        };
        if (!d.waitFor([&] { return active() == c.words[0]; }, d.timeoutFrom(c, 1)))
            throw CommandFailed(fmt::format("the game is in {}, not {}", active().empty() ? "no scene" : active(), c.words[0]));
    });

    // The mouse wheel over a point: the pinch of a desktop, away from the player zooms in.
    driver.addCommand("wheel", "wheel X Y NOTCHES", [](Driver& d, const Command& c) {
        Driver::require(c, 3, 3);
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
        std::any data;
        // The tabs' screens open without a shroud, as the tab bar opens them.
        const bool tabView = *view == framework::ViewName::BattleScreen || *view == framework::ViewName::HangarScreen ||
                             *view == framework::ViewName::SkillTreeScreen || *view == framework::ViewName::ShopScreen;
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
            LoadedData(d);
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
        if (!data.game().itemTable->GetRecordById(item)) throw CommandFailed("no item " + c.words[0]);
        data.user().userInventory->AddItem(item, count, data::IncomeItemReasons::LobbyChestOpen);
        d.step();
    });
    // Opens a view as the game asks for one; the creation options are the sum of their flags.
    driver.addCommand("dialog", "dialog VIEW [OPTIONS]", [](Driver& d, const Command& c) {
        Driver::require(c, 1, 2);
        const auto view = engine::ParseEnum<framework::ViewName>(c.words[0]);
        if (!view) throw CommandFailed("no view " + c.words[0]);
        int options = 0;
        if (c.words.size() == 2) {
            try {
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
}

}  // namespace driver
