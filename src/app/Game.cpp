#include "app/Game.h"

#include "app/GameData.h"
#include "app/GameLoader.h"
#include "app/InterfaceInput.h"
#include "app/LocalServer.h"
#include "app/PlatformPump.h"
#include "app/Settings.h"
#include "app/Subsystems.h"
#include "engine/animation/Tween.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/core/AssetFault.h"
#include "engine/core/Errors.h"
#include "engine/core/InFlight.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Display.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/App.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/locale/LocaleService.h"
#include "framework/util/CustomLayers.h"
#include "framework/util/MyRandom.h"
#include "framework/util/TimeUtils.h"
#include "match/TandemMultiplayerService.h"
#include "platform/ads/SandboxAds.h"
#include "platform/analytics/AttributionClient.h"
#include "platform/analytics/ProductAnalyticsClient.h"
#include "platform/analytics/RegionalAnalyticsClient.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/device/Files.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/Preferences.h"
#include "platform/device/ServerAddresses.h"
#include "platform/games/SandboxPlatformGames.h"
#include "platform/http/HttpClient.h"
#include "platform/social/SandboxSocial.h"
#include "platform/store/SandboxStore.h"
#include "services/store/SandboxStorePrices.h"

#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {
namespace {
constexpr const char* kSceneList = "Scenes/SceneList";

/// What a player gives for a server: the address it prints ("host:port", or "http(s)://host:port..."). The relay
/// listens on the same host and port.
platform::ServerAddresses ServerAddressesOf(const std::string& given) {
    platform::ServerAddresses servers;
    const bool hasScheme = given.rfind("http://", 0) == 0 || given.rfind("https://", 0) == 0;
    servers.backend = hasScheme ? given : "http://" + given;
    std::string hostPort = given.substr(hasScheme ? given.find("//") + 2 : 0);
    hostPort = hostPort.substr(0, hostPort.find_first_of("/#"));
    servers.relay = hostPort;
    return servers;
}
}  // namespace

struct Game::Parts {
    // First, so that it is let go of last, when everything that writes to the folder is gone.
    std::unique_ptr<platform::DataFolderLock> folderLock;
    engine::World world;
    std::unique_ptr<engine::Assets> assets;
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::FrameLoop> loop;
    platform::DataFolders folders;
    std::unique_ptr<platform::Preferences> preferences;
    platform::ServerAddresses servers;
    std::unique_ptr<LocalServer> localServer;
    // Closed before the server inside the game stops, which would otherwise wait out the kept-alive connections.
    platform::HttpClient http;
    // The clients of the outside services, all sandboxed on this machine and the game's own server.
    std::unique_ptr<platform::HttpBackendClient> backend;
    std::unique_ptr<platform::SandboxSocial> social;
    std::unique_ptr<platform::SandboxPlatformGames> platformGames;
    std::unique_ptr<platform::SandboxStore> store;
    std::unique_ptr<platform::SandboxAds> ads;
    std::unique_ptr<platform::LocalNotifications> notifications;
    std::unique_ptr<platform::AnalyticsRecord> analyticsRecord;
    std::unique_ptr<platform::ProductAnalyticsClient> productAnalytics;
    std::unique_ptr<platform::AttributionClient> attribution;
    std::unique_ptr<platform::RegionalAnalyticsClient> regionalAnalytics;
    /// The HTTP requests on their way, as the scripted driver's virtual time waits for them.
    int inFlight = 0;
    bool quitRequested = false;
    /// Why the start-up could not go on; empty while it can.
    std::string fatalError;
};

namespace {
/// Splits "host:port"; false when there is no port.
bool SplitHostPort(const std::string& address, std::string& host, std::uint16_t& port) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string digits = address.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const int number = std::stoi(digits);
    if (number <= 0 || number > 65535) return false;
    port = static_cast<std::uint16_t>(number);
    host = address.substr(0, colon);
    return true;
}

}  // namespace

