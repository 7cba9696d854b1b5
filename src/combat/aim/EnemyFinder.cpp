#include "combat/aim/EnemyFinder.h"

#include "combat/aim/BaseTankAnimation.h"
#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/tank/Bulwark_UIDragController.h"
#include "combat/tank/PathTankController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "framework/util/CustomLayers.h"

#include <algorithm>

namespace combat {

TL_COMPONENT(EnemyFinder);

void EnemyFinder::SetGameCamera(engine::Camera* camera) { gameCamera = camera; }

void EnemyFinder::lateUpdate() {
    if (!gameCamera) return;
    if (!_battleCamera) _battleCamera = Bulwark_MainCamera::Of(world());
    engine::GameObject* own = _battleCamera ? _battleCamera->CurrentTank() : nullptr;
    // The player's side, as the camera keeps it: it stays after the player's last tank has gone, so that watching
    // allies marks none of them.
    const int ourSide = _battleCamera ? _battleCamera->Team() : -1;

    const engine::Ray ray = gameCamera->viewportPointToRay({0.5f, 0.5f, 0});
    // The view looks past the player's own tank and its allies; an obstacle hides what lies behind it.
    const auto ownOrAlly = [&](const engine::Collider& collider) {
        const auto* tank = collider.gameObject().getComponentInParent<BaseTankAnimation>();
        if (!tank) return false;
        if (&tank->gameObject() == own) return true;
        const auto* drive = tank->gameObject().getComponent<PathTankController>();
        return drive && drive->pathIndex == ourSide;
    };
    const auto hit = engine::PhysicsWorld::Of(world()).raycast(ray.origin, ray.direction, MaxRaycastDistance,
                                                               framework::CustomLayers::Mask::CameraBullet,
                                                               engine::QueryTriggers::Collide, ownOrAlly);
    auto* tank = hit ? hit->collider->gameObject().getComponentInParent<BaseTankAnimation>() : nullptr;
    if (!tank) return;
    const bool keep = tank->Selected() && !Bulwark_UIDragController::fingerPress;
    tank->SelectTank(keep ? tank->CenterPosition() : hit->point - hit->collider->transform().position());
    if (_tutorial && _tutorial->IsTutorialRun()) _tutorial->setIsEnemyAimed(true);
}

}  // namespace combat
