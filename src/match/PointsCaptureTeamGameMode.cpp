/*
 * Runs the two-sided match on each client: getting a side, spawning tanks, replacing dead ones and
 * ending the match. A joining client repeats its request to the master until a side comes back,
 * then waits for its roster entry and a chosen tank before it creates the tank. The master hands
 * out sides and slots and fills the remaining places with bots. The roster entries are the shared
 * state, and a change to one is followed by SyncGameInfo. Waiting is done with callbacks queued in
 * _steps, which look entries up again by id because roster, phase and master may have changed
 * meanwhile.
 */
#include "match/PointsCaptureTeamGameMode.h"

#include "services/analytics/AnalyticState.h"

#include "engine/core/Log.h"
#include "match/CapturePoints.h"
#include "match/GameController.h"
#include "match/TandemMultiplayerService.h"
#include "platform/relay/RelayClient.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace match {

using framework::NotificationType;
using platform::relay::RelayPlayer;
using platform::relay::RpcTarget;
using protocol::ValueList;

namespace {
/// Degrees about the vertical axis from `from` towards `to`, 0 along +z.
float headingTowards(glm::vec3 from, glm::vec3 to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }
}  // namespace

PointsCaptureTeamGameMode::PointsCaptureTeamGameMode(MatchContext& context, GameController& controller)
    : BaseGameMode(context, controller) {
    // GenerateTeam gives a balanced roster's next player the side 1 - _lastTeam, so a value of 0.7
    // stores 1 here and sends the first player to side 0, unless the tutorial fixes the side.
    _lastTeam = _context.gameplay->value() >= 0.5f ? 1 : 0;
}

PointsCaptureTeamGameMode::~PointsCaptureTeamGameMode() {
    // The handler holds a pointer to this object, so it has to be withdrawn before the object is
    // gone.
    if (_subscribed && _context.bus)
        _context.bus->unsubscribe(NotificationType::UpdatePlayerScore,
                                  framework::NotificationHandler(this, &PointsCaptureTeamGameMode::OnPlayerScoreUpdate));
}

void PointsCaptureTeamGameMode::Init() {
    SetWinScore();
    // The flag keeps a repeated Init from subscribing twice and tells the destructor whether there
    // is a subscription to withdraw.
    if (_context.bus && !_subscribed) {
        _context.bus->subscribe(NotificationType::UpdatePlayerScore,
                                framework::NotificationHandler(this, &PointsCaptureTeamGameMode::OnPlayerScoreUpdate));
        _subscribed = true;
    }
    BaseGameMode::Init();
}

void PointsCaptureTeamGameMode::update(float dt) { BaseGameMode::update(dt); }

// The limit comes from the room's properties, so clients of one room work with the same number.
// The default of 300 stays when there is no room, no such property, or a value of another type.
void PointsCaptureTeamGameMode::SetWinScore() {
    const auto* room = _context.relay->room();
    std::int32_t score = 300;
    if (room)
        if (auto it = room->properties.find(keys::WinScore); it != room->properties.end())
            if (const auto* value = it->second.get<std::int32_t>()) score = *value;
    _context.capture->winScore = score;
}

// ---- Joining ----

void PointsCaptureTeamGameMode::OnPlayerReady(std::int32_t ownerId) {
    // Readiness of other actors is ignored, because each client starts just its own join.
    if (ownerId != localActor()) return;
    SpawnFirstBots();
    SendReady();
    _steps.after(30, [this] { CloseRoomForOthers(); });
}

void PointsCaptureTeamGameMode::SendReady() {
    // A new number retires the request loops of earlier calls: after a second call the counter is
    // 2, and a queued callback that captured 1 stops at its comparison.
    const std::uint64_t generation = ++_readyGeneration;
    _steps.when([this] { return _context.relay->isMessageQueueRunning(); },
                [this, generation] {
                    // The frame of the check and two more.
                    auto frames = std::make_shared<int>(0);
                    // The counter sits behind a shared pointer so that the lambda can change it
                    // and copies of the lambda go on with the same count.
                    _steps.when([frames] { return ++*frames >= 3; },
                                [this, generation] {
                                    if (generation == _readyGeneration) sendReadyLoop();
                                });
                });
}

