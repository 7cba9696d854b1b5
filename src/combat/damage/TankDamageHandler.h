#pragma once

#include "combat/damage/BaseDamageHandler.h"
#include "combat/tank/SkillParam.h"

#include "data/DataContext.h"

#include "match/MatchInterfaces.h"

#include <optional>
#include <vector>

namespace data {
class TankUpgradeRecord;
}

namespace combat {

class PathTankController;

/// The hit points of a tank: full hit points and zone armour from its upgrade record and skills, protection after
/// a spawn, registration with the running game mode, kills and assists into the roster, and the wreck (the turret
/// flung away, the hull sinking). It is also the tank as the match knows it.
///
/// Notifications: TankCreated carries the tank's object (engine::GameObject*); KillMessage carries
/// std::vector<std::int32_t>{killer's roster id, victim's roster id}; EnemyTankDestroyed carries
/// std::vector<std::any>{path index, tank upgrade id (std::int32_t), killed by the local player (bool)};
/// PlayerTankDestroyed carries std::vector<std::int32_t>{path index, tank upgrade id}.
class TankDamageHandler : public BaseDamageHandler, public match::IMatchTank {
public:
    /// A tank that falls this low destroys itself.
    static constexpr float FallHeight = -100;
    /// An assist counts with more than this share of the victim's full hit points ...
    static constexpr float AssistDamageShare = 0.3f;
    /// ... or with a hit at most this many seconds before the kill.
    static constexpr double AssistSeconds = 5;
    static constexpr float WreckLifetime = 4;

    /// Full hit points: the record's times the multiplier plus the addend of the hit-point skill.
    static std::int32_t StartHitPointsFor(std::int32_t recordHitPoints, const SkillSums& hitPointSkill);
    /// A zone's armour multiplier from the record's armour of its kind and the armour skill.
    static float ZoneArmorMod(float recordArmor, const SkillSums& armorSkill);
    /// Whether a damage record earns an assist at `now` (game time).
    static bool QualifiesForAssist(const AssistDamage& assist, std::int32_t startHitPoints, double now);
    /// The sources of `assists` that earn an assist for a kill by `killer` at `now`, in view id order.
    static std::vector<std::int32_t> AssistingSources(const std::map<std::int32_t, AssistDamage>& assists, std::int32_t killer,
                                                      std::int32_t startHitPoints, double now);
    /// The skill modifiers of spawn value 3; empty when it is none, not an array or not in threes.
    static std::vector<SkillParam> SkillsFromSpawnData(const protocol::ValueList* data);

    std::int32_t TankUpgradeId() const { return tankUpgradeId; }
    bool IsSelfDestroy() const { return isSelfDestroy; }

    // The tank as the match knows it.
    std::int32_t pathIndex() const override;
    std::int32_t playerGameInfoId() const override;
    std::int32_t relayViewId() const override { return ViewId(); }
    std::int32_t idTankUpgrade() const override { return tankUpgradeId; }
    glm::vec3 position() const override;
    std::int32_t HitPoints() const override { return hitPoints; }
    bool isBot() const override { return false; }
    bool isOurPlayer() const override { return false; }
    void setPointCapturing(bool capturing) override;

protected:
    void onAppInitialized() override;
    void update() override;
    void Init() override;
    void Die() override;
    void OnCustomDestroy() override;

    void AddKillCount();
    void AddAssistCount();
    void SendKillMessage();
    void DestroyTower();
    void DestroyBody();
    /// Applies the record's hit points and the armour of every zone; false without a record.
    bool ApplyRecord();
    void AddWheelZones();
    PathTankController* Drive() const;
    /// Keeps the drive's side and roster id, so that the tank can still say who it is once the drive has gone.
    void KeepIdentity();

    framework::Inject<data::DataContext> _data{this};
    std::int32_t tankUpgradeId = 0;
    bool isSelfDestroy = false;
    bool destroyed = false;
    std::vector<SkillParam> _skills;
    /// Who the tank is, as its drive last said.
    std::int32_t _side = 0;
    std::int32_t _rosterId = 0;
    /// The turret that the wreck flings away.
    engine::Ref<engine::GameObject> _tower;
    mutable engine::Ref<PathTankController> _drive;  ///< Found on first use and kept.
};

}  // namespace combat
