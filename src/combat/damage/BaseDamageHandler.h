#pragma once

#include "combat/damage/DamageParams.h"
#include "combat/damage/IStateIndicators.h"
#include "combat/effects/EffectTypes.h"

#include "data/services/DBDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactListener.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIRelayBehaviour.h"
#include "framework/core/Injection.h"
#include "match/GameService.h"
#include "services/tutorial/ITutorialService.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
}
namespace match {
class BaseGameMode;
}

namespace combat {

/// Damage that one source dealt to one handler over the object's life.
struct AssistDamage {
    /// Hit points taken from this handler by that source.
    std::int32_t value = 0;
    /// Game time of the latest hit, seconds.
    double lastTime = 0;
};

/// The hit points of anything in a match that can be damaged: tanks and destructible obstacles. Any client asks,
/// the master client alone decides and broadcasts every change; a non-master attacker lowers its own copy at once.
/// Notifications: DamageHandlerCreated and HealthPointsChange carry the handler (BaseDamageHandler*); DamageTarget
/// carries std::vector<std::any>{source object or null, this object, hit points lost} as engine::GameObject* and
/// std::int32_t.
/// It also keeps the per-source damage record for assists, the spawn invulnerability, obstacle ramming, death
/// zones, and the death sequence (effects, wreck pieces, delayed destruction).
class BaseDamageHandler : public framework::DIRelayBehaviour, public engine::ContactListener {
public:
    /// Seconds between two damaging rams of one handler.
    static constexpr double ObstacleRamPause = 0.5;

    void describe(engine::Fields& fields) override;

    /// Hit points that `params` would take from `damaged` (or, for a heal, give to it) on this client.
    static std::int32_t CalculateDamage(const DamageParams& params, const engine::GameObject* damaged, bool isDamage);

    /// Asks the master for damage; see the class comment.
    void Damage(const DamageParams& params);
    /// Asks the master for a heal of `params.damage` hit points, with no local prediction.
    void Heal(const DamageParams& params);

    std::int32_t HitPoints() const { return hitPoints; }
    /// Stores hit points: the death step on crossing 0, the change's record and notifications, and on the master
    /// the broadcast.
    void SetHitPoints(std::int32_t value);
    std::int32_t StartHitPoints() const { return startHitPoints; }
    /// Starts the tank again with `value` hit points (the tutorial's first enemy).
    void SetStartHitPoints(std::int32_t value) { startHitPoints = hitPoints = value; }
    /// The least the hit points fall to, 0 for no limit; the tutorial keeps its first enemy alive until it asks for
    /// its end.
    void SetHitPointsFloor(std::int32_t floor) { hitPointsFloor = floor; }

    /// True while the relay clock lies in the invulnerability window.
    bool IsInvulNerability() const;
    /// Sets the whole-object armour multiplier on every client.
    void SetArmorMod(float value);
    /// Sets the invulnerability window (relay clock seconds) on every client.
    void SetInvulnerabilty(float start, float end);
    /// Damages the object by its full hit points, armour ignored, every frame while it lives.
    void DestroySelf();

    /// The source of the latest accepted change of hit points.
    std::int32_t OriginalSourceRelayViewId() const { return originalSourceRelayViewId; }
    const std::map<std::int32_t, AssistDamage>& Assists() const { return assistDamage; }
    std::int32_t ViewId() const;

    std::vector<EffectTypes> effectsOnDie;
    float destroyDelay = 0;
    /// Whole-object armour multiplier; the shield sets it.
    float armorMod = 1;
    /// Set by the in-battle screen once it made an enemy health bar for this object.
    bool healthWidgetCreated = false;
    /// That bar, which shows the object's timed states; none for the own tank and before the bar exists.
    engine::Ref<engine::Component> stateIndicators;
    IStateIndicators* StateIndicators() const { return dynamic_cast<IStateIndicators*>(stateIndicators.getOrNull()); }
    std::vector<std::shared_ptr<engine::Template>> instantiateOnDestroy;
    std::vector<std::shared_ptr<engine::Template>> projectToGroundOnDestroy;

protected:
    void onAppInitialized() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    /// A change of hit points was stored.
    virtual void OnHealthChange(std::int32_t change);
    /// Runs once a game mode exists: hit points, zones, `DamageHandlerCreated`.
    virtual void Init();
    virtual void InstantiateOnDestroy();
    /// The object's hit points crossed 0.
    virtual void Die();
    /// The object is going: on every client but the owner from the delayed destruction, and on its destruction.
    virtual void OnCustomDestroy();