std::filesystem::path Game::FindAssets() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = exe.parent_path().parent_path() / "share/treadline/assets";
        if (std::filesystem::exists(installed / "Scenes")) return installed;
    }
    return TREADLINE_ASSET_DIR;
}

Game::Game(GameOptions options) : _options(std::move(options)), _parts(std::make_unique<Parts>()) {
    // The C library gives a thread that starts while others are busy a heap of its own, and a heap keeps much of
    // what was freed in it. Threads that come and go, as the navigation build's does with each match, so left a
    // heap of a few tens of megabytes behind now and then: the game grew by as much every few matches. One heap for
    // the main thread and one for all the others stay flat.
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
    engine::World& world = _parts->world;
    engine::World::setCurrent(&world);
    engine::AssetFault::clear();
    // A wrong address is said before any window opens.
    if (std::string host; !_options.server.empty()) {
        std::uint16_t port = 0;
        if (!SplitHostPort(ServerAddressesOf(_options.server).relay, host, port))
            throw std::invalid_argument("--server wants the address that the server prints, HOST:PORT, not " + _options.server);
    }
    if (_options.seed) framework::URandom::setSeedSource([seed = *_options.seed] { return seed; });

    const std::filesystem::path assetFolder = _options.assets.empty() ? FindAssets() : _options.assets;
    if (!std::filesystem::is_directory(assetFolder)) throw std::runtime_error("no asset folder at " + assetFolder.string());
    _parts->assets = std::make_unique<engine::Assets>(assetFolder);
    engine::Assets& assets = *_parts->assets;
    engine::Assets::setCurrent(&assets);
    for (const std::string& setting : _options.settings) assets.setOverride(setting);

    // Before the window opens, so that a second game on the same folder only says why it stops.
    _parts->folders = platform::DataFolders::Resolve(_options.dataFolder);
    _parts->folderLock = std::make_unique<platform::DataFolderLock>(_parts->folders.data);
    engine::Screen::setSize(_options.width, _options.height);
    // A match is watched more than touched: the display stays awake for the whole run.
    engine::Screen::setSleepTimeout(engine::SleepTimeout::NeverSleep);
    if (_options.window) {
        engine::DisplayOptions display;
        display.width = _options.width;
        display.height = _options.height;
        _parts->display = std::make_unique<engine::Display>(display);
    }
    _parts->loop = std::make_unique<engine::FrameLoop>(world, _parts->display.get());
    _parts->preferences = std::make_unique<platform::Preferences>(_parts->folders.data / "preferences.json");
    if (_options.server.empty()) {
        const auto settings = assets.load<framework::ApplicationSettings>(framework::ApplicationSettings::kResourcePath);
        _parts->localServer = std::make_unique<LocalServer>(_parts->folders.data / "server", settings ? settings->appVersion : "",
                                                            _options.localRelayClock);
        _parts->servers.backend = _parts->localServer->backendAddress();
        _parts->servers.relay = _parts->localServer->relayAddress();
    } else {
        _parts->servers = ServerAddressesOf(_options.server);
    }

    makePlatformClients();
    _parts->inFlight = engine::InFlight::add({[parts = _parts.get()] {
                                                  auto* multiplayer = framework::App::get<match::TandemMultiplayerService>();
                                                  return parts->http.busy() || parts->backend->busy() ||
                                                         (multiplayer && multiplayer->relay().awaitingAnswer());
                                              },
                                              [parts = _parts.get()] {
                                                  parts->http.progress();
                                                  parts->backend->progress();
                                              }});
    GameLoader::QuitApplication = [parts = _parts.get()] {
        parts->quitRequested = true;
        if (parts->loop) parts->loop->stop();
    };
    GameLoader::StopWithError = [parts = _parts.get()](const std::string& why) {
        parts->fatalError = why;
        if (parts->loop) parts->loop->stop();
    };

    // Systems take part in each frame in the order they are added: drawing the scene comes before the interface.
    auto& pump = world.addSystem<PlatformPump>(_parts->http);
    pump.addClient([parts = _parts.get()] {
        parts->backend->poll();
        parts->social->poll();
        parts->platformGames->poll();
        parts->store->poll();
        parts->ads->poll();
        // The sandbox's videos play on the real clock, as the game's time stands still while one shows.
        parts->ads->advance(parts->world.time().unscaledDeltaTime());
        parts->notifications->poll();
    });
    auto& physics = world.addSystem<engine::PhysicsWorld>(world);
    // A tank's wheel damage spheres and line-of-sight blockers touch nothing.
    physics.layers().ignoreLayer(framework::CustomLayers::LoSBlock);
    physics.layers().ignoreLayer(framework::CustomLayers::DamageZone);
    auto& scenes = world.addSystem<engine::SceneManager>(world, assets);
    world.addSystem<engine::TweenSystem>(world);
    if (_parts->display) world.addSystem<engine::RenderSystem>(world);
    auto& canvas = world.addSystem<engine::CanvasSystem>(world);
    canvas.addAssetFolder(assetFolder);
    world.addSystem<InterfaceInput>(canvas);
    world.addSystem<engine::AudioSystem>(world, _options.sound);

    auto sceneList = assets.load<engine::SceneList>(kSceneList);
    if (!sceneList) throw engine::AssetError(std::string("no scene list at ") + kSceneList);
    scenes.setBuildList(sceneList->scenes);

    // The application object comes before the first scene wakes; its settings holder is the boot scene's "Settings".
    framework::App::setSettingsHolderFactory([](framework::App& app) { return &app.gameObject().addComponent<Settings>(); });
    framework::App& app = framework::App::Create(world);
    app.provide(&_parts->folders);
    app.provide(_parts->preferences.get());
    app.provide(&_parts->http);
    app.provide(&_parts->servers);
    providePlatformClients(app);
    GameData& data = app.gameObject().addComponent<GameData>();
    GameDataSetup setup;
    setup.readOnlyData = GameData::FindReadOnlyData();
    setup.assetFolder = assetFolder;
    setup.assets = &assets;
    setup.dataFolder = _parts->folders.data;
    setup.cacheFolder = _parts->folders.cache;
    setup.http = &_parts->http;
    setup.backend = _parts->servers.backend;
    setup.preferences = _parts->preferences.get();
    setup.seed = _options.seed;
    setup.playerWrites = _options.player;
    // The profile backup speaks with the back-end's own session.
    setup.sessionTicket = [backend = _parts->backend.get()] { return backend->sessionTicket(); };
    if (const auto appSettings = assets.load<framework::ApplicationSettings>(framework::ApplicationSettings::kResourcePath)) {
        setup.appVersion = appSettings->appVersion;
        // The regional client activates itself as the application starts; its provider only names the player.
        _parts->regionalAnalytics->activate(appSettings->regionalAnalyticsApiKey);
    }
    data.open(std::move(setup));
    world.time().setTargetFrameRate(30);
    AddSubsystems(app);
    joinRelay(assets);
    if (auto* locale = framework::App::get<framework::LocaleService>()) locale->setPreferences(_parts->preferences.get());
    scenes.loadScene(0);
}

