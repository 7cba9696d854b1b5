/*
 * Runs battle screens without a network, a sound device or real scene loads: small recording
 * services take those places and count what is asked of them. The FlowTest constructor builds the
 * world, connects the databases, starts the locale and dialogs services and provides everything to
 * the app, then runs frames until the services can be injected. Tests then open views by
 * notification and move time forward with frames(), which polls the relay before the world. The
 * members refer to one another, so their order of declaration matters.
 */
#pragma once

// The battle screens in a world of their own: the game's templates and texts, a dialogs service, the real player
// and game databases, and an offline match on the relay client whose roster the screens read.

#include "data/DataFixture.h"
#include "match/MatchFixture.h"

#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/animation/Tween.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/audio/SoundService.h"
#include "framework/core/App.h"
#include "framework/locale/LocaleService.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/DialogsService.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/UISystemSettings.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"
#include "services/tutorial/ITutorialService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ui::battle::testing {

/// The multiplayer service over the offline match's relay client, counting what the screens ask of it.
class RecordingMultiplayer final : public match::ITandemMultiplayerService {
public:
    // Keeps a reference only, so the relay must outlive this object.
    explicit RecordingMultiplayer(platform::relay::RelayClient& relay) : _relay(relay) {}
    platform::relay::RelayClient& relay() override { return _relay; }
    int TargetGameLevel() const override { return targetGameLevel; }
    const std::string& RoomToken() const override { return _token; }
    void setRoomToken(const std::string& token) override { _token = token; }
    void Connect() override {}
    void SwitchToOffline() override { ++switchedOffline; }
    void Disconnect() override {}
    void LeaveRoom(bool clearToken) override {
        // Every call is counted, while clearedToken keeps just the argument of the latest one.
        ++leftRoom;
        clearedToken = clearToken;
    }
    // Joining does nothing and the search never reports itself active, so the screens' waiting is
    // tested apart from any real matchmaking.
    void ConnectAndJoinRandomRoom(int, match::GameMode, int) override {}
    void JoinRandomRoom(int, match::GameMode, int) override {}
    void StopRandomJoinCycle() override { ++stoppedSearch; }
    void CloseCurrentRoomForOtherPlayers() override { ++closedRoom; }
    bool searching() const override { return false; }
    bool retryPending() const override { return false; }
    void LoadTargetLevel() override { ++loadedTarget; }
    match::IMatchData* matchData() override { return nullptr; }
    std::vector<std::int32_t> GetBotUpgradeLevels(std::int32_t count) override {
        // One level 0 for each bot asked for. The count must not be negative, as the cast would
        // turn -1 into a huge size.
        return std::vector<std::int32_t>(static_cast<std::size_t>(count), 0);
    }
    std::int32_t GetRandomBotIdTankUpgrade(std::vector<std::int32_t>&, std::int32_t&, std::int32_t, std::int32_t) override {
        return 0;
    }

    int targetGameLevel = 3;
    int loadedTarget = 0;
    int switchedOffline = 0, leftRoom = 0, stoppedSearch = 0, closedRoom = 0;
    bool clearedToken = false;

private:
    platform::relay::RelayClient& _relay;
    std::string _token;
};

/// The interface sounds asked for, by name; nothing plays.
class RecordingSound final : public framework::ISoundService {
public:
    float LowPitchRange() const override { return 1; }
    float HighPitchRange() const override { return 1; }
    std::vector<std::shared_ptr<engine::AudioClip>>& SoundClips() override { return _clips; }
    // Reports sound as enabled, so that a caller that asks first still makes its request.
    bool IsEnabled() const override { return true; }
    void setEnabled(bool) override {}
    engine::AudioSource* GetSource(const std::shared_ptr<engine::AudioClip>&) override { return nullptr; }
    void FreeSource(engine::AudioSource*) override {}
    engine::AudioSource* PlaySound(std::string_view name, bool, bool) override {
        // Only requests by name are noted, here and in the overload with an object; those that
        // pass a clip leave no trace. Callers get null and must manage without a source.
        played.emplace_back(name);
        return nullptr;
    }
    engine::AudioSource* PlaySound(engine::GameObject&, std::string_view name, bool) override {
        played.emplace_back(name);
        return nullptr;
    }
    engine::AudioSource* PlaySound(engine::GameObject&, const std::shared_ptr<engine::AudioClip>&, bool) override {
        return nullptr;
    }
    engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>&, bool, bool) override { return nullptr; }
    void StopSound(engine::AudioSource*) override {}
    void StopLoop(engine::AudioSource*) override {}

    std::vector<std::string> played;

