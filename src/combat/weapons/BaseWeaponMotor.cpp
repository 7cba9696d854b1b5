/*
 * Turns one weapon's figures into timed shots and spawns the bullet for each. ApplySettings passes
 * the tank's record through skills and bot difficulty into the fields; start fills the magazine
 * from maxCapacity and remembers where the muzzles rest. After that, update counts down the waits
 * and narrows the spread, while Fire spawns a bullet, moves on to the next muzzle and starts the
 * next wait. specialBullet.count is the shared switch: while it is above zero the bullet getters
 * answer for the special bullet, so it must stay unchanged until the bullet is built. Sound,
 * animation, muzzle and ammunition steps run on each copy that calls Fire, but the bullet comes
 * from the copy that owns the relay view.
 */
#include "combat/weapons/BaseWeaponMotor.h"

#include "combat/aim/PlayerPathTankGunController.h"
#include "combat/tank/BotPathTankController.h"
#include "combat/tank/PathTankController.h"
#include "combat/tank/PlayerPathTankController.h"
#include "combat/tank/SkillParam.h"
#include "combat/weapons/BaseWeaponAnimation.h"
#include "combat/weapons/BaseWeaponController.h"
#include "data/gamedb/TankTables.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/audio/SoundService.h"
#include "framework/util/CustomLayers.h"
#include "framework/util/MyRandom.h"
#include "match/RelaySync.h"
#include "platform/relay/RelayNetworkView.h"
#include "platform/relay/RelayObjects.h"
#include "services/analytics/AnalyticState.h"

#include <algorithm>
#include <cmath>

