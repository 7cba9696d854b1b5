/*
 * Reads a bullet's spawn data, flies it along its forward axis and settles its hit. CheckForTarget
 * casts a ray ahead and, on a hit, stores the point, the struck object and the time to impact;
 * update then counts that time down and calls Explose. Explose requests the damage, shows the
 * explosion and either waits to explode again or destroys the bullet. The flags _activated,
 * _explosed and _destroying carry this progress between frames and keep a step from running twice.
 */
#include "combat/weapons/BaseBulletMotor.h"

#include "combat/damage/BaseDamageHandler.h"
#include "combat/damage/BaseDamageZone.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"
#include "combat/tank/SkillParam.h"
#include "combat/weapons/BaseBulletAnimation.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "data/settings/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/audio/SoundService.h"
#include "framework/util/CustomLayers.h"
#include "framework/util/MyRandom.h"
#include "match/RelaySync.h"
#include "platform/relay/RelayObjects.h"

#include <cmath>

namespace combat {

TL_COMPONENT(BaseBulletMotor);

using protocol::Value;
using protocol::ValueList;

namespace {
/// The longest frame that the game steps; a bullet looks this far ahead.
constexpr float kMaximumFrameTime = 1.0f / 3;

bool Finite(float v) { return std::isfinite(v); }

// A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int Nearest(float value) { return static_cast<int>(engine::RoundHalfEven(value)); }

// A whole number may arrive as an integer, so both kinds are accepted where a float is wanted.
std::optional<float> Number(const Value& value) {
    if (const auto* f = value.get<float>()) return *f;
    if (const auto* i = value.get<std::int32_t>()) return static_cast<float>(*i);
    return std::nullopt;
}

// Joins the nested rows end to end, so rows {1, 2} and {3} become {1, 2, 3}. A value that is not
// an array of rows gives nullopt, which differs from an empty list.
std::optional<ValueList> Flat(const Value& value) {
    const auto* rows = value.get<protocol::ObjectArray>();
    if (!rows) return std::nullopt;
    ValueList flat;
    for (const ValueList& row : *rows) flat.insert(flat.end(), row.begin(), row.end());
    return flat;
}
}  // namespace

void BaseBulletMotor::describe(engine::Fields& fields) {
    fields.add("lifeTime", lifeTime);
    fields.add("exploseCount", exploseCount);
    fields.add("useExploseCount", useExploseCount);
}

bool BaseBulletMotor::ReadSpawnData(const ValueList& data) {
    namespace B = BulletData;
    // Values before Critical are required; the later ones are read only if the list is long
    // enough.
    if (data.size() < B::Critical) return false;
    const auto* dmg = data[B::Damage].get<std::int32_t>();
    const auto* bonus = data[B::DamageBonus].get<std::int32_t>();
    const auto mod = Number(data[B::DamageMod]);
    const auto flight = Number(data[B::Speed]);
    const auto* owner = data[B::OwnerViewId].get<std::int32_t>();
    const auto* rotation = data[B::Rotation].get<protocol::Quaternion>();
    const auto life = Number(data[B::LifeTime]);
    const auto* explosions = data[B::ExplosionCount].get<std::int32_t>();
    // Nothing has been stored up to here, so a refused list leaves the bullet's fields as they
    // were. Speed must not be negative, and the explosion count must lie between 0 and 100.
    if (!dmg || !bonus || !mod || !flight || !owner || !rotation || !life || !explosions || !Finite(*mod) || !Finite(*flight) ||
        *flight < 0 || !Finite(*life) || !Finite(rotation->x) || !Finite(rotation->y) || !Finite(rotation->z) ||
        !Finite(rotation->w) || *explosions < 0 || *explosions > 100)
        return false;
    _damage = *dmg;
    _damageBonus = *bonus;
    _damageMod = *mod;
    speed = *flight;
    _ownerViewId = *owner;
    engine::quat q(rotation->w, rotation->x, rotation->y, rotation->z);
    // A quaternion of nearly zero length cannot be normalised, so it counts as no rotation.
    _spreadRotation = glm::length(q) > 1e-3f ? glm::normalize(q) : engine::quat(1, 0, 0, 0);
    // A negative life keeps the configured lifeTime.
    if (*life >= 0) lifeTime = *life;
    exploseCount = *explosions;
    _specialData = Flat(data[B::SpecialData]);
    if (data.size() > B::Critical)
        if (const auto* critical = data[B::Critical].get<bool>()) isCritical = *critical;
    if (data.size() > B::Team)
        if (const auto* side = data[B::Team].get<std::int32_t>()) team = *side;
    // Cleared first, so that a second read without usable fall-off data does not keep the earlier
    // curve.
    damageModFromDistance.reset();
    if (data.size() > B::DistanceFalloff)
        if (const auto falloff = Flat(data[B::DistanceFalloff]); falloff && falloff->size() == 3) {
            std::array<float, 3> form{};
            bool good = true;
            for (std::size_t i = 0; i < 3; ++i) {
                const auto n = Number((*falloff)[i]);
                good = good && n && Finite(*n);
                if (n) form[i] = *n;
            }
            // The curve is taken whole or not at all: one missing or infinite number among the
            // three means no fall-off.
            if (good) damageModFromDistance = form;
        }
    return true;
}

void BaseBulletMotor::onAppInitialized() {}

void BaseBulletMotor::onRelayInstantiate() {
    const auto* data = instantiationData();
    // Stays false for absent data too, and start then leaves the object's own rotation in place.
    _hasSpawnData = data && ReadSpawnData(*data);
    if (data && !_hasSpawnData) engine::Log::warn("bullet {}: spawn data of the wrong kinds dropped", gameObject().name());
}

void BaseBulletMotor::start() {
    _startLifeTime = world().time().time();
    _startPosition = transform().position();
    if (_hasSpawnData) transform().setRotation(_spreadRotation);
    _relaySync = gameObject().getComponent<match::RelaySync>();
    // Looks ahead before the first move, so something right in front of the muzzle is found; the
    // rotation must be set by then, as the ray follows it.
    CheckForTarget();
}

BaseBulletAnimation* BaseBulletMotor::BulletAnimation() const {
    if (!_animation) _animation = gameObject().getComponent<BaseBulletAnimation>();
    return _animation.getOrNull();
}

// At speed 100 this is about 33.3 units, so even the longest frame does not carry the bullet past
// something it has not yet looked at.
float BaseBulletMotor::LookAhead() const { return speed * kMaximumFrameTime; }

void BaseBulletMotor::update() {
    const float dt = world().time().deltaTime();
    // The end of life explodes the bullet where it is. For a copy that is not the owner's, this
    // class's Explose does nothing and _explosed stays false, so each later frame returns here and
    // the copy no longer moves itself.
    if (!_explosed && world().time().time() - _startLifeTime > lifeTime) {
        _hitPosition = transform().position();
        Explose();
        return;
    }
    UpdateBeforeMove();
    // The last step is cut to the time left: with 0.01 s to impact and a frame of 0.016 s, the
    // bullet moves for 0.01 s and stops at the hit point.
    const float step = _exploseTimer > 0 ? std::min(dt, _exploseTimer) : dt;
    // A bullet that streams its transform is moved on the other clients by the stream.
    if (!_relaySync || isMine()) transform().setPosition(transform().position() + transform().forward() * speed * step);
    if (_exploseTimer > 0) {
        _exploseTimer -= dt;
        if (_exploseTimer <= 0) Explose();
    } else {
        // Runs after the move, so the next frame's path is checked from the new position.
        CheckForTarget();
    }
}

// Looks at the root object, because the struck part may be a child of the tank. An object without
// a PathTankController is not a teammate.
bool BaseBulletMotor::IsTeammate(const engine::GameObject& object) const {
    const auto* drive = const_cast<engine::GameObject&>(object).root().getComponent<PathTankController>();
    return drive && drive->pathIndex == team;
}

void BaseBulletMotor::CheckForTarget() {
    // A bullet commits to its first hit: once _activated is set, no later ray can change the
    // target.
    if (!isMine() || _activated || _explosed) return;
    const auto hit = engine::PhysicsWorld::Of(world()).raycast(transform().position(), transform().forward(), LookAhead(),
                                                               framework::CustomLayers::Mask::Bullet);
    if (!hit) return;
    _hitPosition = hit->point;
    // A hit 20 units away at speed 100 gives 0.2 s. A standing bullet gets 0, which avoids the
    // division.
    _exploseTimer = speed > 0 ? hit->distance / speed : 0;
    _targetZone = hit->collider ? &hit->collider->gameObject() : nullptr;
    _activated = true;
    // A hit at the muzzle explodes at once rather than flying on to the end of its life.
    if (_exploseTimer <= 0) _exploseTimer = 1e-6f;
    // A teammate still stops the bullet and sets off the explosion, but with no zone kept Explose
    // requests no damage. This must follow the assignment of _targetZone above.
    if (hit->transform && IsTeammate(*hit->transform)) _targetZone = nullptr;
}

void BaseBulletMotor::Explose() {
    // Only the owner goes on, so damage is requested once and not by every client. _destroying
    // refuses a call that comes after destruction has begun.
    if (!isMine() || _destroying) return;
    _explosed = true;
    bool isTank = false;
    // The zone is looked for on the struck collider's own object, not on its parents; without one
    // the explosion is still shown.
    if (BaseDamageZone* zone = _targetZone ? _targetZone->getComponent<BaseDamageZone>() : nullptr) {
        isTank = zone->gameObject().getComponentInParent<TankDamageHandler>() != nullptr;
        RequestDamage(*zone);
    }
    if (BaseBulletAnimation* animation = BulletAnimation()) animation->Explose(_hitPosition, isTank);
    --exploseCount;
    // With exploseCount 3 and useExploseCount set, the count goes 3, 2, 1, 0: three explosions a
    // second apart, then destruction. Speed 0 holds the bullet in place, and each round requests
    // damage from the same zone again.
    if (exploseCount >= 1 && useExploseCount) {
        speed = 0;
        startRoutine(WaitForExplose());
    } else {
        startRoutine(DestroyWithDelay());
    }
}

float BaseBulletMotor::SpecialFloat(std::size_t index, float fallback) const {
    if (!_specialData || index >= _specialData->size()) return fallback;
    const auto n = Number((*_specialData)[index]);
    // A missing, non-numeric or infinite entry leaves the caller's default in force.
    return n && Finite(*n) ? *n : fallback;
}

int BaseBulletMotor::SpecialInt(std::size_t index, int fallback) const {
    if (!_specialData || index >= _specialData->size()) return fallback;
    if (const auto* i = (*_specialData)[index].get<std::int32_t>()) return *i;
    const auto n = Number((*_specialData)[index]);
    // Integers were returned above without passing through a float. A float is cut towards zero,
    // so 2.9 gives 2, and a size of a million or more gives the fallback.
    return n && Finite(*n) && std::abs(*n) < 1e6f ? static_cast<int>(*n) : fallback;
}

std::string BaseBulletMotor::SpecialText(std::size_t index, const std::string& fallback) const {
    if (!_specialData || index >= _specialData->size()) return fallback;
    const auto* text = (*_specialData)[index].get<std::string>();
    return text ? *text : fallback;
}

bool BaseBulletMotor::SendRequest(BaseDamageZone& zone, int damage, engine::vec3 at) {
    DamageParams request;
    request.damage = damage;
    request.damageMod = _damageMod;
    request.damageBonus = _damageBonus;
    request.sourceRelayViewId = _ownerViewId;
    const std::optional<DamageParams> answered = zone.Damage(request);
    // No answer means no report, and the caller learns of it from the result.
    if (!answered) return false;
    if (engine::GameObject* owner = OwnerTank()) {
        engine::GameObject& hitRoot = zone.gameObject().root();
        dispatch(framework::NotificationType::DamageTarget,
                 std::vector<std::any>{owner, &hitRoot, BaseDamageHandler::CalculateDamage(*answered, &hitRoot, true), at,
                                       isCritical});
    }
    return true;
}

void BaseBulletMotor::ShowHit(engine::vec3 at, int effect) {
    if (BaseBulletAnimation* animation = BulletAnimation(); animation && effect >= 0 && effect < kEffectTypeCount)
        animation->Explose(at, static_cast<EffectTypes>(effect));
}

std::vector<engine::RaycastHit> BaseBulletMotor::SphereHits(engine::vec3 centre, float radius) const {
    // The sphere travels only 0.1 upwards, so the cast amounts to an overlap test around the
    // centre.
    return engine::PhysicsWorld::Of(world()).sphereCastAll(centre, radius, engine::kUp, 0.1f,
                                                           framework::CustomLayers::Mask::Bullet);
}

engine::GameObject* BaseBulletMotor::OwnerTank() const {
    // Looked up by id at each call and not kept, so callers must expect null when no view has that
    // id.
    auto* view = platform::relay::RelayNetworkView::Find(_ownerViewId);
    return view ? &view->gameObject() : nullptr;
}

// Applies the modifiers in a fixed order: class bonus, capture guard, dodge, then distance.
// Several steps round to a whole number, so changing the order can change the result.
void BaseBulletMotor::RequestDamage(BaseDamageZone& zone) {
    engine::GameObject* owner = OwnerTank();
    DamageParams request;
    request.damage = _damage;
    request.damageMod = _damageMod;
    request.damageBonus = _damageBonus;
    request.sourceRelayViewId = _ownerViewId;
    const PathTankController* shooter = owner ? owner->getComponentInParent<PathTankController>() : nullptr;
    if (shooter) request.ignoreArmor = SkillParam::CalcValue(shooter->Skills(), SkillType::IgnoreArmor).add;
    engine::GameObject& zoneObject = zone.gameObject();
    const auto* targetView = platform::relay::RelayNetworkView::Of(zoneObject);
    const auto* target = zoneObject.getComponentInParent<PathTankController>();
    // Class, capture and dodge skills need a tank with a network view; any other zone gets the
    // base damage with the distance factor alone.
    if (targetView && target) {
        const std::vector<SkillParam>& targetSkills = target->Skills();
        // The class bonus is the firing tank's skill: it is bought to hurt that class.
        const SkillType classSkill = target->tankType == data::TankTypes::Light           ? SkillType::IncDamageToLight
                                     : target->tankType == data::TankTypes::TankDestroyer ? SkillType::IncDamageToTD
                                                                                          : SkillType::IncDamageToMBT;
        if (shooter) {
            const SkillSums bonus = SkillParam::CalcValue(shooter->Skills(), classSkill);
            // Damage 100 with mul 1.1 and add 5 becomes 115.
            request.damage = Nearest(bonus.mul * static_cast<float>(request.damage) + bonus.add);
        }
        if (target->PointCapturing()) {
            const SkillSums guard = SkillParam::CalcValue(targetSkills, SkillType::DecIncomingDamageDuringPointCapture);
            // The flat part comes off before the division: 110 with add 10 and mul 1.25 becomes
            // 80. A flat part larger than the damage would go negative, so the result is held at
            // 0.
            request.damage = std::max(Nearest((static_cast<float>(request.damage) - guard.add) / guard.mul), 0);
        }
        const SkillSums dodge = SkillParam::CalcValue(targetSkills, SkillType::ChanseIgnoreIncomingDamage);
        // The sum serves as a chance, and a number is drawn only when it is above 0. A dodge sets
        // the damage to 0, but the request is still sent with its damageBonus.
        if (dodge.add > 0 && framework::URandom::global().value() < dodge.add) request.damage = 0;
    }
    float factor = 1;
    // Measured from where the flight began to the hit point, so _hitPosition must be set before
    // this call.
    if (damageModFromDistance)
        factor = data::TankTypeDamageSetting::CalcDamageMod(*damageModFromDistance, glm::distance(_startPosition, _hitPosition));
    request.damage = Nearest(factor * static_cast<float>(request.damage));
    const std::optional<DamageParams> answered = zone.Damage(request);
    // The owner is asked for again after the request, and nothing is reported if it can no longer
    // be found.
    if (!answered || !OwnerTank()) return;
    engine::GameObject& hitRoot = zoneObject.root();
    const int shown = BaseDamageHandler::CalculateDamage(*answered, &hitRoot, true);
    // Receivers read these values by position. The last one tells whether distance reduced the
    // damage; SendRequest's report leaves it out.
    dispatch(framework::NotificationType::DamageTarget,
             std::vector<std::any>{OwnerTank(), &hitRoot, shown, _hitPosition, isCritical, factor < 1});
    OnDamagedTarget(hitRoot, shown);
}

engine::Routine BaseBulletMotor::WaitForExplose() {
    co_await engine::seconds(1);
    // Calls the virtual Explose, so a derived kind's own explosion is what repeats.
    Explose();
}

engine::Routine BaseBulletMotor::DestroyWithDelay() {
    speed = 0;
    // Set before the wait below, so an Explose during that frame returns at once and starts no
    // second destruction.
    _destroying = true;
    if (auto* sound = _soundService.getOrNull()) sound->PlaySound(gameObject(), "ExplosionBulletDestroy", true);
    co_await engine::nextFrame();
    DestroyOverRelay();
}

void BaseBulletMotor::DestroyOverRelay() {
    // Without a current relay or a view of its own, the object is destroyed on this client alone.
    if (auto* objects = platform::relay::RelayObjects::Current(); objects && relayView())
        objects->Destroy(relayViewId());
    else
        gameObject().destroy();
}

}  // namespace combat
