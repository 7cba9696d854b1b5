/*
 * Finds the weapon motor on its own object at the first shot, keeps it, and plays the shot effect
 * with the position and angles of the muzzle the motor names. Without an effects manager, a motor
 * or a muzzle nothing plays.
 */
#include "combat/weapons/BaseWeaponAnimation.h"

#include "combat/effects/ManagerFX.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(BaseWeaponAnimation);

void BaseWeaponAnimation::Fire(bool main) {
    if (!_baseWeaponMotor) _baseWeaponMotor = gameObject().getComponent<BaseWeaponMotor>();
    ManagerFX* effects = ManagerFX::Instance();
    engine::GameObject* muzzle = _baseWeaponMotor ? _baseWeaponMotor->GetMuzzle(main) : nullptr;
    if (!effects || !muzzle) return;
    effects->PlayEffect(shotEffectType, muzzle->transform().position(), muzzle->transform().eulerAngles(), 0, true, false, 0,
                        false);
}

}  // namespace combat
