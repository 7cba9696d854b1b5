#pragma once

#include "combat/tank/PathTankController.h"

#include <array>

namespace engine {
class NavMeshAgent;
}

namespace combat {

class BotNavPathController;

enum class SimpleTankAiStates { Moving = 0, Waiting = 1 };

/// A bot's drive, on the client that owns the bot. It takes a route over the navigation mesh to a destination
/// drawn from the scene's list, follows it forward, turns on the spot toward each new route, and alternates
/// between driving and waiting on timers.
class BotPathTankController final : public PathTankController {
public:
    SimpleTankAiStates SimpleTankAiState() const { return _state; }
    bool HasRoute() const { return _hasRoute; }
    bool Turning() const { return _stopInputWhileRotate; }

    void InitPathController() override;
    /// A new route from where the bot stands; also asked for by the bot's sight.
    void ReInitPathController();
    void SetMoveTimer();
    void SetWaitTimer();

protected:
    void onAppInitialized() override;
    void start() override;
    void onDestroy() override;
    void Inputs() override;

private:
    bool Held() const;
    void StartSight();
    void StateStep(float dt);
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
    engine::Ref<engine::GameObject> _agentObject;
    engine::NavMeshAgent* _navMeshAgent = nullptr;
    engine::Ref<BotNavPathController> _botNavPathController;
    engine::Ref<match::PathController> _ownPath;
};

}  // namespace combat
