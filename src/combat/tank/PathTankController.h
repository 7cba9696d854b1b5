#pragma once

#include "combat/tank/Bulwark_TankController.h"
#include "combat/tank/TankDriveRecord.h"
#include "data/gamedb/Economy.h"
#include "data/services/DBDataService.h"
#include "match/GameService.h"

#include "engine/core/Ref.h"

#include <map>
#include <vector>

namespace match {
class PathController;
}

namespace combat {

/// The drive of every tank in a match: it takes its numbers from the tank's upgrade record and skills, knows its
/// side and path, and carries the timed control block (stun) and the capture flag.
class PathTankController : public Bulwark_TankController {
public:
    ~PathTankController() override;
    void describe(engine::Fields& fields) override;

    /// The path tanks of `world` that a search of its scene by type finds: woken, on an active object, not destroyed;
    /// in the order they woke, which is the scene's order for tanks spawned at its top. The bots look for their
    /// targets here, where a search would walk every object of the battle.
    static std::vector<PathTankController*> InScene(const engine::World& world);

    /// The one place where a tank's record and skills become its drive: top speed, torques, reversing, turning.
    void ApplyRecord(const TankDriveRecord& record, const std::vector<SkillParam>& skills);
    const TankDriveStats& Stats() const { return _stats; }

    /// Takes the tank's controls away for `time` seconds on every client, the longest block winning; with
    /// `useEffect` the owner shows `effectType` on the tank while it lasts.
    void AddBlockController(float time, bool useEffect = false, int effectType = 0);
    void AddBlockControllerRPC(float time, bool useEffect, int effectType);
    float BlockController() const { return blockController; }
    /// Burns the tank for `time` whole seconds, one hit of `damage` a second credited to `ownerViewId`, with
    /// `effectType` shown; the owner's client deals it.
    void AddDamageOverTime(int time, int damage, int effectType, int ownerViewId);
    void AddDamageOverTimeRPC(int time, int damage, int effectType, int ownerViewId);
    float DamageOverTimeController() const { return damageOverTimeController; }
    bool CanMoveForward() const { return canMoveForward; }
    bool CanMoveBackward() const { return canMoveBackward; }
    /// Speed along the tank's own forward axis, metres a second, without its sign.
    float ActualSpeed() const;
    bool PointCapturing() const { return pointCapturing; }
    /// Stores the capture flag and tells the other clients when it changed.
    void SetPointCapturing(bool value);
    /// The longest control block or burn that a remote call may start, seconds.
    static constexpr float kMaxTimedEffectSeconds = 30;

    /// Binds the tank to `path` from its start point; the owner then follows it.
    void SetPathController(match::PathController* path);
    /// Places the tank on its path: the points behind and ahead of it and the first steering target.
    virtual void InitPathController();
    float CalcProgressToNextPoint(const engine::GameObject* point) const;
    float CalcProgressToPrevPoint(const engine::GameObject* point) const;
    /// Turns a bound tank round on the spot to drive its path the other way.
    virtual void ChangeDirection();
    bool ChangingDirection() const { return changingDirection; }
    void UpdateMovingForward();
    void UpdateMovingBackward();
    bool InvertDirection() const { return invertDirection; }
    engine::GameObject* NextPathPoint() const { return nextPathPoint.getOrNull(); }
    engine::GameObject* PrevPathPoint() const { return prevPathPoint.getOrNull(); }

    /// Reads the tank's spawn data: its upgrade record and skills become the drive; side, start and roster id.
    /// False for a tank with no spawn data, which keeps its template's figures.
    bool ReadSpawnData();
    int TankUpgradeId() const { return _tankUpgradeId; }
    const std::vector<SkillParam>& Skills() const { return _skills; }

    int pathIndex = 0;
    int startPosition = 0;
    int playerGameInfoId = 0;
    data::TankTypes tankType = data::TankTypes::MBT;
    float backwardSpeedPercent = 1;
    float changeDirectionSpeed = 45;

protected:
    void awake() override;
    void onAppInitialized() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void Inputs() override;
    /// Reads the on-screen controls and the keyboard through the input merger.
    void MobileInputs();

    /// Steering toward the path ahead or behind; with `includeSpeed` it also sets steer and caps the gas.
    void CalcForwardAngle(bool includeSpeed);
    void CalcBackwardAngle(bool includeSpeed);

    engine::Ref<match::PathController> pathController;
    float actualSpeed = 0;
    bool canMoveForward = true;
    bool canMoveBackward = true;
    bool changingDirection = false;

    /// Binds the tank to its path from point `startIndex`: the points behind and ahead, and the first target.
    void PlaceOnPath(int startIndex);
    engine::vec3 TargetSmoothPosition() const { return _targetSmoothPosition; }

private:
    /// Every path tank woken and not yet gone, of every world.
    static std::vector<PathTankController*>& Woken();

    void PathPart();
    engine::Routine RotateTank();
    void UpdateAllowedDirections();
    void UpdateAngleToNextPoint(const engine::GameObject* point, float addAngle, bool includeSpeed);
    void UpdateAngleToPrevPoint(const engine::GameObject* point, float addAngle, bool includeSpeed);
    void SteerToward(float angle, bool includeSpeed);
    float SquaredDistanceTo(const engine::GameObject& point) const;

    engine::Ref<engine::GameObject> firstPathPoint;
    engine::Ref<engine::GameObject> lastPathPoint;
    engine::Ref<engine::GameObject> prevPathPoint;
    engine::Ref<engine::GameObject> nextPathPoint;
    bool invertDirection = false;
    engine::vec3 _targetSmoothPosition{0};
    float angleToNextTarget = 0;
    float angleToPrevTarget = 0;
    bool lastTargetType = true;
    double changingDirectionTime = -1e9;  ///< game time at which the last turn-around ended
    TankDriveRecord record;
    TankDriveStats _stats;
    float blockController = 0;
    float damageOverTimeController = 0;
    struct TimedEffect {
        int effectIndex = -1;
        float timer = 0;
        int damage = 0;
        int owner = 0;
    };
    /// By effect kind; std::map keeps the order in which kinds first came.
    std::map<int, TimedEffect> _blockEffects;
    std::map<int, TimedEffect> _damageOverTime;
    void ShowTimedEffect(std::map<int, TimedEffect>& effects, int effectType, float time);
    void StepTimedEffects(float dt);
    /// One hit of damage over time through the tank's damage handler.
    void BurnOnce(int damage, int owner);
    /// Whether `info`'s sender may block this tank's controls, or set it burning on behalf of `ownerViewId`.
    bool MayBlock(const platform::relay::RpcInfo& info) const;
    bool MayBurn(int ownerViewId, const platform::relay::RpcInfo& info) const;
    int _tankUpgradeId = 0;
    std::vector<SkillParam> _skills;
    framework::Inject<data::IDBDataService> _dbData{this};
    bool pointCapturing = false;

protected:
    framework::Inject<match::IGameService> _gameService{this};
};

}  // namespace combat
