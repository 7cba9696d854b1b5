/*
 * Runs a two-sided battle in which each peer spawns its own tank and a bot fills the place of an
 * absent opponent. Readiness leads to the tank choice, the choice comes back as a player property,
 * and a waiting step then spawns the tank. A tank's removal reopens the choice for the local
 * player or schedules the bot's next life. Waiting is done with queued steps, so conditions that
 * can change meanwhile are checked again when a step runs. The battle ends by score or by lives,
 * through the controller's phase.
 */
#include "match/PointsCaptureGameMode.h"

#include "engine/core/Log.h"
#include "match/CapturePoints.h"
#include "match/GameController.h"
#include "platform/relay/RelayClient.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace match {

using framework::NotificationType;
using platform::relay::RelayPlayer;
using platform::relay::RpcTarget;
using protocol::ValueList;

PointsCaptureGameMode::PointsCaptureGameMode(MatchContext& context, GameController& controller)
    : BaseGameMode(context, controller) {}

// The bus holds a handler bound to this object, so it has to be removed before the object goes.
PointsCaptureGameMode::~PointsCaptureGameMode() {
    if (_subscribed && _context.bus)
        _context.bus->unsubscribe(NotificationType::UpdatePlayerScore,
                                  framework::NotificationHandler(this, &PointsCaptureGameMode::OnPlayerScoreUpdate));
}

void PointsCaptureGameMode::Init() {
    // The room's first player plays side 0, the second side 1.
    _ourPlayerPathIndex = (firstTutorialBattle() || isMaster()) ? 0 : 1;
    SetWinScore();
    if (_context.bus && !_subscribed) {
        _context.bus->subscribe(NotificationType::UpdatePlayerScore,
                                framework::NotificationHandler(this, &PointsCaptureGameMode::OnPlayerScoreUpdate));
        _subscribed = true;
    }
    BaseGameMode::Init();
    // Alone, once the traffic flows and three frames have passed, the match starts against a bot.
    _steps.when([this] { return _context.relay->isMessageQueueRunning(); },
                [this] {
                    // The counter is shared because the condition is a non-mutable lambda and
                    // can't change a captured copy. The inner step is added while steps run, so
                    // its first check falls in the next frame and it fires on the third.
                    auto frames = std::make_shared<int>(0);
                    _steps.when([frames] { return ++*frames >= 3; },
                                [this] {
                                    // Asked again here, since an opponent may have joined during
                                    // the wait.
                                    if (!otherPlayer()) InstantinatePlayerWithBot();
                                });
                });
}

// The result points at the relay's own player, so callers ask again in each step instead of
// keeping it.
const RelayPlayer* PointsCaptureGameMode::otherPlayer() const {
    for (const auto* player : _context.relay->players())
        if (player->actor != localActor()) return player;
    return nullptr;
}

// The higher of the two ranks decides: with ranks 3 and 5, the points of rank 5 are used. Without
// a rank record the present winScore stays.
void PointsCaptureGameMode::SetWinScore() {
    std::int32_t rank = _context.data ? _context.data->playerRank() : 0;
    if (const auto* other = otherPlayer()) rank = std::max(rank, propertyInt(*other, keys::Rank, rank));
    if (_context.data)
        if (auto points = _context.data->GetRankVictoryPoints(rank)) _context.capture->winScore = *points;
}

void PointsCaptureGameMode::OnPlayerScoreUpdate(NotificationType, const framework::NotificationParams& params) {
    if (const auto* scores = framework::ParamIf<std::array<std::int32_t, 2>>(params))
        CheckEndByScore(*scores, _context.capture->winScore);
}

// Reached from Init and from onPlayerLeft; the flag lets only the first call start the battle.
void PointsCaptureGameMode::InstantinatePlayerWithBot() {
    if (_firstInitWithBot) return;
    _firstInitWithBot = true;
    _controller.SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills);
    ChooseYourTankRPC(static_cast<float>(_context.relay->time()));
    WaitToPlacePlayerTank(localActor(), true);
}

