/*
 * Deals a shell's burst damage on the peer that owns it. Explose() finds the colliders around the
 * hit position, resolves each to a damage zone and its handler, and sends one request per handler,
 * then either waits for another burst or destroys the shell.
 */
#include "combat/weapons/AreaBulletMotor.h"

#include "combat/damage/BaseDamageHandler.h"
#include "combat/damage/BaseDamageZone.h"
#include "combat/tank/PathTankController.h"
#include "combat/weapons/BaseBulletAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace combat {

TL_COMPONENT(AreaBulletMotor);

void AreaBulletMotor::Explose() {
    if (!isMine()) return;
    _explosed = true;
    // The lower bound keeps the division by radius below defined.
    const float radius = std::max(SpecialFloat(0, 10), 0.01f);
    const float minMod = SpecialFloat(1, 0.5f);
    for (const engine::RaycastHit& hit : SphereHits(_hitPosition, radius)) {
        if (!hit.collider) continue;
        engine::GameObject& struck = hit.collider->gameObject();
        BaseDamageZone* zone = struck.getComponent<BaseDamageZone>();
        BaseDamageHandler* handler = zone ? zone->gameObject().getComponentInParent<BaseDamageHandler>() : nullptr;
        if (!handler) continue;
        // A target with several zones is hurt through the first one found. The list is not cleared
        // here, so it also covers later bursts.
        if (std::any_of(_findedDamageHandler.begin(), _findedDamageHandler.end(),
                        [&](const auto& known) { return known == handler; }))
            continue;
        if (hit.transform && IsTeammate(*hit.transform)) continue;
        _findedDamageHandler.emplace_back(handler);
        // Measured to the struck object's origin, which can lie outside the sphere; the cap keeps
        // the share from falling below minMod.
        const float d = std::min(radius, glm::distance(_hitPosition, struck.transform().position()));
        // With radius 10, minMod 0.5 and distance 4 the share is 0.5 + 0.5 × 0.6 = 0.8, so 100
        // damage becomes 80.
        const float share = minMod + (1 - minMod) * (1 - d / radius);
        SendRequest(*zone, static_cast<int>(engine::RoundHalfEven(share * static_cast<float>(_damage))), _hitPosition);
    }
    if (BaseBulletAnimation* animation = BulletAnimation()) animation->Explose(_hitPosition, false);
    --exploseCount;
    if (exploseCount >= 1 && useExploseCount) {
        speed = 0;
        startRoutine(WaitForExplose());
    } else {
        DestroyOverRelay();
    }
}

}  // namespace combat