Game::~Game() {
    _parts->world.destroyAll();
    engine::InFlight::remove(_parts->inFlight);
    GameLoader::QuitApplication = nullptr;
    GameLoader::StopWithError = nullptr;
    framework::App::setSettingsHolderFactory(nullptr);
    engine::Assets::setCurrent(nullptr);
    if (engine::World::current() == &_parts->world) engine::World::setCurrent(nullptr);
}

void Game::makePlatformClients() {
    Parts& p = *_parts;
    const std::filesystem::path& data = p.folders.data;
    p.backend = std::make_unique<platform::HttpBackendClient>(p.servers.backend);
    p.social = std::make_unique<platform::SandboxSocial>(*p.backend, data / "social.json", p.servers.backend);
    p.platformGames = std::make_unique<platform::SandboxPlatformGames>(*p.backend, data / "platform-games.json");
    p.store = std::make_unique<platform::SandboxStore>(data / "store.json", services::SandboxStorePrices::Load(*p.assets));
    // A sandbox video lasts a second: long enough to be seen, short enough not to hold the player up.
    p.ads = std::make_unique<platform::SandboxAds>(1.0);
    p.notifications = std::make_unique<platform::LocalNotifications>(data / "notifications.json",
                                                                     [] { return framework::TimeUtils::GetTimestamp(); });
    // The player is back, as after a resume: the reminders left from the last run are withdrawn, rather than shown
    // all at once, long after their time, by the first poll. Pausing or quitting schedules them afresh.
    p.notifications->cancelAll();
    p.analyticsRecord = std::make_unique<platform::AnalyticsRecord>(data / "analytics.jsonl");
    p.productAnalytics = std::make_unique<platform::ProductAnalyticsClient>(*p.analyticsRecord, data / "product-analytics.json");
    p.attribution = std::make_unique<platform::AttributionClient>(*p.analyticsRecord);
    p.regionalAnalytics = std::make_unique<platform::RegionalAnalyticsClient>(*p.analyticsRecord);
}