void PointsCaptureGameMode::setPlayingOnMaster() {
    _steps.when(
        [this] {
            // Zero means that the opponent hasn't chosen yet. An opponent who leaves also ends the
            // wait, so the phase can't hang on a missing player.
            const RelayPlayer* other = otherPlayer();
            return !other || propertyInt(*other, keys::ChosenTank, 0) != 0;
        },
        [this] {
            // Tested when the step runs, not when it is queued, so the peer that is master by then
            // sets the phase.
            if (isMaster()) _controller.SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills);
        });
}

void PointsCaptureGameMode::OnPlayerReady(std::int32_t ownerId) {
    if (!isMaster()) return;
    const RelayPlayer* player = _context.relay->player(ownerId);
    if (!player) return;
    const std::int32_t side = ownerId == localActor() ? _ourPlayerPathIndex : 1 - _ourPlayerPathIndex;
    // The entry is added once per player; a repeated ready message finds it already there.
    if (!GetGameInfoById(ownerId)) AddPlayerGameInfo(*player, side, 0);
    if (_playerReadyOwnerIds && _playerReadyOwnerIds->size() >= 2) {
        CloseRoomForOthers();
        _context.relay->rpc(views::GameMode, "ChooseYourTankRPC", RpcTarget::AllBuffered,
                            {static_cast<float>(_context.relay->time())});
    }
}

// Only the first call has an effect. The flag also tells onPlayerLeft whether the choice has
// begun.
void PointsCaptureGameMode::ChooseYourTankRPC(float startTimer) {
    if (_firstChoose) return;
    _firstChoose = true;
    auto timer = std::make_shared<float>(startTimer);
    _steps.when(
        [this] {
            auto ready = [](const RelayPlayer& p) {
                auto it = p.properties.find(keys::Ready);
                return it != p.properties.end() && it->second.get<bool>() && *it->second.get<bool>();
            };
            const RelayPlayer* other = otherPlayer();
            // The tutorial's first battle reads the entry, which comes a frame after "R".
            return ready(localPlayer()) && (!other || ready(*other)) && GetGameInfoById(localActor());
        },
        [this, timer] {
            if (firstTutorialBattle()) {
                const auto* entry = GetGameInfoById(localActor());
                if (entry && !entry->playerTankInfos.empty())
                    _context.relay->setPlayerProperties({{keys::ChosenTank, entry->playerTankInfos.front().idTankUpgrade}});
                return;
            }
            if (_context.screens) _context.screens->ShowTankChooseScreen(*timer);
        });
    // Alone, InstantinatePlayerWithBot queues the placement itself, with the bot; queuing it here
    // too would spawn the player's tank twice.
    if (otherPlayer()) WaitToPlacePlayerTank(localActor(), false);
}

void PointsCaptureGameMode::WaitToPlacePlayerTank(std::int32_t ownerId, bool placeBot) {
    _steps.when([this, ownerId] { return ownChosenTank() != 0 && GetGameInfoById(ownerId); },
                [this, ownerId, placeBot] {
                    // Must be read before InstantinatePlayerRPC, which sets the current tank. A
                    // first placement with the opponent gone brings in a bot even when none was
                    // asked for.
                    const bool firstPlacement = GetGameInfoById(ownerId)->idTankUpgradeCurrent == 0;
                    InstantinatePlayerRPC(ownerId);
                    if (_context.tutorialRun) return;
                    if (placeBot || (firstPlacement && !otherPlayer())) {
                        const std::string name = VersusBotName();
                        const std::int32_t id = AddBotGameInfo(name, 1 - _ourPlayerPathIndex, 0);
                        const std::int32_t view = InstantinateBot(0, id);
                        if (view != 0)
                            if (auto* entry = GetGameInfoById(id)) entry->relayViewTankIds.push_back(view);
                    }
                });
}

// Picks the tank for the next life and records it as the entry's current one. The player's comes
// from the chosen-tank property, a bot's is the first in its list that isn't dead. A bot with no
// entry or no living tank gives 0, which InstantinateBot takes as no spawn.
std::int32_t PointsCaptureGameMode::GetIdTankUpgrade(bool isPlayer, std::int32_t idBot) {
    PlayerGameInfo* entry = GetGameInfoById(isPlayer ? localActor() : idBot);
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
        entry->idTankUpgradeCurrent = value;
        SyncGameInfo(*entry);
    }
    return value;
}

