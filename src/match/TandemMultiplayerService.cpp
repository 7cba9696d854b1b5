/*
 * Carries the player from the lobby into a match and back: it keeps the relay connection, searches
 * for or creates a room and loads the scene that belongs to it. ConnectAndJoinRandomRoom() queues
 * a search, tick() starts it when the relay is ready, and each failed try lowers the depth until a
 * room is created instead. Joining records the arena, LoadTargetLevel() loads it, and
 * onSceneLoaded() switches on the game mode. The relay's callbacks share the search and room flags
 * with these calls, so the order in which flags are cleared matters. Without attached data, the
 * methods fall back to defaults.
 */
#include "match/TandemMultiplayerService.h"

#include "data/DataContext.h"
#include "data/core/RandomStream.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserTable.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/ui/NotificationParams.h"
#include "match/GameModeManager.h"
#include "match/GameService.h"
#include "match/RoomSearch.h"
#include "services/analytics/AnalyticState.h"
#include "services/analytics/IAnalyticsService.h"

#include <fmt/format.h>

namespace match {

using platform::relay::ClientState;

namespace {
// The order of these indices counts: LeaveRoom() and onDisconnected() compare with less and
// greater to tell the lobby from the scenes after it.
constexpr int kLobbyScene = 1;
constexpr int kLoaderScene = 2;
// Used when there is no player record or the rank has no victory points of its own.
constexpr int kDefaultWinScore = 300;

// A missing key and a value of another type give the same empty result, so callers have one case
// to handle.
std::optional<std::int32_t> IntProperty(const platform::relay::Properties& properties, const char* key) {
    auto it = properties.find(key);
    if (it == properties.end()) return std::nullopt;
    if (const auto* value = it->second.get<std::int32_t>()) return *value;
    return std::nullopt;
}
}  // namespace

TandemMultiplayerService::TandemMultiplayerService() { _relay.addListener(this); }

// The relay was given a pointer to this object, which must not outlive it.
TandemMultiplayerService::~TandemMultiplayerService() { _relay.removeListener(this); }

void TandemMultiplayerService::onDestroy() {
    // The scene callback captures this object, so it has to be removed before the object goes. An
    // id of 0 means that none was registered.
    if (_sceneListener != 0)
        if (auto* scenes = world().system<engine::SceneManager>()) scenes->removeLoadedListener(_sceneListener);
    _sceneListener = 0;
    Service::onDestroy();
}

// Static, so the recently played arenas are remembered even when the service is created anew.
std::vector<int>& TandemMultiplayerService::lastIdScene() {
    static std::vector<int> scenes;
    return scenes;
}

void TandemMultiplayerService::attach(data::DataContext& context, const data::RandomNamesSettings& names) {
    _data = std::make_unique<MatchData>(context, names);
}

void TandemMultiplayerService::initialize(framework::INotificationDispatcher* dispatcher) {
    Service::initialize(dispatcher);
    // Without a world there are no scenes to listen to, and activeScene() then reports -1.
    if (awoken())
        if (auto* scenes = world().system<engine::SceneManager>())
            _sceneListener = scenes->addLoadedListener([this](int index) { onSceneLoaded(index); });
    // RelaySync and RelayTankSync show objects 2/15 s late, which is two intervals at this rate; a
    // lower rate would need a longer delay there.
    _relay.setStreamRate(15);
    // Play starts offline; a connection is made once Connect() is called.
    SwitchToOffline();
}

// Unscaled time keeps the search and the reconnect timer running when the game's own time is
// slowed or stopped.
void TandemMultiplayerService::update() { tick(world().time().unscaledDeltaTime()); }

void TandemMultiplayerService::tick(float dt) {
    // Polling comes first, so the checks below see the relay's latest state.
    _relay.poll();
    if (_keeperOn) keepConnection(dt);
    if (!_pending) return;
    // The search waits for the relay to be ready and the lobby's room list (or offline play), then 1.5 s.
    const bool ready = _relay.offlineMode() || (_relay.isConnectedAndReady() && _roomListRecived);
    if (!ready) return;
    // The wait runs down just in frames where the relay is ready; losing the connection holds it
    // without resetting it.
    if ((_pending->wait -= dt) > 0) return;
    // Copied and cleared before the join, so a search queued during that call is not wiped
    // afterwards.
    const PendingSearch search = *_pending;
    _pending.reset();
    JoinRandomRoom(search.level, search.mode, search.deep);
}

void TandemMultiplayerService::Connect() {
    if (_relay.offlineMode()) Disconnect();
    // Goes on only from an idle client; a connection that is already up or under way is left as it
    // is.
    if (_relay.state() != ClientState::PeerCreated && _relay.state() != ClientState::Uninitialized) return;
    _relay.setOfflineMode(false);
    // Switched on before connecting, so that keepConnection() also retries after a refused
    // attempt.
    _keeperOn = true;
    _roomListRecived = false;
    refreshConnectSettings();
    if (!_relay.connect(connectSettings)) logWarn("Couldn't connect to server");
}

// Runs before each attempt, because the address, the version or the session ticket may have
// changed since the last one.
void TandemMultiplayerService::refreshConnectSettings() {
    if (_servers && !_servers->relay.empty()) {
        const std::string& address = _servers->relay;
        // Splits at the last colon, so "name:7000" gives the host "name" and port 7000. With no
        // colon the whole text is the host, and a port outside 1 to 65535 leaves the earlier port
        // in place.
        const auto colon = address.rfind(':');
        connectSettings.host = address.substr(0, colon);
        if (colon != std::string::npos) {
            const int port = std::atoi(address.c_str() + colon + 1);
            if (port > 0 && port < 65536) connectSettings.port = static_cast<std::uint16_t>(port);
        }
    }
    if (_appSettings) connectSettings.appVersion = _appSettings->appVersionRelay;
    if (_backend && _backend->isLoggedIn()) connectSettings.ticket = _backend->sessionTicket();
}

void TandemMultiplayerService::Disconnect() {
    if (_relay.state() == ClientState::PeerCreated || _relay.state() == ClientState::Uninitialized) return;
    _relay.disconnect();
}

void TandemMultiplayerService::SwitchToOffline() {
    // Closes the online connection before the mode changes; Connect() does the reverse in the same
    // order.
    Disconnect();
    _relay.setOfflineMode(true);
    _keeperOn = false;
    // Leaving the search leaves for good: no room is made later, and the game does not reconnect.
    _searching = false;
    _pending.reset();
    _wantLevel = -1;
    _retryIn = -1;
}

void TandemMultiplayerService::keepConnection(float dt) {
    if (_relay.offlineMode()) return;
    const ClientState state = _relay.state();
    if (state != _lastPeerState) log("{}", platform::relay::ClientStateName(state));
    // Reaching the lobby or a room counts as success: it stops the retry timer and starts the
    // count of attempts afresh.
    if (state == ClientState::JoinedLobby || state == ClientState::Joined) {
        if (_retryIn >= 0) {
            _retryIn = -1;
            _connectionAttempts = 0;
        }
    } else if ((state == ClientState::PeerCreated || state != _lastPeerState) && _retryIn < 0 && logOnTimeOut != 0) {
        // The timer starts at the first change of state and later changes do not restart it, so
        // the whole way to the lobby has to fit into logOnTimeOut. A value of 0 turns retrying
        // off.
        _retryIn = logOnTimeOut;
    }
    _lastPeerState = state;
    // A negative _retryIn means that no timer runs, which is why it is tested before the frame
    // time is taken off.
    if (_retryIn >= 0 && (_retryIn -= dt) < 0) {
        _retryIn = -1;
        log("Retrying ({}) ...", ++_connectionAttempts);
        Disconnect();
        Connect();
        // Forgetting the last state makes the next tick see a change and start the timer for this
        // attempt as well.
        _lastPeerState = ClientState::Uninitialized;
    }
}

void TandemMultiplayerService::onConnected() {
    // A temporary name; publishPlayerProperties() replaces it when the player has chosen one.
    if (_data) _relay.setNickname(fmt::format("Player{}", _data->context().random->global->Range(1, 1000)));
}

void TandemMultiplayerService::onConnectedToMaster() {
    // Offline play has no lobby and no region to remember.
    if (_relay.offlineMode()) return;
    _relay.joinLobby(kLobby);
    if (_data) _data->RememberRelayRegion(_relay.region());
}

// Connect() and onDisconnected() clear this flag again, so the search waits for the lobby of the
// current connection.
void TandemMultiplayerService::onJoinedLobby() { _roomListRecived = true; }

// ---- The search ----

const data::UserRecord* TandemMultiplayerService::player() const {
    // Null until data is attached and a user is loaded, so callers need their own default.
    if (!_data || !_data->context().user || !_data->context().user->user) return nullptr;
    return &_data->context().user->user->Current();
}

bool TandemMultiplayerService::botOnlyRank() const {
    const auto* record = player();
    const auto* settings = _data ? _data->context().settings : nullptr;
    if (!record || !settings) return false;
    // The limit itself is included: with a setting of 3, rank 3 still meets only bots and rank 4
    // searches for players. With no record or settings the answer is no.
    return record->playerRank <= settings->playingOnlyWithBotOnPlayerRank;
}

void TandemMultiplayerService::ConnectAndJoinRandomRoom(int gameLevel, GameMode gameMode, int deep) {
    const bool online = !_relay.offlineMode() && _relay.isConnectedAndReady();
    // The tutorial and the bot-only ranks make their own room, so they need no connection.
    if (!TutorialRun() && !botOnlyRank() && !online) Connect();
    // Replaces a search that is still waiting, along with its countdown.
    _pending = PendingSearch{gameLevel, gameMode, deep};
}

std::string TandemMultiplayerService::arenaCode(int scene) const {
    if (!_data || !_data->context().game) return {};
    const auto& game = *_data->context().game;
    // Goes from scene to arena to item, and any missing link gives an empty code.
    const auto* arena = game.gameArenaTable ? game.gameArenaTable->GetRecordByIdScene(scene) : nullptr;
    const auto* item = arena && game.itemTable ? game.itemTable->GetRecordById(arena->idItem) : nullptr;
    return item ? item->code : std::string();
}

std::string TandemMultiplayerService::arenaFilter() const {
    std::vector<int> scenes;
    if (_data && _data->context().game) {
        const auto& game = *_data->context().game;
        const auto* record = player();
        // With no player record the arenas of rank 0 are offered.
        for (int arena : game.gameArenaPlayerRankTable->GetAllGameArenasByPlayerRank(record ? record->playerRank : 0))
            if (const auto* row = game.gameArenaTable->GetRecordById(arena)) scenes.push_back(row->idScene);
    }
    // The list of recent arenas is passed by reference, since the filter may empty it.
    return RoomSearch::GetRandomMapFilter(scenes, lastIdScene());
}

void TandemMultiplayerService::JoinRandomRoom(int gameLevel, GameMode gameMode, int deep) {
    _currentDeep = deep;
    if (gameLevel == RANDOM_MAP_ID) {
        log("JoinRandomRoom: random, {}", static_cast<int>(gameMode));
        // The level matters only if a room has to be created; the search itself goes by the arenas
        // of the player's rank.
        gameLevel = kTutorialScene;
    }
    log("JoinRandomRoom: {}, {}", gameLevel, static_cast<int>(gameMode));
    _wantLevel = gameLevel;
    _wantMode = gameMode;
    // Published on the first try of a full search; the retries at lower depths would send the same
    // values again.
    if (deep == RoomSearch::ROOM_SEARCH_COUNT) publishPlayerProperties();
    // Matches against bots skip the search and open a room of the offline size at once.
    if (_relay.offlineMode() || TutorialRun() || botOnlyRank()) {
        CreateRoom(gameLevel, gameMode, OfflineRoomSize[static_cast<int>(gameMode)]);
        return;
    }
    const auto* record = player();
    const auto* settings = _data ? _data->context().settings : nullptr;
    const std::string filter = RoomSearch::GetRoomSearchFilter(gameMode, record ? record->playerRating : 0,
                                                               settings ? settings->lookWeakOpponentOnLoseCount : 10, deep,
                                                               _roomToken, record ? record->winLoseCount : 0, arenaFilter());
    // Set before the request, because onJoinRandomFailed() ignores answers while no search is on.
    _searching = true;
    _relay.joinRandomRoom(kLobby, filter, MaxPlayerCounts[static_cast<int>(gameMode)]);
}

void TandemMultiplayerService::onJoinRandomFailed(std::int32_t, const std::string&) {
    if (!_searching) return;
    // A search begun at depth 6 asks up to seven times, at depths 6 down to 0, before it makes a
    // room of its own.
    if (_currentDeep <= 0) {
        if (_wantLevel != -1) CreateRoom(_wantLevel, _wantMode, MaxPlayerCounts[static_cast<int>(_wantMode)]);
        return;
    }
    log("OnRelayRandomJoinFailed: {}", _currentDeep);
    // The old room is looked for once; without its token the next try uses the rating window.
    _roomToken.clear();
    JoinRandomRoom(_wantLevel, _wantMode, _currentDeep - 1);
}

void TandemMultiplayerService::publishPlayerProperties() {
    const auto* record = player();
    if (!record || !_data) return;
    const auto& context = _data->context();
    const bool firstTutorialBattle = TutorialRun() && record->completeTutorialStages == 0;
    std::vector<std::int32_t> tanks;
    if (context.game && context.game->tankUpgradeTable)
        for (int id : context.game->tankUpgradeTable->GetAllUserTankUpgrades(firstTutorialBattle)) tanks.push_back(id);
    std::vector<std::int32_t> skills;
    if (context.user && context.user->userInventory)
        for (const auto& tree : context.user->userInventory->GetActiveSkillTrees()) {
            // Tree and level go as pairs in one flat list: tree 3 at level 2 and tree 7 at level 1
            // become 3, 2, 7, 1.
            skills.push_back(tree.idSkillTree);
            skills.push_back(tree.level);
        }
    const std::int32_t crew = _playerData ? _playerData->CrewCount() : record->tankCrew;
    // The chosen tank, the ready flag and the side are reset along with the rest, so nothing of
    // the last match carries into the next. Sides are 0 and 1, so -1 stands for none yet.
    _relay.setPlayerProperties({{keys::BackendId, record->backendId.value_or(std::string())},
                                {keys::PlayerRating, record->playerRating},
                                {keys::Rank, record->playerRank},
                                {keys::Level, record->playerLevel},
                                {keys::ChosenTank, 0},
                                {keys::CrewCount, crew},
                                {keys::TankUpgrades, tanks},
                                {keys::Ready, false},
                                {keys::BotName, _data->GetRandomBotName()},
                                {keys::Side, -1},
                                {keys::ActiveSkills, skills}});
    // A player who has not chosen a name yet keeps the relay's "Player" name rather than none.
    if (!record->playerName.empty())
        _relay.setNickname(record->playerName);
    else if (_relay.localPlayer().nickname.empty())
        _relay.setNickname(kUnnamedPlayer);
}

void TandemMultiplayerService::CreateRoom(int gameMap, GameMode gameMode, int maxPlayerCount) {
    if (gameMap < 0) logError("Error create room map");
    log("CreateRoom: {}, {}", gameMap, static_cast<int>(gameMode));
    // Cleared before the request, so that a late failure of the search does not create a second
    // room.
    _wantLevel = -1;
    _searching = false;
    const auto* record = player();
    std::int32_t winScore = kDefaultWinScore;
    if (_data && record)
        if (auto points = _data->GetRankVictoryPoints(record->playerRank)) winScore = *points;
    const std::string backendId = record ? record->backendId.value_or(std::string()) : std::string();
    platform::relay::RoomOptions options;
    options.lobby = kLobby;
    // The mode's limit holds even when the caller asks for more.
    options.maxPlayers = std::min(MaxPlayerCounts[static_cast<int>(gameMode)], maxPlayerCount);
    // A tutorial room is neither open nor listed, which keeps other players out.
    options.open = options.visible = !TutorialRun();
    if (_data) {
        auto& random = *_data->context().random->core;
        // Drawn in a statement of its own, so the two numbers come from the stream in a fixed
        // order. Around the player's id they make it unlikely that two rooms share a name.
        const int first = random.Range(0, 10000);
        options.name = fmt::format("{}{}{}", first, backendId, random.Range(0, 10000));
    }
    options.properties = {{keys::Map, gameMap},
                          {keys::Mode, static_cast<std::int32_t>(gameMode)},
                          {keys::Rating, record ? record->playerRating : 0},
                          {keys::Crew, record ? record->tankCrew : 0},
                          {keys::WinScore, winScore},
                          {keys::Token, fmt::format("{}-{}", backendId, _relay.time())},
                          {keys::Phase, static_cast<std::int32_t>(GamePhase::NotStarted)},
                          {keys::Closed, 0}};
    // The search filter can test just what the lobby knows: each key named in RoomSearch must be
    // listed here. The win score is left out because no filter asks for it.
    options.lobbyKeys = {keys::Map, keys::Mode, keys::Rating, keys::Crew, keys::Token, keys::Phase, keys::Closed};
    if (!_relay.createRoom(options)) logWarn("OnRelayCreateRoomFailed: the relay refused the room");
}

void TandemMultiplayerService::onPlayerEntered(const platform::relay::RelayPlayer& newcomer) {
    log("Player Connected: {}", newcomer.actor);
    // A player who waits in the lobby for others now goes to the arena, and the newcomer's calls wait for it there:
    // dropped on the way, its requests for the roster and the spawn would be lost and its watchdog would take this
    // player for a master that has gone.
    if (!_relay.offlineMode() && activeScene() == kLobbyScene) _relay.setMessageQueueRunning(false);
    const auto* room = _relay.room();
    // Only the master writes the new rating; if every player did, the newcomer would be averaged
    // in several times.
    if (!room || !_relay.isMasterClient()) return;
    const auto rating = IntProperty(room->properties, keys::Rating).value_or(0);
    const auto theirs = IntProperty(newcomer.properties, keys::PlayerRating).value_or(0);
    const int players = static_cast<int>(_relay.players().size());
    // The newcomer is among the players already, hence one less for the others. A room of 1000
    // with one player, joined by a player of 1300, becomes 1150.
    _relay.setRoomProperties({{keys::Rating, RoomSearch::AverageRating(rating, theirs, players, players - 1)}});
}

void TandemMultiplayerService::onJoinedRoom() {
    _searching = false;
    const auto* room = _relay.room();
    if (!room) {
        logWarn("RelayNetwork.room == null");
        LeaveRoom(false);
        return;
    }
    _inRoom = true;
    const auto map = IntProperty(room->properties, keys::Map);
    // Without a map there is nothing to load, so the room is left at once; a missing mode is
    // treated alike further down.
    if (!map) {
        logWarn("GameLevel not found in room properties");
        LeaveRoom(false);
        return;
    }
    _targetGameLevel = *map;
    if (*map < 0) logError("Error room map");
    services::AnalyticState::GameAnalyticState::mapName = arenaCode(*map);
    // The next arena filter leaves this scene out until the list is as long as the list of arenas.
    lastIdScene().push_back(*map);
    const auto mode = IntProperty(room->properties, keys::Mode);
    if (!mode) {
        logWarn("GameMode not found in room properties");
        LeaveRoom(false);
        return;
    }
    // Kept so that the next search first looks for this very room, which lets a player return to
    // it.
    if (auto it = room->properties.find(keys::Token); it != room->properties.end())
        if (const auto* token = it->second.get<std::string>()) _roomToken = *token;
    log("OnJoinedRoom: {}, loading ({}, {})", room->name, *map, *mode);
    // The calls of the others wait until the arena has loaded and the mode is on.
    if (_relay.players().size() > 1) _relay.setMessageQueueRunning(false);
}

void TandemMultiplayerService::onRoomPropertiesChanged(const platform::relay::Properties& changed) {
    // A token that changes during the match replaces the kept one, or a return would look for the
    // old value.
    if (auto it = changed.find(keys::Token); it != changed.end())
        if (const auto* token = it->second.get<std::string>()) _roomToken = *token;
}

int TandemMultiplayerService::activeScene() const { return awoken() ? world().activeScene() : -1; }

void TandemMultiplayerService::loadLobby() {
    if (_levelLoader) _levelLoader->LoadLevel(kLobbyScene, false);
}

void TandemMultiplayerService::onLeftRoom() {
    // A battle left before its result is reported as a disconnect, once.
    using Battle = services::AnalyticState::GameAnalyticState;
    // The manager shows that a battle may be running, and the finished flag that its result is
    // already out.
    if (_gameService && _gameService->gameModeManager() && !Battle::finished) {
        Battle::victory = false;
        Battle::userBattleFinishReason = Battle::UserBattleFinishReasons::Disconnect;
        if (auto* analytics = framework::App::get<services::IAnalyticsService>()) analytics->PlayerBattleFinish();
    }
    // A replay keeps the room flag and the target level, because LoadTargetLevel() needs the level
    // to load the same arena again.
    if (replaying()) return;
    _inRoom = false;
    _targetGameLevel = -1;
    const int scene = activeScene();
    // A negative scene means no world, and from the lobby there is nowhere to go back to.
    if (scene < 0 || scene == kLobbyScene) return;
    // From an arena the player goes back to the lobby, unless the loader is already taking them there.
    if (scene == kLoaderScene && _levelLoader && _levelLoader->LevelForLoad() == kLobbyScene) return;
    loadLobby();
}

void TandemMultiplayerService::onDisconnected(const platform::relay::DisconnectCause&) {
    _roomListRecived = false;
    _autoGameLevel = _autoGameMode = -1;
    // The report of an old link may come after the offline room that followed it was joined.
    if (!_relay.room()) _inRoom = false;
    // In offline mode the lost connection does not concern the running game, so the scene stays.
    if (_relay.offlineMode()) return;
    const int scene = activeScene();
    // The lobby is already being loaded; a second request would start that again.
    if (scene >= 0 && scene <= kLoaderScene && _levelLoader && _levelLoader->LevelForLoad() == kLobbyScene) return;
    if (scene > kLobbyScene) loadLobby();
}

void TandemMultiplayerService::LeaveRoom(bool clearToken) {
    // When the token is kept, the next search tries the same room first.
    if (clearToken) _roomToken.clear();
    _relay.leaveRoom();
    // In the lobby or before it there is no arena to leave, and a replay stays in the arena flow,
    // so neither shows the loading screen.
    if (activeScene() < kLoaderScene || replaying()) return;
    _inRoom = false;
    // Shown without animation before the load starts, so that it covers the arena right away.
    notify(framework::NotificationType::ShowDialog,
           framework::ShowDialogNotificationParams::Get(
               framework::ViewName::LoadingScreen,
               framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud));
    loadLobby();
}

void TandemMultiplayerService::CloseCurrentRoomForOtherPlayers() {
    // Closed to the search only: a player who comes back with the room's token still finds it.
    const auto* room = _relay.room();
    if (!room || _relay.offlineMode() || !_relay.isMasterClient()) return;
    // Already closed: calling this again sends nothing to the other players.
    if (IntProperty(room->properties, keys::Closed) == 1) return;
    _relay.setRoomProperties({{keys::Closed, 1}});
}

void TandemMultiplayerService::LoadTargetLevel() {
    // A replay loads the arena again even when it is the one just played.
    const bool force = replaying();
    _autoGameLevel = _autoGameMode = -1;
    if (_levelLoader) _levelLoader->LoadLevel(_targetGameLevel, force);
}

void TandemMultiplayerService::onSceneLoaded(int sceneIndex) {
    const auto* room = _relay.room();
    // The loader scene is just passed through, and a scene loaded after leaving the room, such as
    // the lobby, must not start a mode.
    if (sceneIndex == kLoaderScene || !room || !_inRoom) return;
    const auto mode = IntProperty(room->properties, keys::Mode);
    // The number comes from the room's properties, so its range is checked before it is cast to
    // GameMode.
    if (!mode || *mode < 0 || *mode > 1) {
        logWarn("GameMode not found in room properties");
        LeaveRoom(false);
        return;
    }
    GameModeManager* manager = _gameService ? _gameService->gameModeManager() : nullptr;
    if (manager) manager->ActivateGameMode(static_cast<GameMode>(*mode));
}

std::vector<std::int32_t> TandemMultiplayerService::GetBotUpgradeLevels(std::int32_t count) {
    // Without data each of the requested bots gets level 0.
    return _data ? _data->GetBotUpgradeLevels(count) : std::vector<std::int32_t>(static_cast<std::size_t>(count), 0);
}

std::int32_t TandemMultiplayerService::GetRandomBotIdTankUpgrade(std::vector<std::int32_t>& excludeList, std::int32_t& epicCount,
                                                                 std::int32_t deep, std::int32_t averagePlayerUpgradeLevel) {
    return _data ? _data->GetRandomBotIdTankUpgrade(excludeList, epicCount, deep, averagePlayerUpgradeLevel) : 0;
}

}  // namespace match
