/*
 * Aims the local player's gun with two rays each frame. The first runs from the camera and places
 * the located target; the second runs from the muzzle, no farther than that target, and draws the
 * directed target smoothly after it. The muzzle ray also records the directed distance, which both
 * the spread's edge on the screen and the scatter of the next shot are worked out from.
 */
#include "combat/aim/PlayerPathTankGunController.h"

#include "engine/core/TypeRegistry.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/aim/ITankWeapons.h"
#include "combat/tank/Bulwark_TankController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "framework/util/CustomLayers.h"
#include "framework/util/MyRandom.h"

#include <algorithm>
#include <cmath>

namespace combat {

TL_COMPONENT(PlayerPathTankGunController);

namespace {
constexpr float kDirectedSmoothing = 10;

// Climbs to the topmost parent, so that two parts of one tank can be recognised by their common
// root.
const engine::GameObject& Root(const engine::GameObject& object) {
    const engine::GameObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    return *root;
}
}  // namespace

// The pitch is negated because a negative one looks up: a direction of (0, 1, 1) has a normalised
// y of about 0.707 and gives -45. The clamp keeps a rounding error just past 1 from turning asin
// into NaN. The direction must not be zero, as it is normalised first.
engine::quat LookRotation(engine::vec3 direction) {
    const engine::vec3 d = glm::normalize(direction);
    return engine::EulerRotation({-glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f))), engine::HeadingOf(d), 0});
}

void PlayerPathTankGunController::onAppInitialized() {
    PathTankGunController::onAppInitialized();
    // Another player's gun leaves before the camera and the targets are set. They stay null, and
    // the cleared flag stops lateUpdate ahead of them.
    if (tank && !tank->IsMine()) {
        canControl = false;  // other players' guns never aim here
        return;
    }
    tankCamera = Bulwark_MainCamera::Of(world());
    locatedTarget = &world().createObject("Located Target");
    directedTarget = &world().createObject("Directed Target");
}

// The targets were created through the world and not under the tank, so the gun has to remove them
// itself.
void PlayerPathTankGunController::onDestroy() {
    if (locatedTarget) locatedTarget->destroy();
    if (directedTarget) directedTarget->destroy();
    tankCamera = nullptr;
    PathTankGunController::onDestroy();
}

float PlayerPathTankGunController::CurrentSpread() const { return weaponController ? weaponController->CurrentSpread() : 0; }

void PlayerPathTankGunController::UpdateTargets() {
    if (!barrelOut || !locatedTarget || !tankCamera || !tankCamera->Cam() || (tank && !tank->IsMine())) return;
    const engine::Transform& view = tankCamera->Cam()->transform();
    locatedTarget->transform().setPosition(GetTargetPosition(view.position(), view.forward(), false, MaxRayCastDistance));

    const engine::Transform& muzzle = barrelOut->transform();
    // The muzzle ray ends at the located target's distance, so the barrel's point never lies
    // farther off than what the camera looks at.
    const float d = glm::distance(muzzle.position(), locatedTarget->transform().position());
    const engine::vec3 p = GetTargetPosition(muzzle.position(), muzzle.forward(), true, d);
    engine::Transform& directed = directedTarget->transform();
    // A position of exactly zero means that the target was not placed yet: it jumps to its point
    // instead of gliding there from the origin.
    if (directed.position() == engine::vec3(0)) directed.setPosition(p);
    // A frame of 0.02 s covers a fifth of the remaining way. From 0.1 s on, the clamp holds the
    // share at 1, so a slow frame lands on the point and does not overshoot.
    const float t = std::clamp(world().time().deltaTime() * kDirectedSmoothing, 0.0f, 1.0f);
    directed.setPosition(directed.position() + (p - directed.position()) * t);
}

engine::vec3 PlayerPathTankGunController::GetTargetPosition(engine::vec3 origin, engine::vec3 direction, bool isBarrel,
                                                            float maxDistance) {
    const engine::GameObject& own = Root(gameObject());
    const auto ours = [&own](const engine::Collider& collider) { return &Root(collider.gameObject()) == &own; };
    if (const auto hit = engine::PhysicsWorld::Of(world()).raycast(
            origin, direction, maxDistance, framework::CustomLayers::Mask::Bullet, engine::QueryTriggers::Collide, ours)) {
        if (isBarrel) {
            // The distance has to be stored first, because GetSpreadRadiusPoint reads it.
            directedDistance = hit->distance;
            spreadRadiusPoint = GetSpreadRadiusPoint(origin, direction);
        }
        return hit->point;
    }
    if (isBarrel) {
        directedDistance = maxDistance;
        spreadRadiusPoint = GetSpreadRadiusPoint(origin, direction);
    }
    return origin + direction * maxDistance;
}

engine::vec3 PlayerPathTankGunController::GetSpreadRadiusPoint(engine::vec3 origin, engine::vec3 direction) const {
    if (!tankCamera || !tankCamera->Cam() || !barrelOut) return engine::vec3(0);
    const engine::vec3 axis = barrelOut->transform().right();
    const engine::vec3 edge = glm::angleAxis(glm::radians(CurrentSpread()), axis) * direction;
    return tankCamera->Cam()->worldToScreenPoint(origin + edge * directedDistance);
}

void PlayerPathTankGunController::GetRandomTargetPoint() {
    if (!barrelOut || !directedTarget) return;
    const engine::Transform& muzzle = barrelOut->transform();
    const engine::vec3 q = muzzle.forward();
    const engine::vec3 edge =
        muzzle.position() + glm::angleAxis(glm::radians(CurrentSpread()), muzzle.right()) * q * directedDistance;
    const engine::vec3 centre = directedTarget->transform().position();
    // The radius of the spread disc is the distance from the directed target to a point on the
    // edge of the spread cone.
    const float r = glm::distance(centre, edge);
    framework::MyRandom& random = framework::URandom::weapon();
    const float k = random.Range(crosshairSpreading, crosshairDensity);
    engine::vec2 u;
    // Points of the square outside the unit circle are drawn again, which spreads the shots evenly
    // over the disc.
    do {
        u = {random.Range(-1, 1), random.Range(-1, 1)};
    } while (glm::dot(u, u) > 1);
    // With a radius of 2 and a share of 50 percent, the shot lands within 1 of the centre.
    u *= r * k / 100;
    // The scatter lies in the scene's x/y plane, not across the line of fire.
    const engine::vec3 p = centre + engine::vec3(u.x, u.y, 0);
    const auto hit = engine::PhysicsWorld::Of(world()).raycast(p, q, MaxRayCastDistance, framework::CustomLayers::Mask::Bullet);
    targetPoint = hit ? hit->point : p + q * MaxRayCastDistance;
    const engine::vec3 look = targetPoint - muzzle.position();
    // A target point on the muzzle itself has no direction, and LookRotation would normalise a
    // zero vector.
    if (glm::length(look) > 0) dispatch(framework::NotificationType::SetTargetSpreadRandomRotation, LookRotation(look));
}

}  // namespace combat
