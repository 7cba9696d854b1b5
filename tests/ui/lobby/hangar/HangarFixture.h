/*
 * Starts the real game headless for the hangar's tests and gives them short ways to its data,
 * services, dialogs and input. A start creates the game on a private folder, runs frames until the
 * subsystems and the player's data are ready, and sets up the dialog layers. Tests then act by
 * notifications or mouse input and run frames to see the effect, as nothing advances the world
 * between calls. Restart replaces the game but keeps the folder, so references and pointers taken
 * from the old run must be fetched again.
 */
#pragma once

#include "app/Game.h"
#include "app/GameData.h"
#include "data/DataContext.h"
#include "data/gamedb/DBManager.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserTable.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/core/App.h"
#include "framework/core/Subsystem.h"
#include "framework/ui/DialogsService.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/UISystemSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui::hangar::testing {

namespace fs = std::filesystem;

/// The whole game, with no window and no sound, in a player folder of its own that outlives one run of the game
/// so that a second run reads what the first one saved.
class HangarGame {
public:
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for several games within one process. Anything left in a folder of that name is deleted
    // first, so the first run starts with no saved player.
    explicit HangarGame(std::vector<std::string> playerWrites = {}) : _writes(std::move(playerWrites)) {
        static std::atomic<int> counter{0};
        _folder =
            fs::temp_directory_path() / ("treadline-hangar-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        Start();
    }
    ~HangarGame() {
        // The game goes before its folder, so that it cannot write there after the deletion. The
        // error code overload keeps a failed deletion from throwing out of the destructor.
        Stop();
        std::error_code error;
        fs::remove_all(_folder, error);
    }

    /// Ends the run and starts another on the same folder, as quitting and playing again does.
    void Restart(std::vector<std::string> playerWrites = {}) {
        // The old game has to be gone before the new one reads the folder. The writes are replaced
        // as well: with the default empty list the second run shows only what the first one saved.
        Stop();
        _writes = std::move(playerWrites);
        Start();
    }

    const fs::path& folderPath() const { return _folder; }
    engine::World& world() { return _game->world(); }
    app::GameData& data() { return *framework::App::Instance()->gameObject().getComponent<app::GameData>(); }
    data::DataContext& context() { return data().context(); }
    data::UserRecord& me() { return data().user().user->Current(); }
    data::UserInventoryTable& inventory() { return *data().user().userInventory; }
    template <class T>
    T* injected() {
        // The lookup is by the exact type, so T must be the type the service was bound under,
        // usually its interface; a type without a binding gives null.
        const auto* binding = framework::App::Instance()->injectionMap().find(typeid(T));
        return binding ? static_cast<T*>(binding->object) : nullptr;
    }
    data::IPlayerDataService& player() { return *injected<data::IPlayerDataService>(); }
    data::IDBDataService& db() { return *injected<data::IDBDataService>(); }
    framework::DialogsService& dialogs() { return *framework::App::get<framework::DialogsService>(); }

    // Each step is a thirtieth of a second. The world runs before the input's frame is ended, so a
    // press fed before the call is seen by that frame.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            _game->world().frame(1.0 / 30);
            engine::Input::endFrame(1.0 / 30);
        }
    }
    // The extra frame makes up for the cut to a whole number: 0.5 seconds gives 15 + 1 = 16
    // frames.
    void seconds(double s) { frames(static_cast<int>(s * 30) + 1); }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame. The default limit of 300 frames is ten seconds of game time.
    bool frameUntil(const std::function<bool()>& condition, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            frames();
        }
        return condition();
    }
    void dispatch(framework::NotificationType type, const framework::NotificationParams& params = {}) {
        framework::App::SharedNotificationDispatcher().dispatch(type, params);
    }

    /// Lets a view of another area open in its place as a plain message box; call it before the first dialog opens.
    void standInView(framework::ViewName view) {
        auto* settings = framework::App::get<framework::UISystemSettings>();
        // Names and templates are two lists matched by position, so both must grow together.
        settings->_names.push_back(view);
        settings->_prefabs.push_back(engine::Assets::current()->load<engine::Template>("UI/Alert"));
    }

    /// Opens a view as the game does and waits until it stands.
    template <class Dialog>
    Dialog* open(framework::ViewName view, std::any data = {},
                 framework::DialogCreationOptions options = framework::DialogCreationOptions::None) {
        dispatch(framework::NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(view, options, std::move(data)));
        // Twenty frames are two thirds of a second. A view that has not opened by then, or is of
        // another type than Dialog, comes back as null.
        frames(20);
        auto* dialog = dialogs().GetOpenedDialogByName(view);
        return dialog ? dynamic_cast<Dialog*>(dialog) : nullptr;
    }

    /// A press and release of the mouse at the middle of `object`, as a finger would give them; fails when something
    /// else is on top there.
    void tap(engine::GameObject& object) {
        auto* canvas = world().system<engine::CanvasSystem>();
        // Without a fresh layout, the rectangle and the raycast could still use positions from
        // before the last change.
        canvas->layout();
        auto* rect = object.getComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << object.name();
        const engine::vec2 at = rect->screenRect().center();
        engine::GameObject* top = canvas->raycast(at);
        bool inside = false;
        // The topmost hit is often a child, such as a button's label, so the walk goes up through
        // the parents and accepts the hit if it meets `object`.
        for (engine::GameObject* o = top; o; o = o->parent())
            if (o == &object) inside = true;
        ASSERT_TRUE(inside) << object.name() << " is covered by " << (top ? top->name() : std::string("nothing"));
        engine::Input::feedMouseMove(at);
        engine::Input::feedMouseButton(engine::MouseButton::Left, true, at);
        // Press and release need a frame each; fed together, the press would be over before a
        // frame could see it.
        frames();
        engine::Input::feedMouseButton(engine::MouseButton::Left, false, at);
        frames();
    }
    /// A press and release at a screen point, whatever is there.
    void pressAt(engine::vec2 at) {
        engine::Input::feedMouseMove(at);
        engine::Input::feedMouseButton(engine::MouseButton::Left, true, at);
        frames();
        engine::Input::feedMouseButton(engine::MouseButton::Left, false, at);
        frames();
    }
    // Takes a game object or any component that belongs to one, so the result of a lookup can be
    // passed on unchecked: null is reported as a failure here. The failed assertion leaves only
    // this helper, and the calling test goes on.
    template <class C>
    void tap(C* target) {
        ASSERT_NE(target, nullptr);
        if constexpr (std::is_same_v<C, engine::GameObject>)
            tap(*target);
        else
            tap(target->gameObject());
    }

    /// The label shown under `root` at `path`.
    static std::string textAt(engine::GameObject& root, const std::string& path) {
        engine::GameObject* object = root.find(path);
        // The two failures give different texts, each with the path, so a failed comparison tells
        // a missing object from one without a label.
        if (!object) return "<no " + path + ">";
        auto* label = object->getComponent<engine::Label>();
        return label ? label->text() : "<no label at " + path + ">";
    }