void PointsCaptureTeamGameMode::sendReadyLoop() {
    // SendTeamRPC sets this index when the master assigns a side, and that ends the repetition.
    // Until then the request goes out again, so a lost message or a change of master does not
    // leave the client waiting.
    if (_ourPlayerPathIndex >= 0) return;
    _context.relay->rpc(views::GameMode, "SendReadyRPC", RpcTarget::MasterClient, {});
    const std::uint64_t generation = _readyGeneration;
    _steps.after(5, [this, generation] {
        if (generation == _readyGeneration) sendReadyLoop();
    });
}

void PointsCaptureTeamGameMode::SendReadyRPC(std::int32_t sender) {
    if (!isMaster()) return;
    const RelayPlayer* player = _context.relay->player(sender);
    if (!player) return;
    // Requests are repeated, so one may arrive after the sender was already placed. Without this
    // check it would be given a second slot.
    if (propertyInt(*player, keys::Side, -1) >= 0 || GetGameInfoById(sender)) return;

    std::int32_t team = -1;
    std::int32_t spawnIndex = -1;
    PlayerGameInfo* returning = nullptr;
    if (auto it = player->properties.find(keys::BackendId); it != player->properties.end())
        if (const auto* backend = it->second.get<std::string>())
            if (auto* entry = GetGameInfoByBackendId(*backend); entry && !entry->isBot && !isPlayerInRoom(entry->id))
                returning = entry;  // only the entry of a player who has left may be taken over
    std::int32_t returningId = 0;
    if (returning) {
        // A returning player keeps the old entry with its side, slot and deaths; just the new
        // actor number is recorded in it.
        returning->newId = sender;
        SyncGameInfo(*returning);
        team = returning->team;
        spawnIndex = returning->spawnIndex;
        // The taken-over entry was synced above, so the loop below leaves it out.
        returningId = returning->id;
    } else {
        GenerateTeam(team, spawnIndex);
        // No free slot on the side (an odd maximum after a departure): the room is full for this player.
        if (spawnIndex < 0) team = -1;
    }
    // A side of -1 tells the client that the room is full. The answer may precede the roster
    // entries, since the client does not open the tank choice before its own entry has arrived.
    _context.relay->rpc(views::GameMode, "SendTeamRPC", RpcTarget::Player, {team}, sender);
    if (team >= 0) {
        for (auto& entry : _playerGameInfos)
            if (entry.id != returningId) SyncGameInfo(entry, sender);
        // The newcomer is added after the loop, which therefore sends just the entries that
        // existed before.
        if (!returning) AddPlayerGameInfo(*player, team, spawnIndex);
        if (_capture) _capture->SendScoresTo(sender);
        // A full roster that still contains a bot keeps the room open, because GenerateTeam can
        // free a place for a newcomer. With a maximum of 6, five people and one bot leave it open,
        // while six people close it.
        const bool anyBot = std::ranges::any_of(_playerGameInfos, [](const auto& e) { return e.isBot; });
        if (static_cast<std::int32_t>(_playerGameInfos.size()) >= maxPlayers() && !anyBot) CloseRoomForOthers();
    } else {
        CloseRoomForOthers();
    }
}

// Returns a signed balance, not a side: members of side 1 minus members of side 0. Three against
// two gives 1, two against three gives -1, and equal sides give 0.
std::int32_t PointsCaptureTeamGameMode::GetSmallestTeam() const {
    std::int32_t balance = 0;
    for (const auto& entry : _playerGameInfos) balance += entry.team == 1 ? 1 : entry.team == 0 ? -1 : 0;
    return balance;
}

// The smaller side gets the player. With equal sides the choice alternates while there is room,
// and on a full roster an entry is removed to make a place. A negative spawnIndex on return means
// that no slot was found.
void PointsCaptureTeamGameMode::GenerateTeam(std::int32_t& team, std::int32_t& spawnIndex) {
    team = -1;
    spawnIndex = -1;
    const std::int32_t balance = GetSmallestTeam();
    if (balance != 0) {
        team = balance < 0 ? 1 : 0;
    } else if (static_cast<std::int32_t>(_playerGameInfos.size()) < maxPlayers()) {
        team = 1 - _lastTeam;
    } else if (RemoveUnActivePlayer(spawnIndex)) {
        // The sides were equal before the removal, so the new balance shows where the place was
        // freed: removing a member of side 1 gives -1 and therefore side 1, which matches the slot
        // in spawnIndex.
        team = GetSmallestTeam() < 0 ? 1 : 0;
    }
    // The tutorial overrides whatever was worked out above, so this has to come before the slot
    // lookup.
    if (_context.tutorialRun) team = 1;
    if (spawnIndex < 0 && team >= 0) spawnIndex = GetFreeSpawnIndexInTeam(team);
    _lastTeam = team;
}

