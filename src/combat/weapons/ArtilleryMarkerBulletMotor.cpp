/*
 * Turns a marker's hit into an artillery strike. On the owning peer Explose() reads the strike's
 * settings, shows the marker effect and starts Strike(), which creates all shells at once at
 * different heights. The marker then stays for its lifetime before it removes the effect and
 * itself.
 */
#include "combat/weapons/ArtilleryMarkerBulletMotor.h"

#include "combat/effects/ManagerFX.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/util/MyRandom.h"
#include "platform/relay/RelayObjects.h"

#include <cmath>

namespace combat {

TL_COMPONENT(ArtilleryMarkerBulletMotor);

namespace {
/// A shell template name that cannot leave the bullets' folder.
bool PlainName(const std::string& name) {
    // Rejects empty names, both kinds of slash and "..", because the name becomes part of a
    // template path.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}
}  // namespace

void ArtilleryMarkerBulletMotor::ReadMarkerData() {
    _damageRadius = SpecialFloat(0, _damageRadius);
    _minDamageMod = SpecialFloat(1, _minDamageMod);
    _strikeRadius = SpecialFloat(2, _strikeRadius);
    _minDelayTime = SpecialFloat(3, _minDelayTime);
    // Raised to the minimum if smaller, so the random range in Strike() is not reversed.
    _maxDelayTime = std::max(SpecialFloat(4, _maxDelayTime), _minDelayTime);
    // Caps the number of networked shells that one marker can create at 100.
    _strikeCount = std::clamp(SpecialInt(5, _strikeCount), 0, 100);
    const std::string prefab = SpecialText(6, _artilleryBulletPrefab);
    // A rejected name leaves the present shell template in place, as an effect number out of range
    // does below.
    if (PlainName(prefab)) _artilleryBulletPrefab = prefab;
    _artilleryBulletSpeed = SpecialFloat(7, _artilleryBulletSpeed);
    const int effect = SpecialInt(8, _markerEffect);
    if (effect >= 0 && effect < kEffectTypeCount) _markerEffect = effect;
}

void ArtilleryMarkerBulletMotor::Explose() {
    if (_explosed) return;
    // Set before the ownership test, so copies on other peers also stop and ignore a second hit.
    _explosed = true;
    speed = 0;
    if (!isMine()) return;
    ReadMarkerData();
    if (ManagerFX* fx = ManagerFX::Instance())
        _idEffect = fx->PlayEffect(_markerEffect, _hitPosition, engine::vec3(0), 0, false, true);
    startRoutine(Strike());
}

protocol::ValueList ArtilleryMarkerBulletMotor::ShellData(float childLifeTime) const {
    const engine::quat down = engine::EulerRotation({90, 0, 0});
    // The values are positional. The nested row holds the radius, then the minimum modifier, the
    // order in which AreaBulletMotor reads its special data.
    return {_damage,
            _damageBonus,
            _damageMod,
            _artilleryBulletSpeed,
            _ownerViewId,
            protocol::Quaternion{down.x, down.y, down.z, down.w},
            childLifeTime + 1,
            1,
            protocol::ObjectArray{protocol::ValueList{_damageRadius, _minDamageMod}},
            false,
            team,
            nullptr};
}

void ArtilleryMarkerBulletMotor::CreateShell(engine::vec3 position, float childLifeTime) {
    auto* objects = platform::relay::RelayObjects::Current();
    if (!objects) return;
    objects->Instantiate(BaseWeaponMotor::GetFullBulletName(_artilleryBulletPrefab), position, engine::EulerRotation({90, 0, 0}),
                         0, ShellData(childLifeTime));
}

engine::Routine ArtilleryMarkerBulletMotor::Strike() {
    framework::MyRandom& random = framework::URandom::gameplay();
    for (int i = 0; i < _strikeCount; ++i) {
        const float delay = random.Range(_minDelayTime, _maxDelayTime);
        const float angle = glm::radians(random.Range(0.0f, 360.0f));
        // Drawn evenly along the radius, not over the area, so shells gather near the centre:
        // about half land within half the strike radius.
        const float r = random.Range(0.0f, 1.0f);
        // The delay becomes height: a delay of 2 s at speed 50 starts the shell 100 units up, so
        // it arrives about 2 s later without a timer.
        const engine::vec3 at = _hitPosition + engine::vec3(r * _strikeRadius * std::sin(angle), delay * _artilleryBulletSpeed,
                                                            r * _strikeRadius * std::cos(angle));
        CreateShell(at, lifeTime);
    }
    co_await engine::seconds(lifeTime);
    // A negative id means there is no effect to stop.
    if (ManagerFX* fx = ManagerFX::Instance(); fx && _idEffect >= 0) fx->StopEffect(_idEffect, 0);
    DestroyOverRelay();
}

}  // namespace combat
