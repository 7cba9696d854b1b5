#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIRelayBehaviour.h"
#include "protocol/Value.h"

#include "engine/physics/RaycastHit.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace combat {

class BaseBulletAnimation;
class BaseDamageZone;
}  // namespace combat

namespace match {
class RelaySync;
}

namespace combat {

/// A bullet in flight: every client flies its copy straight along the spawn rotation; the owner's copy alone looks
/// a frame ahead for a hit, explodes on it or at the end of its life, asks the hit's damage handler for the damage
/// and destroys the bullet over the relay. The special kinds replace single steps.
class BaseBulletMotor : public framework::DIRelayBehaviour {
public:
    void describe(engine::Fields& fields) override;

    /// Reads the twelve spawn values; false when they are missing or of the wrong kinds.
    bool ReadSpawnData(const protocol::ValueList& data);

    int Damage() const { return _damage; }
    int DamageBonus() const { return _damageBonus; }
    float DamageMod() const { return _damageMod; }
    int OwnerViewId() const { return _ownerViewId; }
    int Team() const { return team; }
    bool IsCritical() const { return isCritical; }
    bool Explosed() const { return _explosed; }
    bool Activated() const { return _activated; }
    engine::vec3 HitPosition() const { return _hitPosition; }
    engine::GameObject* TargetZoneObject() const { return _targetZone.getOrNull(); }
    /// The special data of the bullet's kind (spawn value 8) as one flat list; none for a plain bullet.
    const std::optional<protocol::ValueList>& SpecialData() const { return _specialData; }
    BaseBulletAnimation* BulletAnimation() const;

    float speed = 100;
    float lifeTime = 10;
    int exploseCount = 1;
    bool useExploseCount = false;

protected:
    void onAppInitialized() override;
    void onRelayInstantiate() override;
    void start() override;
    void update() override;

    virtual void UpdateBeforeMove() {}
    virtual void CheckForTarget();
    virtual void Explose();
    virtual void OnDamagedTarget(engine::GameObject& target, int damage) {
        (void)target;
        (void)damage;
    }

    /// The ray of one frame ahead: speed × the longest frame.
    float LookAhead() const;
    /// Destroys the bullet over the relay, here and on every client.
    void DestroyOverRelay();
    engine::Routine WaitForExplose();
    engine::Routine DestroyWithDelay();
    /// The firing tank's object, while it exists.
    engine::GameObject* OwnerTank() const;
    /// Sends the bullet's hit to `zone` with the skill, class and distance modifiers, and reports it.
    void RequestDamage(BaseDamageZone& zone);
    /// Number `index` of the special data, or `fallback` when it is missing, not a number or not finite.
    float SpecialFloat(std::size_t index, float fallback) const;
    int SpecialInt(std::size_t index, int fallback) const;
    std::string SpecialText(std::size_t index, const std::string& fallback) const;
    /// A special kind's request of `damage` to `zone`, with no armour ignoring, class skills or fall-off; reported
    /// at `at` when the zone answered it and the firing tank exists. Whether the zone answered.
    bool SendRequest(BaseDamageZone& zone, int damage, engine::vec3 at);
    /// Shows effect kind `effect` at `at` on every client; nothing for a kind out of range.
    void ShowHit(engine::vec3 at, int effect);
    /// Every collider that a sphere of `radius` about `centre` touches, nearest first, on the bullets' layers.
    std::vector<engine::RaycastHit> SphereHits(engine::vec3 centre, float radius) const;
    /// Whether `object`'s tank (its root) is on this bullet's side.
    bool IsTeammate(const engine::GameObject& object) const;

    int _damage = 0;
    int _damageBonus = 0;
    float _damageMod = 1;
    int _ownerViewId = 0;
    engine::quat _spreadRotation{1, 0, 0, 0};
    bool isCritical = false;
    int team = -1;
    std::optional<std::array<float, 3>> damageModFromDistance;
    std::optional<protocol::ValueList> _specialData;
    double _startLifeTime = 0;
    engine::vec3 _startPosition{0};
    engine::vec3 _hitPosition{0};
    float _exploseTimer = 0;
    /// The object of the hit collider, where its damage zone is.
    engine::Ref<engine::GameObject> _targetZone;
    bool _activated = false;
    bool _explosed = false;
    bool _hasSpawnData = false;
    framework::Inject<framework::ISoundService> _soundService{this};

private:
    mutable engine::Ref<BaseBulletAnimation> _animation;
    engine::Ref<match::RelaySync> _relaySync;
    bool _destroying = false;
};

}  // namespace combat