void PointsCaptureTeamGameMode::SendTeamRPC(std::int32_t side) {
    if (side < 0) {
        // The room is full: back to the lobby, and the next search does not look for this room again.
        if (_context.multiplayer)
            _context.multiplayer->LeaveRoom(true);
        else
            _context.relay->leaveRoom();
        return;
    }
    // A repeated answer with the same side must not queue a second tank choice.
    if (side == _ourPlayerPathIndex) return;
    // The published property lets a master, including a later one, see that this player already
    // has a side.
    _context.relay->setPlayerProperties({{keys::Side, side}});
    _ourPlayerPathIndex = side;
    services::AnalyticState::GameAnalyticState::mapSide = side;
    _controller.SetGamePhaseRPC(GamePhase::Playing, 0, 0);
    ChooseYourTankRPC();
    WaitForFullRoom();
}

void PointsCaptureTeamGameMode::ChooseYourTankRPC() {
    // The tank choice opens once the entry has arrived and the player is ready.
    _steps.when(
        [this] {
            // An entry without a slot does not count as arrived, because the spawn code needs a
            // slot index of zero or more.
            const auto* entry = GetGameInfoById(localActor());
            if (!entry || entry->spawnIndex < 0) return false;
            const auto& props = localPlayer().properties;
            auto it = props.find(keys::Ready);
            return it != props.end() && it->second.get<bool>() && *it->second.get<bool>();
        },
        [this] {
            if (_context.screens) _context.screens->ShowTankChooseScreen(std::nullopt);
        });
    WaitToPlacePlayerTank(localActor());
}

// A chosen tank of 0 means no choice yet. ReInitPlayer resets the property to 0 before calling
// this again; otherwise the previous choice would spawn at once.
void PointsCaptureTeamGameMode::WaitToPlacePlayerTank(std::int32_t ownerId) {
    _steps.when(
        [this, ownerId] {
            const auto* entry = GetGameInfoById(ownerId);
            return ownChosenTank() != 0 && entry && entry->spawnIndex >= 0;
        },
        [this, ownerId] { InstantinatePlayerRPC(ownerId); });
}

void PointsCaptureTeamGameMode::WaitForFullRoom() {
    if (_context.tutorialRun) return;
    _steps.when([this] { return static_cast<std::int32_t>(_playerGameInfos.size()) >= maxPlayers(); },
                [this] { CheckEndGameByKillsWithDelay(); });
}

// ---- Spawning ----

std::int32_t PointsCaptureTeamGameMode::GetIdTankUpgrade(bool isPlayer, std::int32_t id) {
    // A player's tank comes from the chosen-tank property, a bot's is the first in its list that
    // is not dead: if the first is dead and the second alive, the second is used. For a bot, 0
    // means that nothing can be spawned.
    PlayerGameInfo* entry = GetGameInfoById(isPlayer ? localActor() : id);
    std::int32_t value = 0;
    if (isPlayer) {
        value = ownChosenTank();
    } else {
        if (!entry) return 0;
        for (const auto& tank : entry->playerTankInfos)
            if (!tank.isDead) {
                value = tank.idTankUpgrade;
                break;
            }
        if (value == 0) return 0;
    }
    if (entry) {
        // The entry records which tank is on the field, and other clients learn it through the
        // sync.
        entry->idTankUpgradeCurrent = value;
        SyncGameInfo(*entry);
    }
    return value;
}

// Height is ignored and the squared distance is compared with 9, so tanks must be at least 3 units
// away. An offset of (2, 2) gives 8 and is refused; (3, 0) gives 9 and is accepted.
bool PointsCaptureTeamGameMode::IsCorrectPosition(glm::vec3 point) const {
    for (const IMatchTank* tank : _damageHandlers) {
        glm::vec3 p = tank->position();
        p.y = point.y;
        const glm::vec3 d = p - point;
        if (glm::dot(d, d) < 9) return false;
    }
    return true;
}

// Tries the point itself, then a grid around it in steps of 5, beginning at (-5, -5). If all are
// occupied it returns the original point, so a spawn is not held up by a crowded area.
glm::vec3 PointsCaptureTeamGameMode::GetFreeSpawnPosition(glm::vec3 p) const {
    const glm::vec3 up{0, 0.5f, 0};
    if (!_hasDamageHandlers || IsCorrectPosition(p)) return p + up;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            const glm::vec3 candidate = p + glm::vec3(5.0f * i, 0, 5.0f * j);
            if (IsCorrectPosition(candidate)) return candidate + up;
        }
    return p + up;
}