private:
    std::vector<std::shared_ptr<engine::AudioClip>> _clips;
};

/// The scene loads asked for.
class RecordingLevelLoader final : public framework::ILevelLoaderService {
public:
    // Answers with the level last loaded, or 1 before any load, and takes no notice of
    // setLevelForLoad.
    int LevelForLoad() const override { return loaded.empty() ? 1 : loaded.back(); }
    void setLevelForLoad(int) override {}
    int LastSavedLevel() const override { return 1; }
    void setLastSavedLevel(int) override {}
    // Keeps repeats and their order, so comparing with a list of one level also proves that it was
    // loaded just once.
    void LoadLevel(int level, bool) override { loaded.push_back(level); }

    std::vector<int> loaded;
};

/// A tutorial that runs or not, as a test sets it.
class SwitchedTutorial final : public services::ITutorialService {
public:
    int TutorialStep() const override { return 0; }
    void setTutorialStep(int) override {}
    bool IsTutorialRun() const override { return running; }
    // Code under test can change the same flag that a test sets directly.
    void setIsTutorialRun(bool run) override { running = run; }
    bool IsJoystickMoved() const override { return false; }
    void setIsJoystickMoved(bool) override {}
    bool IsCameraMoved() const override { return false; }
    void setIsCameraMoved(bool) override {}
    bool IsEnemyAimed() const override { return false; }
    void setIsEnemyAimed(bool) override {}
    services::TutorialType GetStepTutorialType() const override { return {}; }
    int GetStepIndex(services::TutorialType) const override { return -1; }

    bool running = false;
};

/// Where the running match is found.
class MatchRegistry final : public match::IGameService {
public:
    // The pointers are borrowed and null until registered. FlowTest registers the mode alone, so a
    // test that needs the controller has to add it.
    match::GameController* gameController() const override { return _controller; }
    void setGameController(match::GameController* controller) override { _controller = controller; }
    match::GameModeManager* gameModeManager() const override { return _manager; }
    void setGameModeManager(match::GameModeManager* manager) override { _manager = manager; }
    match::BaseGameMode* gameMode() const override { return _mode; }
    void setGameMode(match::BaseGameMode* mode) override { _mode = mode; }

private:
    match::GameController* _controller = nullptr;
    match::GameModeManager* _manager = nullptr;
    match::BaseGameMode* _mode = nullptr;
};

// The shared ground of the screen tests. The match objects exist from the start, but no match runs
// until startMatch() is called.
class FlowTest : public ::testing::Test {
protected:
    explicit FlowTest(match::GameMode mode = match::GameMode::TeamPointCapture, int places = 6)
        : canvasSystem(world.addSystem<engine::CanvasSystem>(world)), battle(mode, places) {
        world.addSystem<engine::TweenSystem>(world);
        // The world and the assets are reached through global pointers, so both are set before the
        // app and its templates are created; the destructor clears them again.
        engine::World::setCurrent(&world);
        engine::Assets::setCurrent(&assets);
        canvasSystem.setScreenSize({1280, 720});
        canvasSystem.addAssetFolder(TREADLINE_SOURCE_DIR "/assets");
        // The context must point to both databases before the player data service is told that
        // they are ready.
        data.context.user = data.user.get();
        data.context.game = data.game.get();
        playerData.OnPlayerDatabaseReady();

        framework::App& app = framework::App::Create(world);
        engine::GameObject& root = app.gameObject();
        // The locale service is running before the dialogs service is created.
        locale = &root.addComponent<framework::LocaleService>();
        locale->initialize(&framework::App::SharedNotificationDispatcher());
        locale->Run();
        uiSettings = assets.load<framework::UISystemSettingsAsset>("Settings/UISystemSettings");
        dialogs = &root.addComponent<framework::DialogsService>();
        // Hands over a plain pointer into the asset, which the uiSettings member keeps loaded for
        // as long as the fixture lives.
        dialogs->setSettings(&uiSettings->Data);
        dialogs->initialize(&framework::App::SharedNotificationDispatcher());
        dialogs->Run();
        container = &assets.load<engine::Template>("UI/ViewsContainer")->instantiate(world);
        // Marks the container to survive a level change, since the dialogs are attached to its
        // layers.
        world.dontDestroyOnLoad(*container);
        container->getComponent<engine::CanvasGroup>()->setAlpha(1);
        dialogs->setBottomDialogsRootTransform(container->find("BottomLayer"))
            .setTopDialogsRootTransform(container->find("TopLayer"));

        // Registered before the services are provided and before the first frame, so the mode can
        // be found from then on.
        matches.setGameMode(battle.mode.get());
        app.provide(&data.context);
        app.provide(&data.settings);
        // Provided under the interface type, because that is the type by which the service is
        // looked up. The app receives pointers to members of this fixture.
        app.provide<data::IDBDataService>(&dbData);
        app.provide<data::IPlayerDataService>(&playerData);
        app.provide<match::IGameService>(&matches);
        app.provide<match::ITandemMultiplayerService>(&multiplayer);
        app.provide<framework::ILocaleService>(locale);
        app.provide<framework::IDialogsService>(dialogs);
        app.provide<framework::ISoundService>(&sound);
        app.provide<framework::ILevelLoaderService>(&levelLoader);
        app.provide<services::ITutorialService>(&tutorial);
        // The application builds its injection map in its start routine, a few frames in.
        for (int i = 0; i < 30 && !app.injectionMap().find(typeid(match::IGameService)); ++i) frames(1);
    }
    ~FlowTest() override {
        // Objects go first, while the services they may still use are alive and the world and
        // assets are current. The members are destroyed only after this body.
        world.destroyAll();
        engine::Assets::setCurrent(nullptr);
        engine::World::setCurrent(nullptr);
    }

