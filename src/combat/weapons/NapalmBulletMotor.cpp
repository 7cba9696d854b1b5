/*
 * Replaces the single blast of a shell with a routine that the owner's copy alone runs: Explose
 * stops the shell and reads its special data, Burn paces the ticks, and Tick asks for damage
 * around the landing point. The shell object itself lives on as the pool until Burn destroys it
 * over the relay.
 */
#include "combat/weapons/NapalmBulletMotor.h"

#include "combat/damage/BaseDamageZone.h"
#include "combat/effects/ManagerFX.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <set>

namespace combat {

TL_COMPONENT(NapalmBulletMotor);

namespace {
int EffectOrNone(int kind) { return kind >= 0 && kind < kEffectTypeCount ? kind : -1; }
}  // namespace

void NapalmBulletMotor::Explose() {
    // A second call would start a second Burn and double the damage.
    if (_explosed) return;
    _explosed = true;
    speed = 0;
    if (!isMine()) return;
    _radius = std::max(SpecialFloat(0, _radius), 0.01f);
    _count = std::clamp(SpecialInt(1, _count), 0, 100);
    _effectHit = EffectOrNone(SpecialInt(2, -1));
    _effectNapalm = EffectOrNone(SpecialInt(3, -1));
    if (ManagerFX* fx = ManagerFX::Instance(); fx && _effectHit >= 0) fx->PlayEffect(_effectHit, _hitPosition, engine::vec3(0));
    startRoutine(Burn());
}

engine::Routine NapalmBulletMotor::Burn() {
    // With _count 3 the ticks fall at 0, 1 and 2 seconds and the object goes at 4; with 0 it goes
    // after 1.
    for (int i = 0; i < _count; ++i) {
        Tick();
        co_await engine::seconds(1);
    }
    // The pool goes a second after its last burn.
    co_await engine::seconds(1);
    DestroyOverRelay();
}

void NapalmBulletMotor::Tick() {
    if (ManagerFX* fx = ManagerFX::Instance(); fx && _effectNapalm >= 0)
        fx->PlayEffect(_effectNapalm, _hitPosition, engine::vec3(0));
    // The set is new for each tick: several colliders of one body cost it one request now, and it
    // can burn again next second.
    std::set<const engine::GameObject*> burnt;
    for (const engine::RaycastHit& hit : SphereHits(_hitPosition, _radius)) {
        if (!hit.collider) continue;
        const engine::GameObject* body = hit.transform ? hit.transform : &hit.collider->gameObject();
        if (burnt.contains(body)) continue;
        BaseDamageZone* zone = hit.collider->gameObject().getComponentInParent<BaseDamageZone>();
        if (!zone) continue;
        // Marked only once a zone is found, so that a collider without one does not hide a sibling
        // that has it.
        burnt.insert(body);
        SendRequest(*zone, _damage, _hitPosition);
    }
}

}  // namespace combat
