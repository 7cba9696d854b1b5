#include "combat/tank/BotPathTankController.h"

#include "combat/aim/CanSeeTanks.h"
#include "engine/ai/BehaviourTreeRunner.h"

#include "combat/tank/BotNavPathController.h"
#include "combat/tank/IBattlePhase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "framework/util/MathExt.h"
#include "framework/util/MyRandom.h"
#include "match/PathController.h"
#include "platform/relay/RelayClient.h"

#include <algorithm>
#include <cmath>

namespace combat {

TL_COMPONENT(BotPathTankController);

namespace {
constexpr float kSightAngle = 60;     // degrees, the whole cone
constexpr float kSightDistance = 12;  // metres
constexpr double kSightPauseAfterSeeing = 4;
constexpr double kSightPause = 0.25;
constexpr float kAgentRadius = 3.5f;
constexpr float kAgentHeight = 3;
constexpr float kMoveSeconds = 15;
constexpr float kMoveSpread = 20;
constexpr float kWaitSeconds = 4;
constexpr float kWaitSpread = 3;
constexpr float kBlockedRate = 10;
constexpr float kFacing = 0.01f;              // degrees from the route's heading that count as facing it
constexpr float kCaptureStopChance = 0.5f;    // with no difficulty settings
constexpr float kTutorialSpeedShare = 0.75f;  // of the bot's top speed
constexpr float kTutorialMoveSeconds = 15;
constexpr float kTutorialExtraWait = 2;
constexpr float kFirstTutorialBattleYaw = -39;  // degrees: the first battle's bot starts side-on to the player
// A bot that drives this long without gaining this much ground is pinned, and takes a new route.
constexpr float kStalledSeconds = 3;
constexpr float kHeadwayMetres = 1.5f;

float Lerp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void BotPathTankController::onAppInitialized() {
    engine::GameObject& agentObject = gameObject().createChild("NavMeshAgentObject");
    auto& agent = agentObject.addComponent<engine::NavMeshAgent>();
    agent.setRadius(kAgentRadius);
    agent.setHeight(kAgentHeight);
    _agentObject = &agentObject;
    _navMeshAgent = &agent;
    _botNavPathController = world().findObjectOfType<BotNavPathController>();
    PathTankController::onAppInitialized();
    if (Tutorial() != TutorialBattle::None) {
        SetMaxSpeed(kTutorialSpeedShare * MaxSpeed());
        EngineCurveInit();
    }
}

TutorialBattle BotPathTankController::Tutorial() const {
    return CurrentTutorialBattle(_tutorialService.getOrNull(), _data.getOrNull());
}

void BotPathTankController::start() {
    PathTankController::start();
    _state = SimpleTankAiStates::Moving;
    _moveForward = true;
    SetMoveTimer();
    startRoutine(SetUpAfterAFrame(), "PathSetUp");
    StartSight();
}

// The bot's sight keeps it off other tanks: one in front of it, near, sends it on a new route; then it looks again
// after 4 s, or after a quarter of a second when it saw none.
void BotPathTankController::StartSight() {
    if (!_agentObject) return;
    namespace bt = engine::behaviour;
    auto sight = std::make_unique<CanSeeTanks>();
    sight->fieldOfViewAngle = kSightAngle;
    sight->viewDistance = kSightDistance;
    auto looking = std::make_unique<bt::Condition>([this](bt::Context&) {
        // Only the owner looks, while the match plays, the drive runs and the bot has a route of its own.
        return IsMine() && enabled() && _hasRoute && !Held();
    });
    auto tree = std::make_unique<bt::Repeat>(bt::MakeSelector(
        bt::MakeSequence(std::move(looking), std::move(sight), std::make_unique<bt::Wait>(kSightPauseAfterSeeing)),
        std::make_unique<bt::Wait>(kSightPause)));
    _agentObject->addComponent<engine::BehaviourTreeRunner>().setTree(std::move(tree));
}

// A bot takes its route a frame after the match has its paths; until the match tells, from its second frame.
engine::Routine BotPathTankController::SetUpAfterAFrame() {
    co_await engine::nextFrame();
    InitPathController();
}

void BotPathTankController::onDestroy() {
    // The route's points live under the scene's destinations, not under the tank.
    if (_ownPath)
        for (const auto& point : _ownPath->pathPoints)
            if (point) point->destroy();
    PathTankController::onDestroy();
}

void BotPathTankController::SetMoveTimer() {
    _moveTimer = Tutorial() != TutorialBattle::None ? kTutorialMoveSeconds
                                                    : kMoveSeconds + kMoveSpread * framework::URandom::gameplay().value();
}

void BotPathTankController::SetWaitTimer() {
    _waitTimer = kWaitSeconds + kWaitSpread * framework::URandom::gameplay().value();
    if (Tutorial() != TutorialBattle::None) _waitTimer += kTutorialExtraWait;
}

bool BotPathTankController::TakeRoute() {
    if (!_navMeshAgent || !_botNavPathController) return false;
    const auto destination = _botNavPathController->GetRandomPoint();
    engine::NavPath route;
    if (!destination || !_navMeshAgent->calculatePath(*destination, route) || route.corners.size() < 2) return false;
    if (!_ownPath) _ownPath = &gameObject().addComponent<match::PathController>();
    _ownPath->InitFromNavMeshPath(route.corners, _botNavPathController->gameObject());
    _ownPath->CalcLength();
    pathController = _ownPath;
    PlaceOnPath(0);
    return true;
}

void BotPathTankController::InitPathController() {
    if (!IsMine()) return;
    // The first tutorial battle's bot keeps its set heading instead of facing its route.
    const bool firstTutorialBattle = Tutorial() == TutorialBattle::First;
    if (firstTutorialBattle && !_routePending) transform().setEulerAngles({0, kFirstTutorialBattleYaw, 0});
    _hasRoute = TakeRoute();
    // No way to the destination drawn: hold, and draw another next frame.
    _routePending = !_hasRoute;
    if (_hasRoute && !_disableInitRotation && !firstTutorialBattle) FaceTarget();
}

void BotPathTankController::FaceTarget() {
    const float heading = framework::MathExt::CalculateHorizontalAngle(transform().position(), TargetSmoothPosition());
    const engine::vec3 angles = transform().eulerAngles();
    transform().setEulerAngles({angles.x, heading, angles.z});
}

void BotPathTankController::ReInitPathController() {
    if (!IsMine() || _stopInputWhileRotate || !_navMeshAgent) return;
    _navMeshAgent->setEnabled(false);
    _navMeshAgent->setEnabled(true);
    if (!TakeRoute()) {
        _routePending = true;
        return;
    }
    _hasRoute = true;
    startRoutine(RotateBotAfterPathRecalc(), "RotateBotAfterPathRecalc");
}

engine::Routine BotPathTankController::RotateBotAfterPathRecalc() {
    _stopInputWhileRotate = true;
    auto headingToTarget = [this] {
        return framework::MathExt::CalculateHorizontalAngle(transform().position(), TargetSmoothPosition());
    };
    for (float d = framework::MathExt::GetDeltaAngle(headingToTarget(), transform().eulerAngles().y); std::abs(d) > kFacing;) {
        const engine::vec3 angles = transform().eulerAngles();
        const float heading = headingToTarget();
        const float step = std::clamp(framework::MathExt::GetDeltaAngle(angles.y, heading),
                                      -rotationSpeed * world().time().deltaTime(), rotationSpeed * world().time().deltaTime());
        transform().setEulerAngles({angles.x, angles.y + step, angles.z});
        d = framework::MathExt::GetDeltaAngle(heading, angles.y + step);
        co_await engine::nextFrame();
    }
    const engine::vec3 angles = transform().eulerAngles();
    transform().setEulerAngles({angles.x, headingToTarget(), angles.z});
    _stopInputWhileRotate = false;
}

void BotPathTankController::StopToCapture(int ownerId, float captureSeconds) {
    if (!IsMine() || ownerId == pathIndex || Tutorial() != TutorialBattle::None) return;
    const data::BotDifficultSetting* difficulty =
        _gameSettings ? _gameSettings->BotDifficultSettingFor(_playerData ? _playerData->Rank() : 0) : nullptr;
    const float threshold = difficulty ? difficulty->capturePoint : kCaptureStopChance;
    if (framework::URandom::gameplay().value() > threshold) return;
    _moveTimer = 0;
    _state = SimpleTankAiStates::Waiting;
    _waitTimer = captureSeconds;
}

void BotPathTankController::update() {
    PathTankController::update();
    const auto* relay = platform::relay::RelayNetworkView::Client();
    if (!relay || !relay->room()) return;
    const std::int32_t master = relay->masterActor();
    if (master == _master) return;
    const bool tookOver = _master != 0 && relay->isMasterClient();
    _master = master;
    if (tookOver) TakeOver();
}

void BotPathTankController::TakeOver() {
    // No instant facing: the bot keeps the heading it had on the old master.
    _disableInitRotation = true;
    InitPathController();
    if (rigid) rigid->setKinematic(false);
}

bool BotPathTankController::Held() const {
    return !IBattlePhase::Playing(_gameService.getOrNull(), false) || BlockController() > 0 || _stopInputWhileRotate;
}

void BotPathTankController::Inputs() {
    if (!IsMine() || !rigid) return;
    if (_routePending) InitPathController();
    // Without a route, as with a failed one, the bot holds where it stands rather than roll away.
    if (!_hasRoute || Held()) {
        gasInput = 0;
        brakeInput = 1;
        steerInput = 0;  // a held bot must not coast round in a curve
        _stalledSeconds = 0;
        return;
    }
    if (_agentObject && _agentObject->transform().localPosition() != engine::vec3(0))
        _agentObject->transform().setLocalPosition(engine::vec3(0));
    steerInput = 0;
    const float dt = world().time().fixedDeltaTime();
    StateStep(dt);
    WatchHeadway(dt);
    if (Speed() > 0) {
        if (actualSpeed > 0)
            UpdateMovingForward();
        else if (actualSpeed < 0)
            UpdateMovingBackward();
    }
    actualSpeed = transform().inverseTransformDirection(rigid->velocity()).z;
    if ((gasInput > 0 && !canMoveForward) || (gasInput < 0 && !canMoveBackward)) {
        gasInput = 0;
        brakeInput = 1;
    }
    if ((!canMoveForward && actualSpeed > 0) || (!canMoveBackward && actualSpeed < 0))
        rigid->setVelocity(rigid->velocity() * (1 - Lerp01(kBlockedRate * dt)));
}

void BotPathTankController::WatchHeadway(float dt) {
    if (_state != SimpleTankAiStates::Moving || _stopInputWhileRotate) {
        _stalledSeconds = 0;
        return;
    }
    if (_stalledSeconds == 0 || glm::distance(transform().position(), _headwayFrom) >= kHeadwayMetres) {
        _headwayFrom = transform().position();
        _stalledSeconds = dt;
        return;
    }
    _stalledSeconds += dt;
    if (_stalledSeconds < kStalledSeconds) return;
    _stalledSeconds = 0;
    ReInitPathController();
}

void BotPathTankController::StateStep(float dt) {
    if (_state == SimpleTankAiStates::Moving) {
        _moveTimer -= dt;
        if (_moveTimer <= 0) {
            brakeInput = -1;
            SetWaitTimer();
            _state = SimpleTankAiStates::Waiting;
            return;
        }
        if (!canMoveForward) ReInitPathController();
        brakeInput = 0;
        gasInput = 1;
        return;
    }
    _waitTimer -= dt;
    if (_waitTimer > 0) {
        gasInput = 0;
        brakeInput = 1;
        return;
    }
    SetMoveTimer();
    _state = SimpleTankAiStates::Moving;
}

}  // namespace combat