    void frames(int n, double seconds = 1.0 / 30) {
        for (int i = 0; i < n; ++i) {
            // Relay messages are delivered before the world moves, so a screen sees them within
            // the same frame. At the default step, n frames last n/30 s.
            battle.relay.poll();
            world.frame(seconds, false);
        }
    }
    void dispatch(framework::NotificationType type, const framework::NotificationParams& params = {}) {
        framework::App::SharedNotificationDispatcher().dispatch(type, params);
    }
    /// Opens a view as the game asks for one and returns its dialog.
    template <class T>
    T& open(framework::ViewName view, std::any payload = {},
            framework::DialogCreationOptions options = framework::DialogCreationOptions::NoShroud) {
        // The dialog is looked up right after the dispatch, so the view has to be created during
        // it and not in a later frame.
        dispatch(framework::NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(view, options, std::move(payload)));
        auto* dialog = dynamic_cast<T*>(dialogs->GetOpenedDialogByName(view));
        // Covers both a view that did not open and one whose dialog is of another type than T.
        if (!dialog) throw std::runtime_error("the view did not open");
        return *dialog;
    }
    bool isOpen(framework::ViewName view) const {
        const framework::BaseDialogController* dialog = dialogs->GetOpenedDialogByName(view);
        // A dialog playing its closing animation already counts as closed.
        return dialog && !dialog->isClosing();
    }
    static std::string text(engine::GameObject& root, const char* path) {
        engine::GameObject* object = root.find(path);
        // Names the missing path in the error, which a null dereference would not. The object
        // found must carry a Label.
        if (!object) throw std::runtime_error(std::string("no object ") + path);
        return object->getComponent<engine::Label>()->text();
    }
    /// Starts the match offline, as the arena's load would, until every side's tanks stand.
    void startMatch() {
        // A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(battle.manager->ActivateGameMode(match::GameMode::TeamPointCapture));
        // Waits for exactly six tanks, so it suits the default of six places and not a fixture
        // built with fewer.
        ASSERT_TRUE(battle.runUntil([&] { return battle.spawner.tanks.size() == 6; }, 10));
    }
    // Needs a roster entry for the local player, so call it after startMatch(). The reference lets
    // a test change the entry that the screens read.
    match::PlayerGameInfo& localEntry() { return *battle.mode->GetGameInfoById(battle.relay.localPlayer().actor); }

    // Declared first, because canvasSystem refers to a system that lives inside it. Members are
    // destroyed in reverse order, so the world goes last.
    engine::World world;
    engine::CanvasSystem& canvasSystem;
    engine::Assets assets{TREADLINE_SOURCE_DIR "/assets"};
    data::testing::ShippedGame data;
    match::testing::OfflineBattle battle;
    // Holds on to data.context, and playerData to this service in turn, so the three must stay in
    // this order.
    data::DBDataService dbData{data.context};
    data::PlayerDataService playerData{data.context, dbData, nullptr, nullptr};
    RecordingMultiplayer multiplayer{battle.relay};
    MatchRegistry matches;
    RecordingSound sound;
    RecordingLevelLoader levelLoader;
    SwitchedTutorial tutorial;
    std::shared_ptr<framework::UISystemSettingsAsset> uiSettings;
    // This and the two pointers below refer to objects that belong to the world, and the fixture
    // must not delete them.
    framework::LocaleService* locale = nullptr;
    framework::DialogsService* dialogs = nullptr;
    engine::GameObject* container = nullptr;
};

}  // namespace ui::battle::testing
