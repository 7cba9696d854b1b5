/*
 * Drives a tank along a match path and runs its stun and burn timers. Spawn data or the template's
 * record become drive figures once the app is initialized, and binding a path picks the points
 * behind and ahead. Each physics step counts the timers down and updates those points before the
 * base step, while Inputs replaces the player's steering with steering toward a look-ahead target
 * on the path. A turn-around swaps the two points and hands the controls to a routine until the
 * hull has come round. Blocks, burns and the capture flag travel as remote calls, whose handlers
 * check arguments and sender first.
 */
#include "combat/tank/PathTankController.h"

#include "engine/core/TypeRegistry.h"

#include "combat/damage/BaseDamageHandler.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/effects/ManagerFX.h"
#include "combat/tank/Bulwark_Settings.h"
#include "combat/tank/Bulwark_UIMobileButtons.h"
#include "combat/tank/PlayerPathTankController.h"
#include "data/gamedb/TankTables.h"
#include "data/services/DBDataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "framework/util/MathExt.h"
#include "match/PathController.h"

#include <algorithm>
#include <cmath>

namespace combat {

namespace {
/// The icons of the tank's health bar, when the battle screen made one.
IStateIndicators* StateIcons(const engine::GameObject& tank) {
    const auto* handler = tank.getComponent<BaseDamageHandler>();
    return handler ? handler->StateIndicators() : nullptr;
}
}  // namespace

TL_COMPONENT(PathTankController);

namespace {
constexpr float _maxDistanceToPoint = 3;  // a point counts as reached within this
constexpr float _maxPathOffset = 5;       // look-ahead at rest
constexpr float _speedFactor = 7;         // and a unit more for every 7 km/h
constexpr float _maxDeltaAngleForGasReduce = 5;
constexpr float _maxDeltaAngleForSteer = 10;
// Squared distance, so the limit is about 0.32 units; nearer than that, a bearing to the target
// says little.
constexpr float _minSqrDistanceForCalcAngle = 0.1f;
constexpr float kFirstTargetAhead = 7;
constexpr float kOnCourse = 1;          // degrees off within which the tank steers no more
constexpr float kLeastGas = 0.1f;       // a tank far off its course still creeps round
constexpr double kTurnAroundPause = 1;  // seconds after a turn-around before the next
constexpr float kNearlyAhead = 45;      // a new target closer than this to the nose turns the tank right round
// Degrees left at which RotateTank ends its loop.
constexpr float kTurnDone = 1;
// Degrees left above which RotateTank still sets gas and steer.
constexpr float kTurnWithTracks = 5;
constexpr int kLastSceneBeforeBattles = 2;  // build index of the loader

// Shifts by one full turn at most, so the argument must lie within 540 degrees of zero: 270
// becomes -90, but 600 would only come down to 240.
float Wrap180(float d) {
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

void PathTankController::describe(engine::Fields& fields) {
    Bulwark_TankController::describe(fields);
    // Until the game database gives each tank its upgrade record, the template carries the tank's figures.
    fields.add("record", record);
    // The side comes with the tank's spawn data in a match; a tank placed by hand takes this one.
    fields.add("pathIndex", pathIndex);
    fields.add("changeDirectionSpeed", changeDirectionSpeed);
}

void PathTankController::onAppInitialized() {
    // ReadSpawnData applies a record itself whenever it returns true, so the template's figures,
    // without skills, are needed only after false.
    if (!ReadSpawnData()) ApplyRecord(record, {});
    using platform::relay::RpcInfo;
    using protocol::ValueList;
    // Takes a float or an integer. NaN has to be stopped here, because it compares false with both
    // limits of the time check below and would pass them.
    const auto number = [](const protocol::Value& v) -> std::optional<float> {
        if (const auto* f = v.get<float>()) return std::isfinite(*f) ? std::optional(*f) : std::nullopt;
        if (const auto* i = v.get<std::int32_t>()) return static_cast<float>(*i);
        return std::nullopt;
    };
    addRpc("AddBlockControllerRPC", [this, number](const ValueList& a, const RpcInfo& info) {
        const auto time = a.size() == 3 ? number(a[0]) : std::nullopt;
        const auto* effect = a.size() == 3 ? a[1].get<bool>() : nullptr;
        const auto* kind = a.size() == 3 ? a[2].get<std::int32_t>() : nullptr;
        // Arguments of the wrong count or kind are dropped silently; a well-formed call with a bad
        // time or sender is logged as well.
        if (!time || !effect || !kind || *kind < 0 || *kind >= kEffectTypeCount) return;
        if (*time <= 0 || *time > kMaxTimedEffectSeconds || !MayBlock(info)) {
            engine::Log::warn("AddBlockControllerRPC of {} s from {} ignored", *time, info.sender);
            return;
        }
        AddBlockControllerRPC(*time, *effect, *kind);
    });
    // All four arguments must be 32-bit integers. A damage of 0 is accepted and a negative one is
    // not, and the time must lie from 1 to 30 seconds.
    addRpc("AddDamageOverTimeRPC", [this](const ValueList& a, const RpcInfo& info) {
        if (a.size() != 4) return;
        const auto* time = a[0].get<std::int32_t>();
        const auto* damage = a[1].get<std::int32_t>();
        const auto* kind = a[2].get<std::int32_t>();
        const auto* owner = a[3].get<std::int32_t>();
        if (!time || !damage || !kind || !owner || *kind < 0 || *kind >= kEffectTypeCount) return;
        if (*time <= 0 || *time > kMaxTimedEffectSeconds || *damage < 0 || !MayBurn(*owner, info)) {
            engine::Log::warn("AddDamageOverTimeRPC of {} s from {} ignored", *time, info.sender);
            return;
        }
        AddDamageOverTimeRPC(*time, *damage, *kind, *owner);
    });
    addRpc("SyncPointCapturingStateRPC", [this](const ValueList& a, const RpcInfo& info) {
        const auto* value = a.size() == 1 ? a[0].get<bool>() : nullptr;
        if (!value) return;
        // On a networked tank the flag is taken only from the tank's controller; without a view
        // there is no owner to compare with.
        const auto* view = relayView();
        if (view && !view->fromController(info)) {
            engine::Log::warn("SyncPointCapturingStateRPC from {} ignored", info.sender);
            return;
        }
        pointCapturing = *value;
    });
}

// Tanks enter in awake and leave in the destructor, so the list can hold tanks that have already
// ended and tanks of other worlds. InScene filters both out; other users of the list must do the
// same.
std::vector<PathTankController*>& PathTankController::Woken() {
    static std::vector<PathTankController*> tanks;
    return tanks;
}

PathTankController::~PathTankController() { std::erase(Woken(), this); }

std::vector<PathTankController*> PathTankController::InScene(const engine::World& world) {
    std::vector<PathTankController*> found;
    for (PathTankController* tank : Woken()) {
        const engine::GameObject& object = tank->gameObject();
        if (&object.world() == &world && !tank->ended() && object.isAttached() && object.activeInHierarchy())
            found.push_back(tank);
    }
    return found;
}

bool PathTankController::MayBlock(const platform::relay::RpcInfo& info) const {
    const auto* view = relayView();
    // A tank blocks itself (stationary mode, repair); a stun comes from whoever controls a tank of the other side.
    if (!view || view->fromController(info)) return true;
    for (const PathTankController* tank : InScene(world())) {
        const auto* shooter = tank->relayView();
        // One tank with a different pathIndex under the sender's control is enough; which of the
        // sender's tanks fired is not known here.
        if (tank->pathIndex != pathIndex && shooter && shooter != view && shooter->fromController(info)) return true;
    }
    return false;
}

bool PathTankController::MayBurn(int ownerViewId, const platform::relay::RpcInfo& info) const {
    const auto* view = relayView();
    if (!view) return true;
    // The fire is credited to the tank that set it, so its controller alone may light it.
    const auto* source = platform::relay::RelayNetworkView::Find(ownerViewId);
    // An id that matches no view is refused, as there is nobody to credit the burn to.
    return source && source->fromController(info);
}

// The effects are held by ManagerFX and known here only by index, so they are stopped before the
// maps that hold those indices go away.
void PathTankController::onDestroy() {
    if (ManagerFX* fx = ManagerFX::Instance())
        for (auto* effects : {&_blockEffects, &_damageOverTime})
            for (const auto& [kind, entry] : *effects) fx->StopEffect(entry.effectIndex, 0);
    framework::DIRelayBehaviour::onDestroy();
}

bool PathTankController::ReadSpawnData() {
    const auto* view = relayView();
    const auto* data = view ? view->instantiationData() : nullptr;
    // The values by position: 0 upgrade, 1 side, 2 start point, 3 skills, 4 position (read in
    // InitPathController) and 5 roster id.
    if (!data || data->size() < 6) return false;
    const auto* upgrade = (*data)[0].get<std::int32_t>();
    const auto* side = (*data)[1].get<std::int32_t>();
    const auto* start = (*data)[2].get<std::int32_t>();
    const auto* roster = (*data)[5].get<std::int32_t>();
    // Everything is checked before the first field is written, so refused data leaves the tank's
    // side, start and ids as they were.
    if (!upgrade || !side || !start || !roster || (*side != 0 && *side != 1) || *start < 0) {
        engine::Log::warn("tank {}: spawn data of the wrong kinds dropped", gameObject().name());
        return false;
    }
    _tankUpgradeId = *upgrade;
    pathIndex = *side;
    startPosition = *start;
    playerGameInfoId = *roster;
    _skills = SkillParam::FromSpawnValue(&(*data)[3]);
    const data::TankUpgradeRecord* upgradeRecord = _dbData ? _dbData->GetTankUpgradeRecordById(_tankUpgradeId) : nullptr;
    // With no upgrade record the template's figures are used, but with the spawned skills. The
    // result is still true, or onAppInitialized would apply the record again without them.
    if (!upgradeRecord) {
        ApplyRecord(record, _skills);
        return true;
    }
    TankDriveRecord fromData;
    fromData.speed = upgradeRecord->speed;
    fromData.rotationSpeed = upgradeRecord->rotationSpeed;
    fromData.towerRotationSpeed = upgradeRecord->towerRotationSpeed;
    fromData.engineTorque = upgradeRecord->engineTorque;
    fromData.backwardSpeedPercent = upgradeRecord->backwardSpeedPercent;
    fromData.autoBreakDelay = upgradeRecord->autoBreakDelay;
    if (const data::TankRecord* tank = _dbData->GetTankRecordByUpgradeId(_tankUpgradeId)) tankType = tank->TankType();
    ApplyRecord(fromData, _skills);
    return true;
}

// `source` may be `record` itself, as both fallbacks pass it. changeDirectionSpeed goes in as an
// input and is overwritten with the result, so a second call starts from the value the first one
// left.
void PathTankController::ApplyRecord(const TankDriveRecord& source, const std::vector<SkillParam>& skills) {
    record = source;
    _stats = TankDriveStats::From(source, skills, changeDirectionSpeed);
    SetMaxSpeed(_stats.maxSpeed);
    engineTorque = _stats.engineTorque;
    brakeTorque = _stats.brakeTorque;
    backwardSpeedPercent = _stats.backwardSpeedPercent;
    changeDirectionSpeed = _stats.changeDirectionSpeed;
    rotationSpeed = _stats.rotationSpeed;
    EngineCurveInit();
}

void PathTankController::SetPointCapturing(bool value) {
    // Callers may set the flag on every step; only a change is sent. The value is stored locally
    // first because the call goes to the others alone.
    if (value == pointCapturing) return;
    pointCapturing = value;
    if (relayView()) rpc("SyncPointCapturingStateRPC", platform::relay::RpcTarget::Others, {value});
}

// Without a view the effect runs here directly. With one it goes to all clients, where the
// registered handler applies its own limits, such as the 30 seconds, before calling
// AddBlockControllerRPC.
void PathTankController::AddBlockController(float time, bool useEffect, int effectType) {
    if (time <= 0) return;
    if (!relayView()) return AddBlockControllerRPC(time, useEffect, effectType);
    rpc("AddBlockControllerRPC", platform::relay::RpcTarget::All, {time, useEffect, effectType});
}

void PathTankController::AddBlockControllerRPC(float time, bool useEffect, int effectType) {
    if (IsMine() && useEffect) ShowTimedEffect(_blockEffects, effectType, time);
    // A tank with a health bar shows the stun there; the player's own tank without one announces
    // it by notification instead.
    if (IStateIndicators* bar = StateIcons(gameObject()))
        bar->AddEnemyStateIndicator(time, "EnemyStun");
    else if (IsMine() && gameObject().getComponent<PlayerPathTankController>())
        dispatch(framework::NotificationType::AddPlayerIndicator, std::vector<std::any>{time, std::string("EnemyStun")});
    // The longer block wins: a stun of 2 seconds on a tank with 5 left leaves 5, and one of 8
    // raises it to 8.
    blockController = std::max(blockController, time);
}

void PathTankController::AddDamageOverTime(int time, int damage, int effectType, int ownerViewId) {
    if (time <= 0) return;
    if (!relayView()) return AddDamageOverTimeRPC(time, damage, effectType, ownerViewId);
    rpc("AddDamageOverTimeRPC", platform::relay::RpcTarget::All, {time, damage, effectType, ownerViewId});
}

void PathTankController::AddDamageOverTimeRPC(int time, int damage, int effectType, int ownerViewId) {
    // The owner alone keeps the burn and deals its hits. If each client did, one burn would be
    // dealt several times over; on the others damageOverTimeController therefore stays unchanged.
    if (!IsMine()) return;
    ShowTimedEffect(_damageOverTime, effectType, static_cast<float>(time));
    // ShowTimedEffect has just created or restarted this entry, so only the damage and its owner
    // remain to be filled in.
    TimedEffect& entry = _damageOverTime[effectType];
    entry.damage = damage;
    entry.owner = ownerViewId;
    if (IStateIndicators* bar = StateIcons(gameObject())) bar->AddEnemyStateIndicator(static_cast<float>(time), "DamageOverTime");
    damageOverTimeController = std::max(damageOverTimeController, static_cast<float>(time));
}

// There is one entry for each effect kind: a repeat of the same kind stops the running effect and
// starts the timer again at the new time, be it longer or shorter. Different kinds run side by
// side.
void PathTankController::ShowTimedEffect(std::map<int, TimedEffect>& effects, int effectType, float time) {
    ManagerFX* fx = ManagerFX::Instance();
    TimedEffect& entry = effects[effectType];
    if (fx && entry.effectIndex >= 0) fx->StopEffect(entry.effectIndex, 0);
    // With no effect manager the index is -1 but the timer still runs, so a burn deals its damage
    // even where nothing is shown.
    entry.effectIndex =
        fx ? fx->PlayEffect(effectType, transform().position(), transform().eulerAngles(), relayViewId(), false, true, 0, false)
           : -1;
    entry.timer = time;
}

void PathTankController::StepTimedEffects(float dt) {
    if (blockController > 0) blockController = std::max(0.0f, blockController - dt);
    if (damageOverTimeController > 0) damageOverTimeController = std::max(0.0f, damageOverTimeController - dt);
    ManagerFX* fx = ManagerFX::Instance();
    for (auto it = _blockEffects.begin(); it != _blockEffects.end();) {
        it->second.timer -= dt;
        if (it->second.timer > 0) {
            ++it;
            continue;
        }
        if (fx) fx->StopEffect(it->second.effectIndex, 0);
        it = _blockEffects.erase(it);
    }
    for (auto it = _damageOverTime.begin(); it != _damageOverTime.end();) {
        TimedEffect& entry = it->second;
        // A hit falls whenever the rounded time left changes. A burn of 3 seconds hits as the
        // timer passes 2.5, 1.5 and 0.5, which makes three hits, the first about half a second
        // after the start. A physics step deals at most one hit for each entry, so steps must stay
        // shorter than a second.
        const float before = engine::RoundHalfEven(entry.timer);
        entry.timer -= dt;
        if (engine::RoundHalfEven(entry.timer) != before) BurnOnce(entry.damage, entry.owner);
        // Checked after the hit, so a hit due in the same step as the expiry is still dealt before
        // the entry goes.
        if (entry.timer > 0) {
            ++it;
            continue;
        }
        if (fx) fx->StopEffect(entry.effectIndex, 0);
        it = _damageOverTime.erase(it);
    }
}

void PathTankController::BurnOnce(int damage, int owner) {
    auto* handler = gameObject().getComponent<TankDamageHandler>();
    if (!handler) return;
    DamageParams hit;
    hit.damage = damage;
    hit.damageMod = 1;
    hit.sourceRelayViewId = owner;
    handler->Damage(hit);
    // The damage is dealt even if the tank that lit the fire is gone; only the notification that
    // credits it needs the source's view.
    if (auto* source = platform::relay::RelayNetworkView::Find(owner))
        dispatch(
            framework::NotificationType::DamageTarget,
            std::vector<std::any>{&source->gameObject(), &gameObject(),
                                  BaseDamageHandler::CalculateDamage(hit, &gameObject(), true), transform().position(), false});
}

float PathTankController::ActualSpeed() const { return std::abs(actualSpeed); }

void PathTankController::fixedUpdate() {
    const float dt = world().time().fixedDeltaTime();
    StepTimedEffects(dt);
    // The path is brought up to date before the base step. Under free control both directions are
    // opened, since the path's ends must not hold the tank, and the points stay as they are.
    if (pathController) {
        if (freeDirectionControl)
            canMoveForward = canMoveBackward = true;
        else
            PathPart();
    }
    Bulwark_TankController::fixedUpdate();
}

void PathTankController::Inputs() {
    // During a turn-around RotateTank writes gas, steer and brake itself, and reading the controls
    // would overwrite them.
    if (changingDirection) return;
    Bulwark_TankController::Inputs();
    if (BulwarkSettings().controllerType == ControllerType::Mobile) MobileInputs();
    if (!canControl || freeDirectionControl) return;
    // On a path the player's own steering is discarded; the tank turns only as the path asks, and
    // not at all while it stands still.
    steerInput = 0;
    if (Speed() > 0) {
        if (actualSpeed > 0)
            UpdateMovingForward();
        else if (actualSpeed < 0)
            UpdateMovingBackward();
    }
    // Gas toward a closed end becomes full braking. Gas the other way is left alone, so the tank
    // can still drive back from the end.
    if ((gasInput > 0 && !canMoveForward) || (gasInput < 0 && !canMoveBackward)) {
        gasInput = 0;
        brakeInput = 1;
    }
}

void PathTankController::MobileInputs() {
    if (!canControl) return;
    Bulwark_UIMobileButtons* merger = Bulwark_UIMobileButtons::Instance();
    if (!merger) return;
    const auto values = merger->GetValues();
    gasInput = values.controllingVertical;
    steerInput = values.controllingHorizontal;
    // Pulling back to -0.6 gives a brake of 0.6, and pushing forward gives 0. With the stick at
    // rest vertically, the brake keeps what the base class set.
    if (gasInput != 0) {
        brakeInput = std::clamp(-merger->GetValues().controllingVertical, 0.0f, 1.0f);
        // Backing up turns the way the stick points.
        if (gasInput < 0) steerInput = -steerInput;
    }
}

void PathTankController::SetPathController(match::PathController* path) {
    pathController = path;
    InitPathController();
}

void PathTankController::InitPathController() {
    if (!IsMine()) return;
    // A match places the tank at its spawn position (spawn value 4); a tank placed by hand stays where it stands.
    const auto* data = instantiationData();
    const auto* at = data && data->size() > 4 ? (*data)[4].get<protocol::Vector3>() : nullptr;
    // A position with a NaN or infinite coordinate is ignored, and the tank stays where it stands.
    if (at && std::isfinite(at->x) && std::isfinite(at->y) && std::isfinite(at->z))
        transform().setPosition({at->x, at->y, at->z});
    // Comes after the move, because the first steering target is measured from the tank's
    // position.
    PlaceOnPath(startPosition);
}

void PathTankController::awake() {
    Woken().push_back(this);
    Bulwark_TankController::awake();
    // Outside the battle scenes (the start-up, the lobby and the loader) a tank outlives the scene it was made in.
    if (world().activeScene() <= kLastSceneBeforeBattles) world().dontDestroyOnLoad(gameObject());
}

void PathTankController::PlaceOnPath(int startIndex) {
    if (!pathController || pathController->pathPoints.empty()) return;
    firstPathPoint = pathController->GetFirstPoint();
    lastPathPoint = pathController->GetLastPoint();
    const int last = static_cast<int>(pathController->pathPoints.size()) - 1;
    // A start index beyond the path is clamped: 9 on a path of 5 points gives point 4.
    prevPathPoint = pathController->pathPoints[static_cast<std::size_t>(std::clamp(startIndex, 0, last))];
    nextPathPoint = pathController->GetNextPoint(prevPathPoint.getOrNull());
    // The code here writes only 1 or -1 to actualSpeed; its sign tells PathPart and Inputs which
    // way the tank is driving. A newly placed tank counts as driving forward.
    actualSpeed = 1;
    _targetSmoothPosition =
        pathController->GetPositionByPath(CalcProgressToNextPoint(nextPathPoint.getOrNull()) + kFirstTargetAhead);
}

float PathTankController::SquaredDistanceTo(const engine::GameObject& point) const {
    const engine::vec3 d = point.transform().position() - transform().position();
    return glm::dot(d, d);
}

// Estimates how far along the path the tank is, taking SegmentLength as the point's distance from
// the path's start. With the point at 40 and the tank 12 short of it the result is 28; a tank 50
// away gives 0, not a negative distance.
float PathTankController::CalcProgressToNextPoint(const engine::GameObject* point) const {
    if (!point || !pathController) return 0;
    const auto index = static_cast<std::size_t>(pathController->GetIndexOfPoint(point));
    // The bounds test below covers a negative index too, because the cast turns it into a huge
    // number.
    if (index >= pathController->SegmentLength.size()) return 0;
    const float along = pathController->SegmentLength[index];
    return along - std::min(std::sqrt(SquaredDistanceTo(*point)), along);
}

// The counterpart for a point that lies before the tank on the path: a point at 40 and a tank 12
// away give 52. There is no upper cap here.
float PathTankController::CalcProgressToPrevPoint(const engine::GameObject* point) const {
    if (!point || !pathController) return 0;
    const auto index = static_cast<std::size_t>(pathController->GetIndexOfPoint(point));
    if (index >= pathController->SegmentLength.size()) return 0;
    return pathController->SegmentLength[index] + std::sqrt(SquaredDistanceTo(*point));
}

void PathTankController::PathPart() {
    if (!IsMine()) return;
    UpdateAllowedDirections();
    constexpr float reached = _maxDistanceToPoint * _maxDistanceToPoint;
    // Squares are compared to spare a root: within 3 units of the point ahead, the pair moves on
    // by one. From points 3 and 4 it becomes 4 and 5, or from 4 and 3 to 3 and 2 on an inverted
    // path. At the last point the pair stays, which is how UpdateAllowedDirections recognises the
    // end.
    if (actualSpeed > 0 && nextPathPoint && SquaredDistanceTo(*nextPathPoint) <= reached) {
        const engine::GameObject* end = invertDirection ? firstPathPoint.getOrNull() : lastPathPoint.getOrNull();
        if (nextPathPoint.getOrNull() != end) {
            prevPathPoint = nextPathPoint;
            nextPathPoint = invertDirection ? pathController->GetPrevPoint(nextPathPoint.getOrNull())
                                            : pathController->GetNextPoint(nextPathPoint.getOrNull());
        }
    }
    // The same step in reverse: the point behind becomes the point ahead, and a new one is taken
    // from further back.
    if (actualSpeed < 0 && prevPathPoint && SquaredDistanceTo(*prevPathPoint) <= reached) {
        const engine::GameObject* end = invertDirection ? lastPathPoint.getOrNull() : firstPathPoint.getOrNull();
        if (prevPathPoint.getOrNull() != end) {
            nextPathPoint = prevPathPoint;
            prevPathPoint = invertDirection ? pathController->GetNextPoint(prevPathPoint.getOrNull())
                                            : pathController->GetPrevPoint(prevPathPoint.getOrNull());
        }
    }
}

// At an end of its path a tank may still move on until it has passed the end point.
void PathTankController::UpdateAllowedDirections() {
    if (!nextPathPoint || !prevPathPoint) return;
    const engine::GameObject* endAhead = invertDirection ? firstPathPoint.getOrNull() : lastPathPoint.getOrNull();
    const engine::GameObject* endBehind = invertDirection ? lastPathPoint.getOrNull() : firstPathPoint.getOrNull();
    canMoveForward = nextPathPoint.getOrNull() != endAhead;
    canMoveBackward = prevPathPoint.getOrNull() != endBehind;
    if (canMoveForward && canMoveBackward) return;
    const engine::vec3 here = transform().position();
    const float a = Wrap180(framework::MathExt::CalculateHorizontalAngle(here, nextPathPoint->transform().position()) -
                            framework::MathExt::CalculateHorizontalAngle(here, prevPathPoint->transform().position()));
    // Bearings to the two points more than 90 degrees apart mean that the tank stands between
    // them, for instance 10 ahead and 190 behind. Once it has passed the end, both lie on the same
    // side and the angle is small.
    const bool between = std::abs(a) > 90;
    const float dn = SquaredDistanceTo(*nextPathPoint);
    const float dp = SquaredDistanceTo(*prevPathPoint);
    // Outside the pair, the nearer point tells which end was passed. With the end point 2 away and
    // the previous one 30 away, forward is closed; if the previous point is nearer, the tank is
    // off the other side and may drive forward.
    if (!canMoveForward) canMoveForward = between || dn > dp;
    if (!canMoveBackward) canMoveBackward = between || dn < dp;
}

// At a closed end the sign of actualSpeed flips, so the next pass through Inputs steers by the
// point behind; UpdateMovingBackward does the reverse.
void PathTankController::UpdateMovingForward() {
    if (canMoveForward)
        CalcForwardAngle(true);
    else
        actualSpeed = -1;
}

void PathTankController::UpdateMovingBackward() {
    if (canMoveBackward)
        CalcBackwardAngle(true);
    else
        actualSpeed = 1;
}

// On an inverted path the point ahead has the lower index, so the tank approaches it from further
// along and its progress is the point's distance plus the gap.
void PathTankController::CalcForwardAngle(bool includeSpeed) {
    if (invertDirection)
        UpdateAngleToPrevPoint(nextPathPoint.getOrNull(), 0, includeSpeed);
    else
        UpdateAngleToNextPoint(nextPathPoint.getOrNull(), 0, includeSpeed);
}

// The added 180 degrees point the tail at the target, so the hull keeps facing away from the way
// it travels.
void PathTankController::CalcBackwardAngle(bool includeSpeed) {
    if (invertDirection)
        UpdateAngleToNextPoint(prevPathPoint.getOrNull(), 180, includeSpeed);
    else
        UpdateAngleToPrevPoint(prevPathPoint.getOrNull(), 180, includeSpeed);
}

void PathTankController::UpdateAngleToNextPoint(const engine::GameObject* point, float addAngle, bool includeSpeed) {
    if (!pathController) return;
    // At 35 km/h the target lies 35 / 7 + 5 = 10 units further along the path; at rest it lies 5.
    // A faster tank therefore aims further ahead and cuts its corrections finer.
    const float lookAhead = Speed() / _speedFactor + _maxPathOffset;
    _targetSmoothPosition = pathController->GetPositionByPath(CalcProgressToNextPoint(point) + lookAhead);
    const engine::vec3 d = _targetSmoothPosition - transform().position();
    const float angle =
        glm::dot(d, d) < _minSqrDistanceForCalcAngle
            ? transform().localEulerAngles().y
            : framework::MathExt::CalculateHorizontalAngle(transform().position(), _targetSmoothPosition) + addAngle;
    lastTargetType = true;
    angleToNextTarget = angle;
    SteerToward(angle, includeSpeed);
}

void PathTankController::UpdateAngleToPrevPoint(const engine::GameObject* point, float addAngle, bool includeSpeed) {
    if (!pathController) return;
    const float lookAhead = Speed() / _speedFactor + _maxPathOffset;
    // Looks toward the path's start, so the look-ahead is subtracted: progress 52 at 35 km/h aims
    // at 42.
    _targetSmoothPosition = pathController->GetPositionByPath(CalcProgressToPrevPoint(point) - lookAhead);
    const engine::vec3 d = _targetSmoothPosition - transform().position();
    const float angle =
        glm::dot(d, d) < _minSqrDistanceForCalcAngle
            ? transform().localEulerAngles().y + 180
            : framework::MathExt::CalculateHorizontalAngle(transform().position(), _targetSmoothPosition) + addAngle;
    lastTargetType = false;
    angleToPrevTarget = angle;
    SteerToward(angle, includeSpeed);
}

void PathTankController::SteerToward(float angle, bool includeSpeed) {
    // ChangeDirection wants only the angle, which the caller has already stored; the controls stay
    // untouched.
    if (!includeSpeed) return;
    const float e = Wrap180(angle - HullYaw());
    if (std::abs(e) < kOnCourse) {
        steerInput = 0;
        return;
    }
    // An error of 3 degrees steers by 0.3 and caps the gas at 0.4; from 10 degrees on the steering
    // is full and the gas held to 0.1. The cap is a minimum, so negative gas for reversing passes
    // through unchanged.
    steerInput = std::clamp(e / _maxDeltaAngleForSteer, -1.0f, 1.0f);
    gasInput = std::min(gasInput, std::max(1 - std::abs(e) / _maxDeltaAngleForGasReduce, kLeastGas));
}

void PathTankController::ChangeDirection() {
    // changingDirectionTime starts far in the past, so the first turn-around need not wait for the
    // pause.
    if (changingDirection || world().time().time() - changingDirectionTime < kTurnAroundPause) return;
    changingDirection = true;
    // The swap and the flip have to come before CalcForwardAngle, which then stores the bearing to
    // the new point ahead. RotateTank reads that stored angle.
    std::swap(nextPathPoint, prevPathPoint);
    invertDirection = !invertDirection;
    CalcForwardAngle(false);
    startRoutine(RotateTank(), "RotateTank");
}

// The turn takes 180 / changeDirectionSpeed seconds whatever its angle, on the spot.
engine::Routine PathTankController::RotateTank() {
    // One frame as a kinematic body with its velocities cleared stops the tank before its place is
    // recorded.
    if (rigid) {
        rigid->setKinematic(true);
        rigid->setVelocity(engine::vec3(0));
        rigid->setAngularVelocity(engine::vec3(0));
    }
    co_await engine::nextFrame();
    if (rigid) rigid->setKinematic(false);
    const engine::vec3 place = transform().position();
    const float y0 = transform().localEulerAngles().y;
    float yt = invertDirection ? angleToPrevTarget : angleToNextTarget;
    float d = framework::MathExt::GetDeltaAngle(y0, yt);
    // A target 10 degrees off the nose would give hardly any turn, so the tank makes a full half
    // turn instead.
    if (std::abs(d) < kNearlyAhead) {
        d = 180;
        yt = y0 + 180;
    }
    // Kept apart from `d`, which the loop measures anew each frame, so the yaw runs evenly from y0
    // to yt.
    const float turn = framework::MathExt::GetDeltaAngle(y0, yt);
    float progress = 0;
    while (std::abs(d) > kTurnDone) {
        const engine::vec3 angles = transform().localEulerAngles();
        d = framework::MathExt::GetDeltaAngle(angles.y, yt);
        if (std::abs(d) > kTurnWithTracks) {
            gasInput = 0.1f;
            steerInput = std::clamp(d, -1.0f, 1.0f);
        } else {
            gasInput = 0;
            steerInput = 0;
        }
        brakeInput = -1;
        if (rigid) rigid->setKinematic(true);
        // At 45 degrees a second progress reaches 1 after 4 seconds, for a turn of 90 degrees as
        // for one of 180. changeDirectionSpeed must be above zero, or progress would not grow and
        // the loop would not end.
        progress += world().time().deltaTime() * changeDirectionSpeed / 180;
        const float yaw = y0 + turn * std::min(progress, 1.0f);
        transform().setLocalEulerAngles({angles.x, yaw, angles.z});
        // The gun's own hull correction keeps the turret's heading; turning it here as well would turn it twice.
        transform().setPosition(place);
        // The body is kinematic only while its transform is written, and is handed back to physics
        // until the next frame; restoring `place` each time cancels any drift in between.
        if (rigid) rigid->setKinematic(false);
        co_await engine::nextFrame();
    }
    gasInput = 0;
    brakeInput = -1;
    steerInput = 0;
    // Lets Inputs read the controls again, and the time stored next starts the pause before
    // another turn-around.
    changingDirection = false;
    changingDirectionTime = world().time().time();
}

}  // namespace combat