void PointsCaptureTeamGameMode::InstantinatePlayerRPC(std::int32_t ownerId) {
    // The side is used as an array index below, so it must have been assigned first.
    if (ownerId != localActor() || _ourPlayerPathIndex < 0) return;
    const auto& path = _context.paths[static_cast<std::size_t>(_ourPlayerPathIndex)];
    const auto& other = _context.paths[static_cast<std::size_t>(1 - _ourPlayerPathIndex)];
    if (path.empty() || other.empty()) return;
    PlayerGameInfo* entry = GetGameInfoById(ownerId);
    if (!entry) return;
    // The slot wraps around the path: slot 5 on a path of 3 points gives 2.
    const std::int32_t start = _context.tutorialRun ? 0 : entry->spawnIndex % static_cast<std::int32_t>(path.size());
    // The game screen is shown at the first spawn and not again at respawns.
    if (!_gameScreenShowed) {
        _gameScreenShowed = true;
        _context.dispatch(NotificationType::ShowGameScreen);
        _steps.after(0, [this] {
            if (isMaster()) _controller.SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills);
        });
    }
    const std::int32_t tankId = GetIdTankUpgrade(true, ownerId);
    auto prefab = templateOf(tankId, false);
    if (!prefab) {
        engine::Log::warn("match: no tank record for idTankUpgrade={}", tankId);
        return;
    }
    tankPrefab = *prefab;
    const glm::vec3 up{0, 0.5f, 0};
    // The tutorial placement is used when both position and facing are set; with one missing, both
    // come from the paths.
    const bool placed = _context.tutorialRun && _context.tutorialPlayerPosition && _context.tutorialPlayerFacing;
    const glm::vec3 position = (placed ? *_context.tutorialPlayerPosition : GetFreeSpawnPosition(path.front())) + up;
    // This is a point to look at, not a direction. headingTowards turns it into degrees: a point
    // straight along +x from the tank gives 90.
    const glm::vec3 facing = (placed ? *_context.tutorialPlayerFacing : GetFreeSpawnPosition(other.front())) + up;
    // The order of these values is shared with InstantinateBot, which fills the same six places
    // but passes null for the skills. Change both together.
    const ValueList data{
        tankId, _ourPlayerPathIndex, start, OwnTankSkills(tankId), protocol::Vector3{position.x, position.y, position.z},
        ownerId};
    if (createTank(tankPrefab, position, headingTowards(position, facing), data, false) == 0) return;
    OwnTankSpawned(tankId);
}

// Returns the view id of the new tank, or 0 when none was created. Callers store the id in the
// bot's roster entry.
std::int32_t PointsCaptureTeamGameMode::InstantinateBot(std::int32_t team, std::int32_t id) {
    if (!isMaster() || team < 0 || team > 1) return 0;
    const auto& path = _context.paths[static_cast<std::size_t>(team)];
    const auto& other = _context.paths[static_cast<std::size_t>(1 - team)];
    PlayerGameInfo* entry = GetGameInfoById(id);
    if (path.empty() || other.empty() || !entry) return 0;
    const std::int32_t start = entry->spawnIndex % static_cast<std::int32_t>(path.size());
    const std::int32_t tankId = GetIdTankUpgrade(false, id);
    if (tankId == 0) return 0;
    auto prefab = templateOf(tankId, true);
    if (!prefab) {
        engine::Log::info("idTankUpgrade={}", tankId);
        return 0;
    }
    tankBotPrefab = *prefab;
    const glm::vec3 up{0, 0.5f, 0};
    const glm::vec3 position = GetFreeSpawnPosition(path[static_cast<std::size_t>(start)]) + up;
    // The opposite path may be shorter, so the index is clamped: start 4 against a path of 3
    // points looks at point 2.
    const glm::vec3 facing =
        GetFreeSpawnPosition(
            other[static_cast<std::size_t>(std::min<std::int32_t>(start, static_cast<std::int32_t>(other.size()) - 1))]) +
        up;
    const ValueList data{tankId, team, start, nullptr, protocol::Vector3{position.x, position.y, position.z}, id};
    return createTank(tankBotPrefab, position, headingTowards(position, facing), data, true);
}