// Acts only on the peer that the id belongs to; other peers return at once.
void PointsCaptureGameMode::InstantinatePlayerRPC(std::int32_t ownerId) {
    if (ownerId != localActor() || _ourPlayerPathIndex < 0) return;
    const auto& path = _context.paths[static_cast<std::size_t>(_ourPlayerPathIndex)];
    if (path.empty()) return;
    PlayerGameInfo* entry = GetGameInfoById(ownerId);
    std::int32_t start = 0;
    if (_context.tutorialRun) {
        _context.dispatch(NotificationType::ShowGameScreen);
        _steps.after(0, [this] { setPlayingOnMaster(); });
    } else {
        start = path.size() > 1 ? _context.gameplay->Range(0, static_cast<int>(path.size()) - 1) : 0;
        // A current tank of 0 marks the first spawn of the battle, which begins at the path's
        // start and opens the game screen. GetIdTankUpgrade below overwrites that value, so this
        // test has to come first.
        if (entry && entry->idTankUpgradeCurrent == 0) {
            start = 0;
            _context.dispatch(NotificationType::ShowGameScreen);
            _steps.after(0, [this] { setPlayingOnMaster(); });
        }
    }
    const std::int32_t tankId = GetIdTankUpgrade(true, ownerId);
    auto prefab = templateOf(tankId, false);
    if (!prefab) {
        engine::Log::warn("match: no tank record for idTankUpgrade={}", tankId);
        return;
    }
    tankPrefab = *prefab;
    // Outside the tutorial the object is created at the first path point in each life; the drawn
    // starting point travels separately, as spawn value 2.
    glm::vec3 position = path.front();
    float heading = 0;
    if (_context.tutorialRun && _context.tutorialPlayerPosition && _context.tutorialPlayerFacing) {
        position = *_context.tutorialPlayerPosition + glm::vec3(0, 0.5f, 0);
        const glm::vec3 to = *_context.tutorialPlayerFacing - position;
        // The angle is measured from +z towards +x: a target straight along +z gives 0 degrees,
        // one along +x gives 90.
        heading = glm::degrees(std::atan2(to.x, to.z));
    }
    const ValueList data{
        tankId, _ourPlayerPathIndex, start, OwnTankSkills(tankId), protocol::Vector3{position.x, position.y, position.z},
        ownerId};
    // A view id of 0 means that no tank was made, so the spawn isn't reported.
    if (createTank(tankPrefab, position, heading, data, false) == 0) return;
    OwnTankSpawned(tankId);
}

std::int32_t PointsCaptureGameMode::InstantinateBot(std::int32_t intitPosition, std::int32_t id) {
    const std::int32_t side = 1 - _ourPlayerPathIndex;
    // With _ourPlayerPathIndex at -1 the side comes out as 2 and is refused here, before it
    // indexes the paths.
    if (side < 0 || side > 1) return 0;
    const auto& path = _context.paths[static_cast<std::size_t>(side)];
    if (path.empty()) return 0;
    // Position 0 asks for a drawn point; other values are kept and clamped to the path.
    if (intitPosition == 0 && path.size() > 1) intitPosition = _context.gameplay->Range(0, static_cast<int>(path.size()) - 1);
    intitPosition = std::clamp<std::int32_t>(intitPosition, 0, static_cast<std::int32_t>(path.size()) - 1);
    glm::vec3 position = path[static_cast<std::size_t>(intitPosition)];
    if (_context.tutorialRun && _context.tutorialBotPosition) position = *_context.tutorialBotPosition + glm::vec3(0, 0.5f, 0);
    const std::int32_t tankId = GetIdTankUpgrade(false, id);
    if (tankId == 0) return 0;
    auto prefab = templateOf(tankId, true);
    if (!prefab) return 0;
    tankBotPrefab = *prefab;
    const ValueList data{tankId, side, intitPosition, nullptr, protocol::Vector3{position.x, position.y, position.z}, -1};
    const std::int32_t view = createTank(tankBotPrefab, position, 0, data, false);
    if (view != 0) _controller.SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills);
    return view;
}

