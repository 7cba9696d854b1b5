#pragma once

#include "combat/tank/PathTankController.h"
#include "combat/tank/TutorialBattle.h"

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "services/tutorial/ITutorialService.h"

#include <array>

namespace engine {
class NavMeshAgent;
}

namespace combat {

class BotNavPathController;

enum class SimpleTankAiStates { Moving = 0, Waiting = 1 };

/// A bot's drive, on the client that owns the bot. It takes a route over the navigation mesh to a destination
/// drawn from the scene's list, follows it forward, turns on the spot toward each new route, and alternates
/// between driving and waiting on timers. A bot that makes no headway while it drives (pinned on a corner or
/// against another tank) takes a new route, as its sight makes it do. In the tutorial's battles it drives at three quarters of
/// its speed on fixed timers and never stops to capture.
class BotPathTankController final : public PathTankController {
public:
    TL_OWN_FRAME_STEPS(BotPathTankController)

    SimpleTankAiStates SimpleTankAiState() const { return _state; }
    bool HasRoute() const { return _hasRoute; }
    bool Turning() const { return _stopInputWhileRotate; }

    void InitPathController() override;
    /// A new route from where the bot stands; also asked for by the bot's sight.
    void ReInitPathController();
    void SetMoveTimer();
    void SetWaitTimer();
    /// The bot entered the zone of a point held by `ownerId`: one of another side, or nobody's, may hold it there
    /// for `captureSeconds`, as often as its difficulty says.
    void StopToCapture(int ownerId, float captureSeconds);
    TutorialBattle Tutorial() const;

protected:
    void onAppInitialized() override;
    void start() override;
    void onDestroy() override;
    void Inputs() override;
    void update() override;

private:
    bool Held() const;
    /// On the client that has just become master: the bot is its own now, with a fresh route from where it stands.
    void TakeOver();
    void StartSight();
    void StateStep(float dt);
    /// Counts the driving time in which the bot gains too little ground, and sends it on a new route after too much.
    void WatchHeadway(float dt);
    /// Computes a route and binds the bot's own path to it; false when there is none.
    bool TakeRoute();
    void FaceTarget();
    engine::Routine SetUpAfterAFrame();
    engine::Routine RotateBotAfterPathRecalc();

    SimpleTankAiStates _state = SimpleTankAiStates::Moving;
    float _moveTimer = 0;
    float _waitTimer = 0;
    bool _moveForward = false;
    bool _hasRoute = false;
    bool _routePending = false;
    bool _stopInputWhileRotate = false;
    bool _disableInitRotation = false;
    engine::vec3 _headwayFrom{0};
    float _stalledSeconds = 0;
    engine::Ref<engine::GameObject> _agentObject;
    engine::NavMeshAgent* _navMeshAgent = nullptr;
    engine::Ref<BotNavPathController> _botNavPathController;
    engine::Ref<match::PathController> _ownPath;
    std::int32_t _master = 0;  ///< the master client last seen, 0 before the first look
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<data::IPlayerDataService> _playerData{this};
    framework::Inject<services::ITutorialService> _tutorialService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace combat