// The master check comes after both waits, because the role can pass to another client in the
// meantime.
void PointsCaptureTeamGameMode::SpawnFirstBots() {
    _steps.when([this] { return !_context.tutorialRun || canSpawnTutorialBots; },
                [this] {
                    _steps.when([this] { return _controller.phase() == GamePhase::Playing; },
                                [this] {
                                    if (isMaster()) AddBotsWithDelay(0);
                                });
                });
}

std::string PointsCaptureTeamGameMode::drawBotName() {
    if (!_context.data) return "Bot";
    std::string name = _context.data->GetRandomBotName();
    // With every name taken, a repeat is allowed.
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (std::ranges::none_of(_playerGameInfos, [&](const auto& e) { return e.name == name; })) break;
        name = _context.data->GetRandomBotName();
    }
    return name;
}

void PointsCaptureTeamGameMode::AddBotsWithDelay(std::int32_t side) {
    // Side 0 is filled first, then side 1; the call with side 2 ends the chain, as does leaving
    // the room. The target per side is half the maximum rounded down, so 6 gives three and 5 gives
    // two.
    if (side > 1 || !_context.relay->room()) return;
    // One bot tank a frame: each step adds at most one and continues at the next frame.
    while (GetTeamMemberCount(side) < maxPlayers() / 2) {
        const std::int32_t slot = GetFreeSpawnIndexInTeam(side);
        // The side is short of members but has no free slot at this moment, so the attempt is
        // repeated in the next step.
        if (slot < 0) {
            _steps.after(0, [this, side] { AddBotsWithDelay(side); });
            return;
        }
        const std::int32_t id = AddBotGameInfo(drawBotName(), side, slot);
        const std::int32_t view = InstantinateBot(side, id);
        // The bot stays in the roster without a tank and counts as a member, which lets the loop
        // move towards its end.
        if (view == 0) continue;
        if (auto* entry = GetGameInfoById(id)) {
            entry->relayViewTankIds.push_back(view);
            SyncGameInfo(*entry);
        }
        _steps.after(0, [this, side] { AddBotsWithDelay(side); });
        return;
    }
    _steps.after(0, [this, side] { AddBotsWithDelay(side + 1); });
}

void PointsCaptureTeamGameMode::RegisterDamageHandler(IMatchTank& tank) { BaseGameMode::RegisterDamageHandler(tank); }

void PointsCaptureTeamGameMode::UnRegisterDamageHandler(IMatchTank& tank) {
    // Ownership and identity are read before the base call, which takes the tank off the records
    // they are compared with.
    const bool own = &tank == _ourPlayerDamageHandler;
    const TankIdentity who = IdentityOf(tank);
    BaseGameMode::UnRegisterDamageHandler(tank);
    // Only a tank that was destroyed scores: a bot's tank removed for a newcomer does not.
    if (_capture && tank.HitPoints() <= 0) _capture->OnTankDestroyed(who.side);
    // A bot whose roster entry is gone is not brought back; its place has been given up.
    if (own)
        ReInitPlayer(localActor());
    else if (tank.isBot() && GetGameInfoById(who.rosterId))
        ReInitBot(who.side, who.rosterId, who.idTankUpgrade);
    CheckEndGameByKillsWithDelay();
}

void PointsCaptureTeamGameMode::ReInitPlayer(std::int32_t id) {
    _steps.after(0, [this, id] {
        if (_controller.phase() != GamePhase::Playing) return;
        // The entry may be missing for a while, and the death can be booked only once it is there.
        _steps.when([this, id] { return GetGameInfoById(id) != nullptr; },
                    [this, id] {
                        PlayerGameInfo* entry = GetGameInfoById(id);
                        entry->AddDeath();
                        SyncGameInfo(*entry);
                        CheckEndGameByKills();
                        // A player out of lives or out of tanks becomes a spectator. With a
                        // lifeCount of 3, the third death ends the respawns.
                        if (entry->deathCount >= entry->lifeCount || !entry->HasAnyAliveTank()) {
                            _context.dispatch(NotificationType::SpectatorMode);
                            return;
                        }
                        _steps.after(2, [this, id] {
                            // If an own tank has been registered during the delay, clearing the
                            // choice would start a needless second spawn.
                            if (_ourPlayerDamageHandler) return;
                            _context.relay->setPlayerProperties({{keys::ChosenTank, 0}});
                            _steps.after(0, [this, id] {
                                if (_context.screens) _context.screens->ShowTankChooseScreen(std::nullopt);
                                WaitToPlacePlayerTank(id);
                            });
                        });
                    });
    });
}

