/*
 * Shows one hit's damage as a number that climbs in the world and is projected to the screen each
 * frame. SetTarget() sets text and style and places it; update() then ages, moves and fades it,
 * and destroys the object when its time is up.
 */
#include "ui/battle/hud/FlyDamage.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <string>

namespace ui {

TL_COMPONENT(FlyDamage);

void FlyDamage::describe(engine::Fields& fields) {
    fields.add("damageText", damageText);
    fields.add("speedUp", speedUp);
    fields.add("lifeTime", lifeTime);
    fields.add("_criticalIcon", _criticalIcon);
    fields.add("_criticalHitColor", _criticalHitColor);
    fields.add("_criticalHitFontSize", _criticalHitFontSize);
    fields.add("_reduceHitColor", _reduceHitColor);
}

void FlyDamage::SetTarget(engine::vec3 point, int damage, bool isCritical, bool isReducedDamage) {
    _point = point;
    if (damageText) damageText->setText("-" + std::to_string(damage));
    if (_criticalIcon) _criticalIcon->gameObject().setActive(false);
    // Reduced damage is tested first, so a hit that is both reduced and critical gets the reduced
    // look.
    if (isReducedDamage) {
        if (damageText) damageText->setColor(_reduceHitColor);
    } else if (isCritical) {
        if (damageText) {
            damageText->setFontSize(_criticalHitFontSize);
            damageText->setColor(_criticalHitColor);
        }
        if (_criticalIcon) {
            _criticalIcon->gameObject().setActive(true);
            _criticalIcon->setColor(_criticalHitColor);
        }
    }
    // Places the number at once, without any rise, so it does not wait for the first update().
    UpdatePosition(0);
}

void FlyDamage::UpdatePosition(float dt) {
    // Rises in world space even while no camera is found.
    _point.y += speedUp * dt;
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    engine::Camera* cam = mainCamera ? mainCamera->Cam() : nullptr;
    if (!cam || !damageText) return;
    const engine::vec3 screen = cam->worldToScreenPoint(_point);
    // A point behind the camera would project to a false place on screen, so the label is switched
    // off there.
    damageText->gameObject().setActive(screen.z >= 0);
    if (screen.z >= 0) transform().setPosition(engine::vec3(screen.x, screen.y, 0));
}

void FlyDamage::update() {
    const float dt = world().time().deltaTime();
    lifeTime -= dt;
    UpdatePosition(dt);
    // In the last second the time left is the alpha: 0.4 seconds left gives 0.4.
    if (lifeTime <= 1 && damageText) damageText->setColor(damageText->color().withAlpha(std::max(lifeTime, 0.0f)));
    if (lifeTime <= 0) gameObject().destroy();
}

}  // namespace ui