    /// Owner: full hit points; others ask the owner.
    void RequestHitPoints();
    /// Gives every collider a zone when the object has none.
    void CheckZones();
    /// Destroys the object `destroyDelay` seconds from now: the owner through the relay, the others locally.
    void WaitForDestroy();
    /// The client that owns the object decides for it.
    bool IsMine() const;
    /// An object of the scene itself (an obstacle) rather than one the relay made.
    bool IsSceneObject() const;
    static bool IsOffline();
    static bool IsMasterClient();
    static double RelayTime();
    bool IsPlaying() const;
    /// The running game mode, or none.
    virtual match::BaseGameMode* GameMode() const;
    bool SentByMaster(const platform::relay::RpcInfo& info) const;
    /// The owner of a room or scene object is whoever is master.
    bool SentByOwner(const platform::relay::RpcInfo& info) const;
    /// The share of damage below which the player's own tank, judged on its own client, is not eased; none for
    /// every other object.
    virtual std::optional<float> OwnTankDamageFloor() const { return std::nullopt; }
    void StopInvulnerabilityEffect();
    void onMessage(std::string_view message, const std::any& argument) override;

    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<services::ITutorialService> _tutorial{this};

    std::int32_t hitPoints = 0;
    std::int32_t startHitPoints = 0;
    std::int32_t hitPointsFloor = 0;
    std::int32_t originalSourceRelayViewId = 0;
    double _lastTimeDamageFromObstacle = 0;
    std::map<std::int32_t, AssistDamage> assistDamage;
    float startInvulnerabilityTime = 0;
    float endInvulnerabilityTime = 0;
    std::int32_t idEffectInvulnerability = -1;

private:
    void RegisterCalls();
    engine::Routine WaitForGameMode();
    engine::Routine SelfDestroy();
    engine::Routine WatchInvulnerability();
    engine::Routine DestroyAfterDelay();
    void DamageToMasterClientRPC(const protocol::ValueList& arguments, const platform::relay::RpcInfo& info);
    void HealToMasterClientRPC(const protocol::ValueList& arguments, const platform::relay::RpcInfo& info);
    void ApplyHelathRPC(const protocol::ValueList& arguments, const platform::relay::RpcInfo& info);
    void RequestHitPointsRPC(const protocol::ValueList& arguments, const platform::relay::RpcInfo& info);
    /// The owner's answer to `actor`'s request: the hit points, and the shield if one is up.
    void AnswerHitPoints(std::int32_t actor);
    void SetArmorModRPC(const protocol::ValueList& arguments, const platform::relay::RpcInfo& info);
    void SetInvulnerabiltyRPC(const protocol::ValueList& arguments, const platform::relay::RpcInfo& info);
    void RamObstacle(engine::GameObject& other);
    void OnContact(engine::GameObject& other);
    /// Places the ground marks where a ray from `origin` meets something other than this object.
    bool ProjectToGround(engine::vec3 origin, engine::vec3 direction);

    bool _selfDestroying = false;
    /// This client asked the owner for the hit points and has had no answer yet.
    bool _awaitingHitPoints = false;
    /// The object has its first hit points, set here or asked for; until then the owner has none to give.
    bool _hitPointsSetUp = false;
    /// Those who asked this owner before it had its hit points, answered as soon as it has them.
    std::vector<std::int32_t> _earlyRequests;
    bool _destroyStarted = false;
};

}  // namespace combat
