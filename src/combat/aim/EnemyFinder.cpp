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
    if (!_battleCamera) _battleCamera = world().findObjectOfType<Bulwark_MainCamera>();
    engine::GameObject* own = _battleCamera ? _battleCamera->CurrentTank() : nullptr;
    // The player's side, as the camera keeps it: it stays after the player's last tank has gone, so that watching
    // allies marks none of them.
    const int ourSide = _battleCamera ? _battleCamera->Team() : -1;

    const engine::Ray ray = gameCamera->viewportPointToRay({0.5f, 0.5f, 0});
    auto hits = engine::PhysicsWorld::Of(world()).raycastAll(ray.origin, ray.direction, MaxRaycastDistance,
                                                             framework::CustomLayers::Mask::CameraBullet);
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const engine::RaycastHit& hit : hits) {
        auto* tank = hit.collider->gameObject().getComponentInParent<BaseTankAnimation>();
        if (!tank) return;  // an obstacle hides what lies behind it
        if (&tank->gameObject() == own) continue;
        const auto* drive = tank->gameObject().getComponent<PathTankController>();
        if (drive && drive->pathIndex == ourSide) continue;
        const bool keep = tank->Selected() && !Bulwark_UIDragController::fingerPress;
        tank->SelectTank(keep ? tank->CenterPosition() : hit.point - hit.collider->transform().position());
        if (_tutorial && _tutorial->IsTutorialRun()) _tutorial->setIsEnemyAimed(true);
        return;
    }
}

}  // namespace combat