private:
    // The assertions return from a void function, so they can stand here but not in the
    // constructor itself. After a failure the constructor still finishes, with the game only
    // partly ready.
    void Start() {
        app::GameOptions options;
        options.dataFolder = _folder;
        options.server = "127.0.0.1:9";
        options.window = false;
        options.sound = false;
        // A fixed seed lets random draws begin the same way in each run.
        options.seed = 7;
        options.player = _writes;
        _game = std::make_unique<app::Game>(options);
        // The count is checked along with the status, because a list still being filled could have
        // all its present members running.
        ASSERT_TRUE(frameUntil([] {
            auto* app = framework::App::Instance();
            return app && app->subsystems().size() == 7 &&
                   framework::SubsystemsHaveStatus(app->subsystems(), framework::SubsystemStatus::Running);
        }));
        // If the start has not loaded the player's data, loading the game database is set off by
        // hand and the user data is awaited. Both databases' last errors go into the failure
        // message, since either can be the cause.
        if (!data().user().WasInited()) {
            data().game().Init(data());
            ASSERT_TRUE(frameUntil([this] { return data().user().WasInited(); }))
                << data().game().LastError() << data().user().LastError();
        }
        // The dialogs' layers, where the start-up sequence puts them.
        if (!dialogs().getBottomDialogsRootTransform()) {
            auto container = engine::Assets::current()->load<engine::Template>("UI/ViewsContainer");
            engine::GameObject& views = container->instantiate(world());
            world().dontDestroyOnLoad(views);
            dialogs().setBottomDialogsRootTransform(views.find("BottomLayer")).setTopDialogsRootTransform(views.find("TopLayer"));
        }
        frames(2);
    }
    void Stop() { _game.reset(); }

    fs::path _folder;
    std::vector<std::string> _writes;
    std::unique_ptr<app::Game> _game;
};

}  // namespace ui::hangar::testing
