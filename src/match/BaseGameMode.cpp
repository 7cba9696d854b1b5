/*
 * Changes to the roster and to the sides' states are made in the local copy first and then sent
 * over the relay, and onRpc applies what arrives from other peers. Roster entries are told apart
 * by id: a person's is the relay actor number, from 1 up, and a bot's is negative, so presence in
 * the room can be asked of the id alone. Live tanks are held as plain pointers between registering
 * and unregistering, with their identities copied on every update. The relay must exist for the
 * whole life of the mode, while the spawner and the data may be null, in which case the steps that
 * need them are skipped or use defaults.
 */
#include "match/BaseGameMode.h"

#include "services/analytics/AnalyticState.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/offers/IOffersService.h"

#include "engine/core/Log.h"
#include "framework/core/App.h"
#include "match/GameController.h"
#include "platform/relay/RelayClient.h"

#include <algorithm>

namespace match {

using platform::relay::RelayPlayer;
using platform::relay::RpcTarget;
using protocol::ValueList;

// The relay and the controller are handed a plain pointer to this object here, so both must
// outlive it; the destructor takes the same three links back.
BaseGameMode::BaseGameMode(MatchContext& context, GameController& controller) : _context(context), _controller(controller) {
    _context.relay->registerView(views::GameMode, this);
    _context.relay->addListener(this);
    _controller.setMode(this);
}

BaseGameMode::~BaseGameMode() {
    _controller.setMode(nullptr);
    _context.relay->unregisterView(views::GameMode);
    _context.relay->removeListener(this);
}

// Peers other than the master ask for the side states first; the answers come later through onRpc,
// so GetGameModeState may still give the default after this returns.
void BaseGameMode::Init() {
    RequestGameModeStates();
    ourPlayerName = localPlayer().nickname;
    enemyPlayerName.clear();
    // The first other player in the relay's order gives the enemy's name. With nobody else in the
    // room, the name stored in the local player's BotName property is used, and without that the
    // name stays empty.
    for (const auto* player : _context.relay->players())
        if (player->actor != localActor()) {
            enemyPlayerName = player->nickname;
            break;
        }
    if (enemyPlayerName.empty()) {
        const auto& props = localPlayer().properties;
        if (auto it = props.find(keys::BotName); it != props.end())
            if (const auto* name = it->second.get<std::string>()) enemyPlayerName = *name;
    }
    PreloadTanks();
}

// Paths go through templateOf and TankTemplatePath, the same form that createTank builds, so a
// tank read ahead is asked for later under the same path. Upgrades without a model record are left
// out.
void BaseGameMode::PreloadTanks() {
    if (!_context.spawner || !_context.data) return;
    std::vector<ITankSpawner::PossibleTank> tanks;
    // The lambda fills the outer list by reference; the `tanks` in the loop below is a different
    // variable, the player's own upgrade ids.
    const auto preload = [&](std::int32_t idTankUpgrade, bool bot) {
        if (const auto path = templateOf(idTankUpgrade, bot)) tanks.push_back({TankTemplatePath(*path), idTankUpgrade});
    };
    // The tanks of the players in the room now, and all the tanks the bots may be given.
    for (const RelayPlayer* player : _context.relay->players())
        if (auto it = player->properties.find(keys::TankUpgrades); it != player->properties.end())
            if (const auto* tanks = it->second.get<std::vector<std::int32_t>>())
                for (std::int32_t tank : *tanks) preload(tank, false);
    for (std::int32_t tank : _context.data->PossibleBotIdTankUpgrades()) preload(tank, true);
    _context.spawner->PreloadTanks(tanks);
}

// An empty stored name counts as none, so the result falls through to a random name, or to "Bot"
// when there is no data.
std::string BaseGameMode::VersusBotName() const {
    const auto& props = localPlayer().properties;
    if (auto it = props.find(keys::BotName); it != props.end())
        if (const auto* name = it->second.get<std::string>(); name && !name->empty()) return *name;
    return _context.data ? _context.data->GetRandomBotName() : "Bot";
}

void BaseGameMode::update(float dt) {
    // Identities are refreshed before the timed steps run, so a step that loses a tank still finds
    // the side and roster entry it had at the start of this update.
    for (const IMatchTank* tank : _damageHandlers)
        _identities[tank] = {tank->pathIndex(), tank->playerGameInfoId(), tank->idTankUpgrade()};
    _steps.update(dt);
}

// The map is keyed by address and only registered tanks are in it. Once UnRegisterDamageHandler
// has erased the entry, the tank itself is asked, so code that needs the remembered identity must
// call this first.
BaseGameMode::TankIdentity BaseGameMode::IdentityOf(const IMatchTank& tank) const {
    if (auto it = _identities.find(&tank); it != _identities.end()) return it->second;
    return {tank.pathIndex(), tank.playerGameInfoId(), tank.idTankUpgrade()};
}

// The id is recorded before the hook runs, so a second request that arrives during OnPlayerReady
// is already a duplicate and is ignored. The id is freed again in onPlayerLeft.
void BaseGameMode::PlayerReady(std::int32_t ownerId) {
    if (!_playerReadyOwnerIds) _playerReadyOwnerIds.emplace();
    if (std::ranges::find(*_playerReadyOwnerIds, ownerId) != _playerReadyOwnerIds->end()) return;
    _playerReadyOwnerIds->push_back(ownerId);
    OnPlayerReady(ownerId);
}

void BaseGameMode::RegisterDamageHandler(IMatchTank& tank) {
    _hasDamageHandlers = true;
    _damageHandlers.push_back(&tank);
    // The identity is taken at once, since the tank could be gone before the next update copies
    // it.
    _identities[&tank] = {tank.pathIndex(), tank.playerGameInfoId(), tank.idTankUpgrade()};
    if (tank.isOurPlayer()) _ourPlayerDamageHandler = &tank;
}

void BaseGameMode::UnRegisterDamageHandler(IMatchTank& tank) {
    _hasDamageHandlers = true;
    // Either test is enough to recognise the local player's tank: the remembered pointer still
    // matches if the tank no longer answers isOurPlayer. This must come before the pointer is
    // cleared below.
    if (_ourPlayerDamageHandler != &tank && !tank.isOurPlayer()) ++services::AnalyticState::GameAnalyticState::kills;
    std::erase(_damageHandlers, &tank);
    _identities.erase(&tank);
    if (_ourPlayerDamageHandler == &tank) _ourPlayerDamageHandler = nullptr;
}

// ---- Roster ----

PlayerGameInfo* BaseGameMode::GetGameInfoById(std::int32_t id) {
    // The result points into the roster vector, so adding or removing an entry makes it invalid;
    // don't keep it across such a call.
    for (auto& info : _playerGameInfos)
        if (info.id == id) return &info;
    return nullptr;
}

PlayerGameInfo* BaseGameMode::GetGameInfoByBackendId(const std::string& backendId) {
    // An empty id stands for no id; without this check it could match an entry whose stored id is
    // an empty string.
    if (backendId.empty()) return nullptr;
    for (auto& info : _playerGameInfos)
        if (info.backendId && *info.backendId == backendId) return &info;
    return nullptr;
}

// The result is the slot within the side, not the position in the roster list; -1 means that the
// id is unknown.
std::int32_t BaseGameMode::GetPlayerIndexInGameInfo(std::int32_t id) {
    const auto* info = GetGameInfoById(id);
    return info ? info->spawnIndex : -1;
}

// A negative team counts the bots of both sides.
std::int32_t BaseGameMode::GetBotCount(std::int32_t team) const {
    return static_cast<std::int32_t>(
        std::ranges::count_if(_playerGameInfos, [&](const auto& i) { return i.isBot && (team < 0 || i.team == team); }));
}

std::int32_t BaseGameMode::GetTeamMemberCount(std::int32_t team) const {
    return static_cast<std::int32_t>(
        std::ranges::count_if(_playerGameInfos, [&](const auto& i) { return team < 0 || i.team == team; }));
}

// Each side owns half of the room's places: with 4 places the slots are 0 and 1, and outside a
// room there are none, which gives -1.
std::int32_t BaseGameMode::GetFreeSpawnIndexInTeam(std::int32_t team) const {
    for (std::int32_t i = 0; i < maxPlayers() / 2; ++i) {
        const PlayerGameInfo* holder = nullptr;
        for (const auto& info : _playerGameInfos)
            if (info.team == team && info.spawnIndex == i) {
                holder = &info;
                break;
            }
        // A bot's id is below 1, so its slot is always held. A departed player's entry stays in
        // the roster here; removing it is left to the caller.
        if (!holder || (holder->id >= 1 && !isPlayerInRoom(holder->id))) return i;
    }
    return -1;
}

// Properties that are missing or of another type leave their field at its default, and a player
// without a crew count gets 0 lives.
void BaseGameMode::AddPlayerGameInfo(const RelayPlayer& player, std::int32_t team, std::int32_t spawnIndex) {
    PlayerGameInfo info;
    info.id = player.actor;
    info.name = player.nickname;
    info.team = team;
    info.spawnIndex = spawnIndex;
    info.isBot = false;
    info.lifeCount = propertyInt(player, keys::CrewCount, 0);
    if (auto it = player.properties.find(keys::BackendId); it != player.properties.end())
        if (const auto* id = it->second.get<std::string>()) info.backendId = *id;
    if (auto it = player.properties.find(keys::TankUpgrades); it != player.properties.end())
        if (const auto* tanks = it->second.get<std::vector<std::int32_t>>())
            for (std::int32_t tank : *tanks) info.playerTankInfos.push_back({tank, false});
    _playerGameInfos.push_back(std::move(info));
    // The stored entry is passed, not the moved-from local, because SyncGameInfo may change the id
    // of the entry it is given.
    SyncGameInfo(_playerGameInfos.back());
}

std::int32_t BaseGameMode::AddBotGameInfo(const std::string& botName, std::int32_t team, std::int32_t spawnIndex) {
    // Starting from 0 keeps bot ids below zero whatever players are present: ids 1, 2 and -1 give
    // -1 as the smallest and -2 for the new bot, and the first bot gets -1.
    std::int32_t smallest = 0;
    for (const auto& info : _playerGameInfos) smallest = std::min(smallest, info.id);
    PlayerGameInfo info;
    info.id = smallest - 1;
    info.name = botName;
    info.team = team;
    info.spawnIndex = spawnIndex;
    info.isBot = true;
    // The bot gets as many lives as the local player's crew count, or 1 without one, and one tank
    // for each life.
    info.lifeCount = propertyInt(localPlayer(), keys::CrewCount, 1);
    std::vector<std::int32_t> levels;
    if (_context.tutorialRun)
        levels.assign(1, _context.tutorialBotLevel);
    else if (_context.data)
        levels = _context.data->GetBotUpgradeLevels(info.lifeCount);
    // The exclusion list and the epic limit are declared outside the loop, so all draws for this
    // bot work with the same two variables.
    std::vector<std::int32_t> exclude;
    std::int32_t epic = _context.data ? _context.data->maxEpicCount() : 0;
    for (std::int32_t life = 0; life < info.lifeCount; ++life) {
        // The tutorial's one level serves every life.
        const std::int32_t level = levels.empty() ? 1 : levels[std::min<std::size_t>(life, levels.size() - 1)];
        const std::int32_t tank = _context.data ? _context.data->GetRandomBotIdTankUpgrade(exclude, epic, level) : 0;
        info.playerTankInfos.push_back({tank, false});
    }
    _playerGameInfos.push_back(std::move(info));
    SyncGameInfo(_playerGameInfos.back());
    return _playerGameInfos.back().id;
}

// Makes room for a newcomer by dropping a bot or a departed player, and gives back the freed slot.
// On failure it returns false with the slot at -1.
bool BaseGameMode::RemoveUnActivePlayer(std::int32_t& spawnIndex) {
    std::vector<const PlayerGameInfo*> candidates;
    for (const auto& info : _playerGameInfos) {
        if (info.isBot) candidates.push_back(&info);
        if (!isPlayerInRoom(info.id)) candidates.push_back(&info);
    }
    spawnIndex = -1;
    if (candidates.empty()) return false;
    const std::int32_t bots0 = GetBotCount(0);
    const std::int32_t bots1 = GetBotCount(1);
    const PlayerGameInfo* taken = nullptr;
    // The side with more bots gives up an entry first, which evens the sides: 2 bots against 1
    // takes the first candidate of side 0. With equal counts, or no candidate on that side, one is
    // drawn from all of them.
    if (bots0 != bots1) {
        const std::int32_t side = bots0 > bots1 ? 0 : 1;
        for (const auto* c : candidates)
            if (c->team == side) {
                taken = c;
                break;
            }
    }
    if (!taken) taken = candidates[static_cast<std::size_t>(_context.gameplay->Range(0, static_cast<int>(candidates.size())))];
    // The slot is read before the removal, since `taken` points into the roster and is invalid
    // afterwards.
    spawnIndex = taken->spawnIndex;
    RemoveGameInfo(taken->id);
    return true;
}

// The call to the others leaves out this peer, hence the direct call first. Other peers obey the
// removal only when it comes from the master.
void BaseGameMode::RemoveGameInfo(std::int32_t id) {
    RemoveGameInfoRPC(id);
    _context.relay->rpc(views::GameMode, "RemoveGameInfoRPC", RpcTarget::Others, {id});
}

void BaseGameMode::RemoveGameInfoRPC(std::int32_t id) {
    auto* info = GetGameInfoById(id);
    if (!info) return;
    // The view ids are copied because erasing the entry destroys the list that `info` points to.
    const std::vector<std::int32_t> tanks = info->relayViewTankIds;
    std::erase_if(_playerGameInfos, [&](const auto& i) { return i.id == id; });
    for (std::int32_t view : tanks)
        if (_context.relay->object(view) && _context.relay->isMine(view)) {
            _context.relay->destroy(view);
            if (_context.spawner) _context.spawner->DestroyTank(view);
        }
}

// The values are packed before a pending newId is adopted, so receivers can find the entry by its
// old id and then rename it themselves.
void BaseGameMode::SyncGameInfo(PlayerGameInfo& gameInfo, std::int32_t targetActor) {
    const ValueList values = gameInfo.Serialize();
    if (targetActor != 0)
        _context.relay->rpc(views::GameMode, "SyncGameInfoRPC", RpcTarget::Player, values, targetActor);
    else
        _context.relay->rpc(views::GameMode, "SyncGameInfoRPC", RpcTarget::Others, values);
    if (gameInfo.newId != 0) {
        gameInfo.id = gameInfo.newId;
        gameInfo.newId = 0;
    }
}

void BaseGameMode::SyncGameInfoRPC(const ValueList& values) {
    PlayerGameInfo fresh;
    if (!fresh.Deserialize(values)) return;
    PlayerGameInfo* kept = GetGameInfoById(fresh.id);
    if (kept) {
        // A sync replaces the whole entry except the current tank, which stays as this peer knows
        // it; a new entry takes the sent value.
        const std::int32_t current = kept->idTankUpgradeCurrent;
        *kept = std::move(fresh);
        kept->idTankUpgradeCurrent = current;
    } else {
        _playerGameInfos.push_back(std::move(fresh));
        kept = &_playerGameInfos.back();
    }
    // For example, an entry sent with id 3 and newId 7 is matched as 3 and stored as 7, so the
    // next sync must carry 7.
    if (kept->newId > 0) {
        kept->id = kept->newId;
        kept->newId = 0;
    }
}

// Every peer may set its own copy, but only the master's value is sent on, and it overwrites
// whatever the others had set.
void BaseGameMode::SetGameModeState(std::int32_t side, std::int32_t value) {
    if (!_gameModeState) _gameModeState.emplace();
    (*_gameModeState)[side] = value;
    if (isMaster()) _context.relay->rpc(views::GameMode, "SetGameModeStateRPC", RpcTarget::Others, {side, value});
}

std::int32_t BaseGameMode::GetGameModeState(std::int32_t side) const {
    if (!_gameModeState) return DefaultGameModeState;
    auto it = _gameModeState->find(side);
    return it == _gameModeState->end() ? DefaultGameModeState : it->second;
}

void BaseGameMode::RequestGameModeStates() {
    if (!isMaster()) _context.relay->rpc(views::GameMode, "RequestGameModeStatesRPC", RpcTarget::MasterClient, {});
}

void BaseGameMode::SendKillSeriesMessage(std::int32_t killCount) {
    // The target includes the sender, so the local notification also comes through onRpc and needs
    // no separate dispatch.
    _context.relay->rpc(views::GameMode, "SendKillSeriesMessageRPC", RpcTarget::All, {localActor(), killCount});
}

// False means an unknown method or arguments of the wrong shape. A well-formed call that the
// sender may not make is dropped but still returns true, as it was handled.
bool BaseGameMode::onRpc(const std::string& method, const ValueList& a, const platform::relay::RpcInfo& info) {
    auto& relay = *_context.relay;
    const bool fromMaster = info.sender == relay.masterActor();
    // Checks both the count and the type of the arguments, which is what allows the get results
    // below to be dereferenced without a test.
    auto ints = [&](std::size_t n) {
        if (a.size() != n) return false;
        for (const auto& v : a)
            if (!v.get<std::int32_t>()) return false;
        return true;
    };
    if (method == "SyncGameInfoRPC") {
        SyncGameInfoRPC(a);
        return true;
    }
    if (method == "RemoveGameInfoRPC") {
        if (!ints(1)) return false;
        if (fromMaster) RemoveGameInfoRPC(*a[0].get<std::int32_t>());
        return true;
    }
    if (method == "SetGameModeStateRPC") {
        if (!ints(2)) return false;
        if (!fromMaster) return true;
        if (!_gameModeState) _gameModeState.emplace();
        (*_gameModeState)[*a[0].get<std::int32_t>()] = *a[1].get<std::int32_t>();
        return true;
    }
    if (method == "RequestGameModeStatesRPC") {
        if (!a.empty()) return false;
        // The answer goes to the asking peer alone, one call per stored side. With no states set
        // nothing is sent, and that peer goes on reading the default.
        if (isMaster() && _gameModeState)
            for (const auto& [key, value] : *_gameModeState)
                relay.rpc(views::GameMode, "SetGameModeStateRPC", RpcTarget::Player, {key, value}, info.sender);
        return true;
    }
    if (method == "SendKillSeriesMessageRPC") {
        if (!ints(2)) return false;
        // A kill series is the sender's own.
        if (*a[0].get<std::int32_t>() != info.sender) return true;
        _context.dispatch(framework::NotificationType::KillSeriesMessage,
                          std::vector<std::int32_t>{*a[0].get<std::int32_t>(), *a[1].get<std::int32_t>()});
        return true;
    }
    return false;
}

void BaseGameMode::onPlayerLeft(const RelayPlayer& player) {
    // Forgetting the id lets the same actor count as ready again if it comes back.
    if (_playerReadyOwnerIds) std::erase(*_playerReadyOwnerIds, player.actor);
    if (isMaster())
        if (auto* info = GetGameInfoById(player.actor)) {
            // The master marks all lives of the departed player as used and passes this on, so the
            // entry stays in the roster but has none left.
            info->deathCount = info->lifeCount;
            SyncGameInfo(*info);
        }
}

std::int32_t BaseGameMode::LosingSideByLives() const {
    std::array<std::int32_t, 2> lives{0, 0};
    std::array<std::int32_t, 2> lost{0, 0};
    for (const auto& entry : _playerGameInfos) {
        if (entry.team != 0 && entry.team != 1) continue;
        const auto side = static_cast<std::size_t>(entry.team);
        lives[side] += entry.lifeCount;
        // Bots have negative ids and are never in the room, so the id test keeps their real death
        // count in use.
        lost[side] += (entry.id >= 0 && !isPlayerInRoom(entry.id)) ? entry.lifeCount : entry.deathCount;
    }
    for (std::size_t side = 0; side < 2; ++side)
        if (lost[side] >= 1 && lost[side] >= lives[side]) return static_cast<std::int32_t>(side);
    return -1;
}

void BaseGameMode::CheckEndByScore(const std::array<std::int32_t, 2>& scores, std::int32_t winScore) {
    // Nothing is decided before the local side is known, because its index is -1 until then.
    if (_stopScoreTracker || _ourPlayerPathIndex < 0 || !isMaster()) return;
    const auto [s0, s1] = scores;
    // A tie at or above the win score plays on: with a win score of 100, 100 to 100 continues and
    // 101 to 100 ends the match for side 0.
    if ((s0 >= winScore || s1 >= winScore) && s0 != s1) {
        _controller.SetGamePhase(GamePhase::GameEnd, s0 > s1 ? 0 : 1, GameEndTypes::Scores);
        _stopScoreTracker = true;
    }
}

// ---- Helpers ----

void BaseGameMode::CloseRoomForOthers() {
    auto& relay = *_context.relay;
    const auto* room = relay.room();
    if (!room || relay.offlineMode() || !isMaster()) return;
    // A room already marked closed is left alone, so repeated calls don't send the property again.
    if (auto it = room->properties.find(keys::Closed); it != room->properties.end() && it->second == protocol::Value(1)) return;
    relay.setRoomProperties({{keys::Closed, 1}});
}

std::int32_t BaseGameMode::maxPlayers() const {
    const auto* room = _context.relay->room();
    return room ? room->maxPlayers : 0;
}

// Actor numbers start at 1, so bots and the zero id are answered without asking the relay.
bool BaseGameMode::isPlayerInRoom(std::int32_t actor) const { return actor >= 1 && _context.relay->player(actor); }
bool BaseGameMode::isMaster() const { return _context.relay->isMasterClient(); }
std::int32_t BaseGameMode::localActor() const { return _context.relay->localPlayer().actor; }
const RelayPlayer& BaseGameMode::localPlayer() const { return _context.relay->localPlayer(); }

protocol::Value BaseGameMode::OwnTankSkills(std::int32_t idTankUpgrade) const {
    if (!_context.data) return {};
    const auto& properties = localPlayer().properties;
    // A property that is missing or isn't a list of integers is passed on as an empty list.
    const auto ints = [&](const char* key) {
        const auto it = properties.find(key);
        const auto* values = it != properties.end() ? it->second.get<std::vector<std::int32_t>>() : nullptr;
        return values ? *values : std::vector<std::int32_t>{};
    };
    return _context.data->GetActiveSkills(idTankUpgrade, ints(keys::ActiveSkills), ints(keys::TankUpgrades));
}

// The fallback covers a missing key and a value of another type; a stored 0 is returned as 0.
std::int32_t BaseGameMode::propertyInt(const RelayPlayer& player, const char* key, std::int32_t fallback) const {
    auto it = player.properties.find(key);
    if (it == player.properties.end()) return fallback;
    const auto* value = it->second.get<std::int32_t>();
    return value ? *value : fallback;
}

std::optional<std::string> BaseGameMode::templateOf(std::int32_t idTankUpgrade, bool bot) const {
    if (!_context.data) return std::nullopt;
    auto model = _context.data->GetTankPrefabByUpgradeId(idTankUpgrade);
    if (!model) return std::nullopt;
    // A model "X" gives "X/PlayerX" for a person and "X/BotX" for a bot.
    return *model + (bot ? "/Bot" : "/Player") + *model;
}

void BaseGameMode::OwnTankSpawned(std::int32_t idTankUpgrade) {
    if (!_context.data) return;
    using services::AnalyticState;
    auto* analytics = framework::App::get<services::IAnalyticsService>();
    // Only people are listed by the relay, so a lone player in the room means a battle against a
    // bot.
    const bool withBot = _context.relay->players().size() <= 1;
    const std::int32_t rank = _context.data->playerRank();
    const std::string model = _context.data->GetTankPrefabByUpgradeId(idTankUpgrade).value_or("");
    const std::string tankName = _context.data->GetTankNameByUpgradeId(idTankUpgrade).value_or(model);
    const auto level = _context.data->GetTankUpgradeLevel(idTankUpgrade);
    if (_context.tutorialRun) {
        // The tutorial's tank life is reported by itself.
        AnalyticState::TankAnalyticState::Clear(_context.gameTime);
        AnalyticState::TankAnalyticState::tankName = model;
        AnalyticState::TankAnalyticState::tankLevel = level.value_or(0);
    }
    // The order of the test matters: the tutorial check comes first, so tutorial spawns don't
    // raise the counter and can't use up the first spawn.
    if (!_context.tutorialRun && ++_ownTankSpawns == 1) {
        if (_context.data->CountOwnBattle())
            if (auto* offers = framework::App::get<services::IOffersService>()) offers->StartDoubleStarterPackOffer();
        if (analytics) analytics->AddMatchFirstSpawn(AnalyticState::GameAnalyticState::mapName, withBot, rank, tankName);
    }
    if (level) {
        if (analytics) analytics->AddSpawnTank(tankName, *level, _ourPlayerPathIndex, withBot, rank);
        spawnedTanks.push_back({tankName, *level});
        ++AnalyticState::GameAnalyticState::tankSpawns;
    }
}

std::int32_t BaseGameMode::createTank(const std::string& path, glm::vec3 position, float heading, ValueList data,
                                      bool roomObject) {
    const std::string full = TankTemplatePath(path);
    // The values are copied before the relay call moves them away, because the spawner needs them
    // as well.
    const ValueList spawnData = data;
    auto object = _context.relay->instantiate(full, {position.x, position.y, position.z}, {}, 0, std::move(data), roomObject);
    if (!object) return 0;
    if (_context.spawner) _context.spawner->SpawnTank(object->viewId, full, position, heading, spawnData);
    return object->viewId;
}

}  // namespace match