void PointsCaptureGameMode::UnRegisterDamageHandler(IMatchTank& tank) {
    // The identity and the ownership are taken while the tank is still registered, before the base
    // class removes it.
    const bool own = &tank == _ourPlayerDamageHandler;
    const TankIdentity who = IdentityOf(tank);
    BaseGameMode::UnRegisterDamageHandler(tank);
    // A tank that leaves with hit points left isn't reported as destroyed.
    if (_capture && tank.HitPoints() <= 0) _capture->OnTankDestroyed(who.side);
    if (own) {
        // Unlimited tanks: the choice opens again a frame later.
        const std::int32_t id = localActor();
        _steps.after(0, [this, id] {
            if (_controller.phase() != GamePhase::Playing) return;
            // The old choice has to be cleared first: WaitToPlacePlayerTank waits for a non-zero
            // one and would otherwise spawn the same tank at once.
            _context.relay->setPlayerProperties({{keys::ChosenTank, 0}});
            if (_context.screens) _context.screens->ShowTankChooseScreen(std::nullopt);
            WaitToPlacePlayerTank(id, false);
        });
    } else if (tank.isBot() && _context.tutorialRun) {
        // The tutorial's one enemy ends its battle, whatever lives it was given.
        if (isMaster()) EndGameWithDelay(_ourPlayerPathIndex);
    } else if (tank.isBot()) {
        ReInitBot(who.rosterId, who.idTankUpgrade);
    }
}

void PointsCaptureGameMode::ReInitBot(std::int32_t id, std::int32_t idTankUpgrade) {
    if (isMaster())
        if (PlayerGameInfo* entry = GetGameInfoById(id)) {
            // AddDeath marks the current tank, so this is set to the one that was just lost.
            entry->idTankUpgradeCurrent = idTankUpgrade;
            entry->AddDeath();
            SyncGameInfo(*entry);
            CheckEndGameByKills();
            // With a lifeCount of 3, the third death stops here and no further spawn is queued.
            if (entry->deathCount >= entry->lifeCount) return;
        }
    // A drawn value of 0.5 gives a wait of 6.5 seconds.
    const float delay = 5.0f + 3.0f * _context.global->value();
    _steps.after(0, [this, id, delay] {
        _steps.after(delay, [this, id] {
            if (_controller.phase() == GamePhase::Playing) InstantinateBot(0, id);
        });
    });
}

void PointsCaptureGameMode::CheckEndGameByKills() {
    // A negative side means that neither has lost yet; loser 0 makes side 1 the winner.
    const std::int32_t loser = LosingSideByLives();
    if (loser >= 0) EndGameWithDelay(1 - loser);
}

// The second wait starts only when the first has run out, so the end comes about four seconds
// after the call. The winner is fixed at the call.
void PointsCaptureGameMode::EndGameWithDelay(std::int32_t winnerTeam) {
    _steps.after(2, [this, winnerTeam] {
        _steps.after(2, [this, winnerTeam] { _controller.SetGamePhase(GamePhase::GameEnd, winnerTeam, GameEndTypes::Kills); });
    });
}

// False reports arguments of the wrong number or type. A well-formed call from a peer other than
// the master is dropped but still returns true, so it doesn't go on to the base class.
bool PointsCaptureGameMode::onRpc(const std::string& method, const ValueList& a, const platform::relay::RpcInfo& info) {
    if (method == "ChooseYourTankRPC") {
        if (a.size() != 1 || !a[0].get<float>()) return false;
        if (info.sender == _context.relay->masterActor()) ChooseYourTankRPC(*a[0].get<float>());
        return true;
    }
    if (method == "InstantinatePlayerRPC") {
        if (a.size() != 1 || !a[0].get<std::int32_t>()) return false;
        if (info.sender == _context.relay->masterActor()) InstantinatePlayerRPC(*a[0].get<std::int32_t>());
        return true;
    }
    return BaseGameMode::onRpc(method, a, info);
}

void PointsCaptureGameMode::onPlayerLeft(const RelayPlayer& player) {
    BaseGameMode::onPlayerLeft(player);
    // Once the choice has begun, the bot is left to the placement step, which finds the opponent
    // gone at the first spawn.
    if (!_firstChoose && !otherPlayer() && !_context.tutorialRun) InstantinatePlayerWithBot();
}

}  // namespace match