void PointsCaptureTeamGameMode::ReInitBot(std::int32_t team, std::int32_t id, std::int32_t idTankUpgrade) {
    // The master alone books the death, so that it is counted once, but the respawn below is
    // scheduled on every client that gets here.
    if (isMaster()) {
        if (PlayerGameInfo* entry = GetGameInfoById(id)) {
            // The destroyed tank says which tank died, also on a master that did not create it.
            entry->idTankUpgradeCurrent = idTankUpgrade;
            entry->AddDeath();
            SyncGameInfo(*entry);
            CheckEndGameByKills();
            if (entry->deathCount >= entry->lifeCount || !entry->HasAnyAliveTank()) return;
        }
    }
    // A value of 0.5 gives a delay of 6.5.
    const float delay = 5.0f + 3.0f * _context.global->value();
    _steps.after(0, [this, team, id, delay] {
        _steps.after(delay, [this, team, id] {
            // The role is checked when the delay is over: a client that became master meanwhile
            // spawns the bot, and one that lost the role does nothing.
            if (!isMaster() || _controller.phase() != GamePhase::Playing) return;
            const std::int32_t view = InstantinateBot(team, id);
            if (view == 0) return;
            _steps.after(0, [this, id, view] {
                if (auto* entry = GetGameInfoById(id)) {
                    entry->relayViewTankIds.push_back(view);
                    SyncGameInfo(*entry);
                }
            });
        });
    });
}

// ---- The end ----

void PointsCaptureTeamGameMode::OnPlayerScoreUpdate(NotificationType, const framework::NotificationParams& params) {
    // A notification that does not carry a pair of scores is ignored.
    if (const auto* scores = framework::ParamIf<std::array<std::int32_t, 2>>(params)) CheckEndByScore(*scores, winScore());
}

void PointsCaptureTeamGameMode::CheckEndGameByKillsWithDelay() {
    _steps.after(2, [this] {
        // Role and phase are tested after the delay, since the match may have ended by then.
        if (isMaster() && _controller.phase() == GamePhase::Playing) CheckEndGameByKills();
    });
}

void PointsCaptureTeamGameMode::CheckEndGameByKills() {
    // A negative result means that neither side has lost. Otherwise the other side wins: loser 0
    // gives winner 1.
    const std::int32_t loser = LosingSideByLives();
    if (loser >= 0) EndGameWithDelay(1 - loser);
}

void PointsCaptureTeamGameMode::EndGameWithDelay(std::int32_t winnerTeam) {
    // The winner is fixed when the delay starts, so deaths during it do not change the result.
    _steps.after(2, [this, winnerTeam] { _controller.SetGamePhase(GamePhase::GameEnd, winnerTeam, GameEndTypes::Kills); });
}

// ---- Relay ----

bool PointsCaptureTeamGameMode::onRpc(const std::string& method, const ValueList& a, const platform::relay::RpcInfo& info) {
    // The actor is taken from the relay's sender information rather than from an argument, so a
    // client can ask just for itself.
    if (method == "SendReadyRPC") {
        if (!a.empty()) return false;
        SendReadyRPC(info.sender);
        return true;
    }
    if (method == "SendTeamRPC") {
        if (a.size() != 1 || !a[0].get<std::int32_t>()) return false;
        const std::int32_t side = *a[0].get<std::int32_t>();
        // -1 is a valid answer and means a full room; other values outside 0 and 1 are rejected
        // before they can become a path index.
        if (side < -1 || side > 1) return false;
        // An answer from anyone but the current master is dropped, yet still reported as handled.
        if (info.sender == _context.relay->masterActor()) SendTeamRPC(side);
        return true;
    }
    return BaseGameMode::onRpc(method, a, info);
}

void PointsCaptureTeamGameMode::onPlayerLeft(const RelayPlayer& player) {
    (void)player;
    if (_controller.phase() == GamePhase::Playing && !_playerGameInfos.empty()) CheckEndGameByKills();
    // The maximum shrinks with the departure, for example from 6 to 5, so the vacated place is not
    // simply offered again.
    if (isMaster()) _context.relay->setRoomMaxPlayers(maxPlayers() - 1);
}

void PointsCaptureTeamGameMode::onMasterClientSwitched(const RelayPlayer& master) {
    // A request sent to the previous master may have gone unanswered, so a client still without a
    // side asks the new one directly instead of waiting for the next repeat.
    if (_ourPlayerPathIndex < 0) _context.relay->rpc(views::GameMode, "SendReadyRPC", RpcTarget::Player, {}, master.actor);
}

}  // namespace match