namespace combat {

TL_COMPONENT(BaseWeaponMotor);

using protocol::Value;
using protocol::ValueList;

namespace {
// Floor for the skill-adjusted spread angles, and also for spreadDownDuration, which update
// divides by.
constexpr float kMinSpread = 0.01f;
// How far in front of an obstacle UpdateMuzzlePosition leaves the muzzle, so that it doesn't sit
// in the surface.
constexpr float kOutOfWall = 0.1f;

// Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
int Nearest(float value) { return static_cast<int>(engine::RoundHalfEven(value)); }

// The skills travel as the fourth spawn value of the object's relay view; without a view, a null
// value is parsed instead.
std::vector<SkillParam> SkillsOf(const engine::GameObject& object) {
    const auto* view = platform::relay::RelayNetworkView::Of(object);
    return SkillParam::FromSpawnValue(view ? view->data(3) : nullptr);
}

engine::GameObject& Root(engine::GameObject& object) { return object.root(); }
}  // namespace

void BaseWeaponMotor::describe(engine::Fields& fields) {
    fields.add("muzzle", muzzle);
    fields.add("muzzles", muzzles);
    fields.add("abilityMuzzles", abilityMuzzles);
    fields.add("shotAudioClip", shotAudioClip);
    fields.add("randomPitch", randomPitch);
    // A weapon with no record (a tank placed by hand) fires with the figures its template gives.
    fields.add("bulletPrefab", bulletPrefab);
    fields.add("damage", damage);
    fields.add("criticalChanse", criticalChanse);
    fields.add("criticalMod", criticalMod);
    fields.add("maxCapacity", maxCapacity);
    fields.add("reloadTime", reloadTime);
    fields.add("timeBetweenShots", timeBetweenShots);
    fields.add("speed", speed);
    fields.add("recoilForce", recoilForce);
    fields.add("spreadAngleMin", spreadAngleMin);
    fields.add("spreadAngleMax", spreadAngleMax);
    fields.add("spreadAngleShootFactor", spreadAngleShootFactor);
    fields.add("spreadUpDuration", spreadUpDuration);
    fields.add("spreadDownDuration", spreadDownDuration);
    fields.add("accuracyZoomSpreadFactor", accuracyZoomSpreadFactor);
}

void BaseWeaponMotor::onAppInitialized() {
    subscribe(framework::NotificationType::SetTargetSpreadRandomRotation, &BaseWeaponMotor::OnSpreadRotation);
}

// A payload of another type is ignored and the last rotation stays. The stored rotation goes out
// with each bullet in BuildBulletData.
void BaseWeaponMotor::OnSpreadRotation(framework::NotificationType, const framework::NotificationParams& params) {
    if (const auto* rotation = std::any_cast<engine::quat>(&params)) _targetPointRotation = *rotation;
}

// Copies the record's figures with the tank's skills worked in. With no record the template's
// figures stay, though a bot's scaling below still applies to them. The magazine is not refilled
// here: start and the end of a reload read maxCapacity.
void BaseWeaponMotor::ApplySettings(BaseWeaponController& controller, const data::WeaponRecord* record) {
    _baseWeaponController = controller;
    if (record) {
        const std::vector<SkillParam> skills = SkillsOf(controller.gameObject());
        const auto sums = [&](SkillType type) { return SkillParam::CalcValue(skills, type); };
        bulletPrefab = record->bulletPrefab;
        criticalMod = record->criticalMod;
        maxCapacity = record->maxCapacity;
        reloadTime = record->reloadTime;
        recoilForce = record->recoilForce;
        spreadAngleShootFactor = record->spreadAngleShootFactor;
        spreadUpDuration = record->spreadUpDuration;
        accuracyZoomSpreadFactor = record->accuracyZoomSpreadFactor;
        speed = record->bulletSpeed;
        const SkillSums crit = sums(SkillType::IncCriticalChanse);
        // Skills that increase a figure multiply first and then add: a base of 100 with mul 1.1
        // and add 5 gives 115.
        criticalChanse = record->criticalChance * crit.mul + crit.add;
        const SkillSums dmg = sums(SkillType::IncDamage);
        damage = Nearest(dmg.mul * static_cast<float>(record->damage) + dmg.add);
        damageBonus = 0;
        const SkillSums delay = sums(SkillType::DecDelayBetweenShots);
        // Skills that decrease a figure run the other way, subtracting and then dividing: 2.0 s
        // with add 0.2 and mul 1.2 gives 1.5 s.
        timeBetweenShots = (record->timeBetweenShots - delay.add) / delay.mul;
        const SkillSums minSpread = sums(SkillType::DecMinSpread);
        spreadAngleMin = std::max((record->spreadAngleMin - minSpread.add) / minSpread.mul, kMinSpread);
        const SkillSums maxSpread = sums(SkillType::DecMaxSpread);
        // Needs spreadAngleMin to be settled first: the maximum is held at least kMinSpread above
        // it, so the range that the spread moves through never closes to zero here.
        spreadAngleMax = std::max((record->spreadAngleMax - maxSpread.add) / maxSpread.mul, spreadAngleMin + kMinSpread);
        const SkillSums accuracy = sums(SkillType::IncAccuracySpeed);
        spreadDownDuration = std::max((record->spreadDownDuration - accuracy.add) / accuracy.mul, kMinSpread);
    }
    // Bots are scaled after the skills, by the setting for the player's rank. Both spread limits
    // take the same factor, so their proportion holds.
    if (gameObject().getComponentInParent<BotPathTankController>() && _gameSettings && _playerData)
        if (const data::BotDifficultSetting* bot = _gameSettings->BotDifficultSettingFor(_playerData->Rank())) {
            timeBetweenShots *= bot->delayBetweenShotMul;
            spreadAngleMin *= bot->spreadAngleMul;
            spreadAngleMax *= bot->spreadAngleMul;
            // Rounds up, unlike the skill step: 25 damage at 0.5 gives 13, and a small positive
            // result doesn't drop to 0.
            damage = static_cast<int>(std::ceil(bot->damageMul * static_cast<float>(damage)));
        }
    // Must follow the assignments above, since the name comes from bulletPrefab unless a special
    // bullet is loaded. The template is then cached before the first shot asks for it.
    CacheBullet(GetFullBulletName(GetBulletName()));
}

void BaseWeaponMotor::CacheBullet(const std::string& path) { platform::relay::RelayObjects::CacheTemplate(path); }

void BaseWeaponMotor::start() {
    _capacity = maxCapacity;
    // The stream carries the gun's pitch from this weapon and the turret's heading from the gun's turret.
    if (auto* sync = gameObject().getComponentInParent<match::RelayTankSync>()) {
        sync->transformTowerRotationX = gameObject();
        if (auto* gun = gameObject().getComponentInParent<Bulwark_TankGunController>(); gun && gun->MainGun())
            sync->transformTowerRotationY = gun->MainGun();
    }
    // Puts displaced muzzles back before their positions are read as rest positions; it does
    // nothing until positions have been remembered.
    RestoreMuzzlePosition();
    if (muzzle) _muzzleStartPosition = muzzle->transform().localPosition();
    _muzzlesStartPosition.clear();
    // An empty entry still gets a zero position, so that indexes here match those in muzzles.
    for (const auto& each : muzzles) _muzzlesStartPosition.push_back(each ? each->transform().localPosition() : engine::vec3(0));
    _muzzlesRemembered = true;
}

void BaseWeaponMotor::update() {
    const float dt = world().time().deltaTime();
    // The spread narrows at a steady rate that covers the full range in spreadDownDuration: from 5
    // to 1 degrees in 2 s is 2 degrees a second.
    if (_isSpreadAngleDown)
        _currentSpreadAngle =
            std::max(spreadAngleMin, _currentSpreadAngle - dt * (spreadAngleMax - spreadAngleMin) / spreadDownDuration);
    // Set again each frame, so a widening call holds off the narrowing for one update. Whoever
    // wants the spread to keep growing must call SetMaxSpreadAngle every frame.
    _isSpreadAngleDown = true;
    if (_timeBetweenShots > 0) _timeBetweenShots -= dt;
    if (_reloading > 0) {
        _reloading -= dt;
        // The whole magazine comes back at once when the reload ends, not round by round.
        if (_reloading <= 0) _capacity = maxCapacity;
    }
}

// Takes one frame's step towards the maximum, at a rate that would cover the full range in
// spreadUpDuration.
void BaseWeaponMotor::SetMaxSpreadAngle() {
    _isSpreadAngleDown = false;
    _currentSpreadAngle = std::min(
        spreadAngleMax, _currentSpreadAngle + (spreadAngleMax - spreadAngleMin) / spreadUpDuration * world().time().deltaTime());
}

// Jumps to a set share of the range but never lowers a wider spread: with limits 1 and 5 and a
// factor of 0.5, a spread of 2 becomes 3 and a spread of 4 stays.
void BaseWeaponMotor::SetMaxSpreadAngleInstant() {
    _currentSpreadAngle =
        std::max(_currentSpreadAngle, spreadAngleMin + (spreadAngleMax - spreadAngleMin) * spreadAngleShootFactor);
    _isSpreadAngleDown = false;
}

// The share of the wait still left, so it falls from 1 towards 0: 1 s left of a 4 s reload gives
// 0.25. A magazine reload takes precedence over the pause between shots, and a zero duration gives
// 0 instead of a division by zero.
float BaseWeaponMotor::ReloadingProgress() const {
    if (_reloading > 0) return reloadTime > 0 ? _reloading / reloadTime : 0;
    return timeBetweenShots > 0 ? _timeBetweenShots / timeBetweenShots : 0;
}

float BaseWeaponMotor::RemainedTime() const { return _reloading > 0 ? _reloading : _timeBetweenShots; }

BaseWeaponAnimation* BaseWeaponMotor::WeaponAnimation() const {
    // Looked up on first use and kept; while none is found, the search repeats on each call.
    if (!_baseWeaponAnimation) _baseWeaponAnimation = gameObject().getComponent<BaseWeaponAnimation>();
    return _baseWeaponAnimation.getOrNull();
}

float BaseWeaponMotor::GetDamageMod() const {
    const float global = _baseWeaponController ? _baseWeaponController->globalDamageMod : 1.0f;
    // A special bullet's modifier multiplies the controller's global one and doesn't replace it.
    return specialBullet.count > 0 ? specialBullet.damageMod * global : global;
}
float BaseWeaponMotor::GetSpeed() const { return specialBullet.count > 0 ? specialBullet.speed : speed; }
float BaseWeaponMotor::GetLifeTime() const { return specialBullet.count > 0 ? specialBullet.lifeTime : -1.0f; }
int BaseWeaponMotor::GetExploseCount() const { return specialBullet.count > 0 ? specialBullet.explosionCount : 1; }
std::optional<ValueList> BaseWeaponMotor::GetAdditianalData() const {
    return specialBullet.count > 0 ? specialBullet.data : std::nullopt;
}
const std::string& BaseWeaponMotor::GetBulletName() const {
    return specialBullet.count > 0 ? specialBullet.bulletPrefab : bulletPrefab;
}

std::pair<int, bool> BaseWeaponMotor::GetDamage() {
    int d = damage;
    const auto* drive = _baseWeaponController ? _baseWeaponController->gameObject().getComponent<PathTankController>() : nullptr;
    if (drive && drive->PointCapturing() && platform::relay::RelayNetworkView::Of(gameObject())) {
        const SkillSums capture = SkillParam::CalcValue(SkillsOf(gameObject()), SkillType::IncDamageDuringPointCapture);
        d = Nearest(capture.mul * static_cast<float>(d) + capture.add);
    }
    const float r = framework::URandom::global().value();
    if (r <= criticalChanse) return {Nearest(criticalMod * static_cast<float>(d)), true};
    return {d, false};
}

void BaseWeaponMotor::Fire() {
    // Decided once, before the count drops below, so that the last special bullet is treated as
    // special through the whole method.
    const bool main = specialBullet.count <= 0;
    // Special bullets skip this check and can be fired during a reload.
    if (main && Reloading()) return;
    if (auto* sound = _soundService.getOrNull()) {
        if (shotAudioClip)
            sound->PlaySound(gameObject(), shotAudioClip, randomPitch);
        else
            sound->PlaySound(gameObject(), "BulwarkTank_TankShot", randomPitch);
    }
    if (BaseWeaponAnimation* animation = WeaponAnimation()) animation->Fire(main);
    // The order matters: the bullet leaves from the current muzzle, then the index advances, and
    // then the new muzzle is fitted to the obstacles around it.
    CreateBullet();
    NextMuzzle(main);
    UpdateMuzzlePosition();
    if (!main) {
        // Lowered after CreateBullet, because the getters for name, speed and damage would
        // otherwise describe the ordinary bullet on the last special shot.
        --specialBullet.count;
        // Without useMainReload, a special shot costs no ammunition and starts no wait.
        if (!specialBullet.useMainReload) return;
    }
    RemoveCapacity();
}

void BaseWeaponMotor::RemoveCapacity() {
    --_capacity;
    // Below 1 and not just equal to 0: a special shot with useMainReload can come during a reload,
    // taking the capacity from 0 to -1, and that starts the reload over.
    if (_capacity < 1)
        _reloading = reloadTime;
    else
        _timeBetweenShots = timeBetweenShots;
}

// The values are told apart by position alone, so the order must match what the bullet reads.
// Absent parts are filled with 0, -1 or null and keep their place. The damage modifier travels
// beside the damage and is not multiplied in here.
ValueList BaseWeaponMotor::BuildBulletData(int shotDamage, bool critical) const {
    const auto* view = platform::relay::RelayNetworkView::Of(gameObject());
    Value falloff = nullptr;
    const auto* drive = _baseWeaponController ? _baseWeaponController->gameObject().getComponent<PathTankController>() : nullptr;
    if (drive && _gameSettings)
        if (const data::TankTypeDamageSetting* setting = _gameSettings->GetTankTypeDamageSetting(drive->tankType)) {
            const auto form = setting->Serialize();
            // The three figures are nested in an array of their own, so that they take one place
            // in the list, as the special bullet's data does below.
            falloff = protocol::ObjectArray{ValueList{form[0], form[1], form[2]}};
        }
    const auto special = GetAdditianalData();
    const engine::quat q = _targetPointRotation;
    return {shotDamage,
            damageBonus,
            GetDamageMod(),
            GetSpeed(),
            view ? view->viewId() : 0,
            protocol::Quaternion{q.x, q.y, q.z, q.w},
            GetLifeTime(),
            GetExploseCount(),
            special ? Value(protocol::ObjectArray{*special}) : Value(nullptr),
            critical,
            _baseWeaponController ? _baseWeaponController->Team() : -1,
            falloff};
}

void BaseWeaponMotor::CreateBullet() {
    const auto* view = platform::relay::RelayNetworkView::Of(gameObject());
    // Other copies stop here, so the damage roll is made by the owner and the outcome travels in
    // the bullet's data.
    if (!view || !view->isMine()) return;
    if (_baseWeaponController && _baseWeaponController->gameObject().getComponent<PlayerPathTankController>())
        ++services::AnalyticState::TankAnalyticState::shotsFired;
    const auto [shotDamage, critical] = GetDamage();
    // The special bullet is still counted at this point, which is what selects the ability
    // muzzles.
    engine::GameObject* from = GetMuzzle(specialBullet.count <= 0);
    // An unset muzzle means no bullet, yet Fire still goes on to spend the shot.
    if (!from) return;
    const engine::vec3 position = CheckMuzzleForObstacle(*from);
    if (auto* objects = platform::relay::RelayObjects::Current())
        objects->Instantiate(GetFullBulletName(GetBulletName()), position, from->transform().rotation(), 0,
                             BuildBulletData(shotDamage, critical));
}

// Ordinary and special shots cycle through separate lists; an empty list falls back to the single
// muzzle. The modulo keeps the index in range if the list has become shorter. The result is null
// when the chosen entry is unset.
engine::GameObject* BaseWeaponMotor::GetMuzzle(bool main) const {
    if (main && !muzzles.empty()) return muzzles[static_cast<std::size_t>(_currentMuzzleIndex) % muzzles.size()].getOrNull();
    if (!main && !abilityMuzzles.empty())
        return abilityMuzzles[static_cast<std::size_t>(_currentAbilityMuzzleIndex) % abilityMuzzles.size()].getOrNull();
    return muzzle.getOrNull();
}

// With three muzzles the index runs 0, 1, 2, 0. The ordinary cycle also restores the muzzle it
// arrives at, which an earlier shot may have left pushed back.
void BaseWeaponMotor::NextMuzzle(bool main) {
    if (main) {
        if (!muzzles.empty()) _currentMuzzleIndex = (_currentMuzzleIndex + 1) % static_cast<int>(muzzles.size());
        RestoreMuzzlePosition();
    } else if (!abilityMuzzles.empty()) {
        _currentAbilityMuzzleIndex = (_currentAbilityMuzzleIndex + 1) % static_cast<int>(abilityMuzzles.size());
    }
}

// Restores the single muzzle and the current entry of the list; other entries stay where they are
// until their turn comes.
void BaseWeaponMotor::RestoreMuzzlePosition() {
    if (!_muzzlesRemembered) return;
    if (muzzle) muzzle->transform().setLocalPosition(_muzzleStartPosition);
    if (!muzzles.empty()) {
        const auto i = static_cast<std::size_t>(_currentMuzzleIndex) % muzzles.size();
        if (muzzles[i] && i < _muzzlesStartPosition.size()) muzzles[i]->transform().setLocalPosition(_muzzlesStartPosition[i]);
    }
}

// Fits the current ordinary muzzle to the space in front of the weapon. With the rest position 2
// units ahead and a wall at 1.5, the muzzle goes to 1.4; with nothing in the way it returns to
// rest.
void BaseWeaponMotor::UpdateMuzzlePosition() {
    if (!_muzzlesRemembered) return;
    engine::GameObject* m = GetMuzzle(true);
    if (!m) return;
    const bool isMain = m == muzzle.getOrNull();
    // The reach is measured from the rest position and not the current one; otherwise a muzzle
    // once pushed back would shorten its own ray. A muzzle with no remembered position uses its
    // present one.
    const engine::vec3 rest = isMain ? _muzzleStartPosition
                              : static_cast<std::size_t>(_currentMuzzleIndex) < _muzzlesStartPosition.size()
                                  ? _muzzlesStartPosition[static_cast<std::size_t>(_currentMuzzleIndex)]
                                  : m->transform().localPosition();
    const engine::vec3 local = m->transform().localPosition();
    // Depth zero starts the ray level with the weapon's origin, so obstacles between the weapon
    // and the muzzle are found too. The muzzle's local position is read here as a point in the
    // weapon's space.
    const engine::vec3 origin = transform().transformPoint({local.x, local.y, 0});
    const engine::vec3 forward = m->transform().forward();
    const float length = glm::length(transform().transformPoint(rest) - transform().position());
    // The muzzle passes through its own tank; the nearest other obstacle pushes it back. The ray starts in or by
    // the tank, so its body is not cast at at all: every collider of it lies under the tank and would be passed.
    const engine::GameObject& tank = Tank();
    const auto ours = [&tank](const engine::Collider& collider) { return &collider.gameObject().root() == &tank; };
    const engine::Rigidbody* body = TankBody(tank);
    if (const auto hit = engine::PhysicsWorld::Of(world()).raycast(origin, forward, length, framework::CustomLayers::Mask::Bullet,
                                                                   engine::QueryTriggers::Collide, ours, nullptr, body)) {
        m->transform().setPosition(hit->point - forward * kOutOfWall);
        return;
    }
    RestoreMuzzlePosition();
}

// Keyed to the hierarchy version, because the root changes when the weapon is hung under another
// object.
const engine::GameObject& BaseWeaponMotor::Tank() {
    return *_tank.get(world().hierarchyVersion(), [this] { return &gameObject().root(); });
}

// Looks the body up again when the tank differs from the remembered one or the body is gone. The
// result is null for a tank without a body.
const engine::Rigidbody* BaseWeaponMotor::TankBody(const engine::GameObject& tank) {
    if (!_tankBody || _tankBodyOwner != &tank) {
        _tankBody = tank.getComponent<engine::Rigidbody>();
        _tankBodyOwner = &tank;
    }
    return _tankBody.getOrNull();
}

// Finds where the bullet should start, so that it isn't created beyond a wall the barrel pokes
// through. It returns a point and leaves the muzzle in place.
engine::vec3 BaseWeaponMotor::CheckMuzzleForObstacle(const engine::GameObject& m) const {
    const engine::vec3 at = m.transform().position();
    const engine::vec3 forward = m.transform().forward();
    const float d = glm::distance(transform().position(), at);
    // With the muzzle at the weapon's origin there is no length to check.
    if (d <= 0) return at;
    // The ray ends at the muzzle and starts its own distance behind it, covering the barrel. All
    // hits are needed, since the tank's own colliders may come before the obstacle.
    auto hits = engine::PhysicsWorld::Of(world()).raycastAll(at - forward * d, forward, d, framework::CustomLayers::Mask::Bullet);
    engine::GameObject& tank = Root(gameObject());
    const engine::RaycastHit* farthest = nullptr;
    for (const engine::RaycastHit& hit : hits) {
        if (hit.transform && &Root(*hit.transform) == &tank) continue;
        // Farthest from the muzzle means first along the ray: over a length of 2, hits at 0.5 and
        // 1.5 lie 1.5 and 0.5 from the muzzle, and the one at 0.5 is taken. The order of the hits
        // therefore doesn't matter.
        if (!farthest || glm::distance(hit.point, at) > glm::distance(farthest->point, at)) farthest = &hit;
    }
    return farthest ? farthest->point : at;
}

}  // namespace combat
