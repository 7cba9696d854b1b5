#pragma once

#include "app/Game.h"
#include "app/GameData.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/InFlight.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "framework/core/App.h"
#include "framework/ui/DialogsService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::lobby::testing {

/// The whole game without a window, on a fresh player's folder, started up to the lobby.
class LobbyGame : public ::testing::Test {
protected:
    static constexpr int kLobbyScene = 1;
    static constexpr double kFrame = 1.0 / 30;

    /// Player fields written as the record loads; a finished tutorial and a name by default.
    virtual std::vector<std::string> playerWrites() const {
        return {"completeTutorialStages=4", "playerName=Scout", "gems=1000", "coins=5000"};
    }

    /// When the start-up has come far enough for the test: the lobby with its top panel by default.
    virtual bool started() {
        auto* service = framework::App::get<framework::DialogsService>();
        return world().activeScene() == kLobbyScene && service && service->GetOpenedDialogByName(framework::ViewName::TopPanel);
    }

    /// A window of this size to draw in (offscreen where SDL_VIDEODRIVER says so); none by default.
    virtual std::optional<glm::ivec2> window() const { return std::nullopt; }

    void SetUp() override {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("treadline-lobby-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        start(playerWrites());
    }

    /// Ends the game and starts it again on the same player's folder, as a player who comes back.
    void restart() {
        game.reset();
        engine::Input::reset();
        start({});
    }

    void start(const std::vector<std::string>& writes) {
        app::GameOptions options;
        options.dataFolder = folder;
        options.window = window().has_value();
        if (window()) {
            options.width = window()->x;
            options.height = window()->y;
        }
        options.sound = false;
        options.seed = 7;
        options.player = writes;
        game = std::make_unique<app::Game>(options);
        // The start-up sequence brings a named player past the tutorial to the lobby, as it does in the game.
        ASSERT_TRUE(until([this] { return started(); }, 30));
        data = framework::App::Instance()->gameObject().getComponent<app::GameData>();
        dialogs = framework::App::get<framework::DialogsService>();
        frames(3);
    }

    void TearDown() override {
        game.reset();
        engine::Input::reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    engine::World& world() { return game->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::InFlight::settle(2.0);
            world().frame(kFrame, false);
            engine::Input::endFrame(kFrame);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    bool until(const std::function<bool()>& done, double s) {
        for (int i = 0; i * kFrame < s; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    template <class T>
    T* find() const {
        for (engine::GameObject* root : game->world().roots())
            if (T* found = root->getComponentInChildren<T>()) return found;
        return nullptr;
    }
    /// The dialog of a view that is open, or null.
    template <class T>
    T* open(framework::ViewName view) const {
        return dynamic_cast<T*>(dialogs->GetOpenedDialogByName(view));
    }
    /// Presses a button as a tap would.
    static void press(engine::GameObject& object) { object.getComponent<engine::Button>()->press(); }
    /// What injection hands out under T.
    template <class T>
    static T* service() {
        const auto* binding = framework::App::Instance()->injectionMap().find(typeid(T));
        return binding ? static_cast<T*>(binding->object) : nullptr;
    }
    data::UserRecord& me() { return data->user().user->Current(); }
    void dispatch(framework::NotificationType type, const framework::NotificationParams& params = {}) {
        framework::App::SharedNotificationDispatcher().dispatch(type, params);
    }

    std::filesystem::path folder;
    std::unique_ptr<app::Game> game;
    app::GameData* data = nullptr;
    framework::DialogsService* dialogs = nullptr;
};

}  // namespace ui::lobby::testing
