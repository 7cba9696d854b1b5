/*
 * Carries a hit's world point, its remaining time and the looks for critical and reduced damage.
 * Each object serves a single hit, since its lifetime is used up as it runs.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace combat {
class Bulwark_MainCamera;
}
namespace engine {
class Image;
class Label;
}  // namespace engine

namespace ui {

/// A damage number that rises from the point of a hit and fades out.
class FlyDamage final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(FlyDamage)

    void describe(engine::Fields& fields) override;

    void SetTarget(engine::vec3 point, int damage, bool isCritical, bool isReducedDamage);

protected:
    void update() override;

private:
    void UpdatePosition(float dt);

    engine::vec3 _point{0};
    engine::Ref<engine::Label> damageText;
    // World units a second.
    float speedUp = 10;
    // Seconds left, counted down in place; the last one is the fade.
    float lifeTime = 2;
    engine::Ref<engine::Image> _criticalIcon;
    engine::Color _criticalHitColor{1, 0.71f, 0.18f, 1};
    float _criticalHitFontSize = 40;
    engine::Color _reduceHitColor{0.58f, 0.64f, 0.71f, 1};
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;
};

}  // namespace ui