void Game::providePlatformClients(framework::App& app) {
    Parts& p = *_parts;
    app.provide<platform::BackendClient>(p.backend.get());
    app.provide<platform::SocialClient>(p.social.get());
    app.provide<platform::SignInSheet>(p.social.get());
    app.provide<platform::PlatformGamesClient>(p.platformGames.get());
    app.provide<platform::StoreClient>(p.store.get());
    app.provide<platform::PurchaseSheet>(p.store.get());
    app.provide<platform::AdsClient>(p.ads.get());
    app.provide<platform::VideoOverlay>(p.ads.get());
    app.provide(p.notifications.get());
    app.provide(p.productAnalytics.get());
    app.provide(p.attribution.get());
    app.provide(p.regionalAnalytics.get());
}

void Game::joinRelay(engine::Assets& assets) {
    auto* multiplayer = framework::App::get<match::TandemMultiplayerService>();
    if (!multiplayer) return;
    platform::relay::ConnectSettings& relay = multiplayer->connectSettings;
    if (!SplitHostPort(_parts->servers.relay, relay.host, relay.port))
        engine::Log::error("the relay's address {} has no port", _parts->servers.relay);
    if (const auto settings = assets.load<framework::ApplicationSettings>(framework::ApplicationSettings::kResourcePath))
        relay.appVersion = settings->appVersionRelay;
    // The relay admits a player by the ticket of the back-end's login, which a later login renews.
    _parts->world.system<PlatformPump>()->addClient([multiplayer, backend = _parts->backend.get()] {
        if (multiplayer->connectSettings.ticket != backend->sessionTicket())
            multiplayer->connectSettings.ticket = backend->sessionTicket();
    });
}

bool Game::quitRequested() const { return _parts->quitRequested; }

engine::World& Game::world() { return _parts->world; }
engine::Assets& Game::assets() { return *_parts->assets; }
engine::Display* Game::display() { return _parts->display.get(); }
engine::FrameLoop& Game::loop() { return *_parts->loop; }
platform::HttpClient& Game::http() { return _parts->http; }

void Game::run() {
    std::string failure;
    _parts->loop->run([&] {
        // A scene that cannot be built, or any other file of the game's own found missing or damaged, leaves nothing
        // sound to play: stop and say which file is to blame.
        const auto* scenes = _parts->world.system<engine::SceneManager>();
        if (!failure.empty()) return;
        if (scenes && !scenes->failure().empty())
            failure = scenes->failure();
        else
            failure = engine::AssetFault::first();
        if (!failure.empty()) _parts->loop->stop();
    });
    if (!failure.empty()) throw std::runtime_error("the game's files are missing or damaged, reinstall it: " + failure);
    if (!_parts->fatalError.empty()) throw std::runtime_error(_parts->fatalError);
}

}  // namespace app
