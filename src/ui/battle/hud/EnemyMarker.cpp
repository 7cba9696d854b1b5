/*
 * Holds an arrow at the screen's edge for one tank and turns it toward that tank. SetTarget() must
 * come first; it stores the tank and starts the routine that colours an ally's arrow. After that
 * lateUpdate() projects the tank's position, fades the arrow by whether the tank is on screen or
 * out of sight, and places it only while it shows. update() destroys the marker once the tank is
 * gone.
 */
#include "ui/battle/hud/EnemyMarker.h"

#include "combat/aim/BaseTankAnimation.h"
#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/tank/PathTankController.h"
#include "data/settings/GameSettings.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/util/MathExt.h"
#include "match/BaseGameMode.h"
#include "ui/battle/hud/ScreenEdge.h"

namespace ui {

TL_COMPONENT(EnemyMarker);

void EnemyMarker::describe(engine::Fields& fields) {
    fields.add("showSpeed", showSpeed);
    fields.add("hideSpeed", hideSpeed);
    fields.add("bodyCanvasGroup", bodyCanvasGroup);
}

// Kept once known; until then each call asks the tank's drive again.
int EnemyMarker::Team() {
    if (_team >= 0 || !_targetTransform) return _team;
    if (const auto* drive = _targetTransform->getComponent<combat::PathTankController>()) _team = drive->pathIndex;
    return _team;
}

combat::Bulwark_MainCamera* EnemyMarker::MainCamera() {
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

void EnemyMarker::SetTarget(engine::GameObject* target) {
    if (!target) return;
    _inited = true;
    _targetTransform = target;
    _lastPosition = target->transform().position();
    _baseTankAnimation = target->getComponent<combat::BaseTankAnimation>();
    startRoutine(ColourForSide(), "ColourForSide");
}

// Waits until the match knows the player's own side, colours the image if the tank shares it, and
// ends. An enemy's marker keeps its own colour.
engine::Routine EnemyMarker::ColourForSide() {
    while (true) {
        match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
        if (mode && mode->OurPlayerPathIndex() >= 0) {
            if (Team() == mode->OurPlayerPathIndex() && _gameSettings)
                if (auto* image = gameObject().getComponentInChildren<engine::Image>(true)) {
                    const data::Color& c = _gameSettings->HUDPlayerColor;
                    image->setColor({c.r, c.g, c.b, c.a});
                }
            co_return;
        }
        co_await engine::nextFrame();
    }
}

void EnemyMarker::update() {
    // _inited keeps a marker that has no tank yet from destroying itself.
    if (_inited && !_targetTransform) gameObject().destroy();
}

void EnemyMarker::lateUpdate() {
    combat::Bulwark_MainCamera* camera = MainCamera();
    engine::Camera* cam = camera ? camera->Cam() : nullptr;
    if (!_inited || !cam) return;
    engine::GameObject* tank = _targetTransform.getOrNull();
    const engine::vec3 tankPosition = tank ? tank->transform().position() : _lastPosition;
    // The folded point serves for the projection and the edge; the arrow's heading below uses the
    // tank's real position.
    const engine::vec3 folded = FoldInFront(*cam, tankPosition);
    const engine::vec3 v = cam->worldToViewportPoint(folded);
    if (tank) _lastPosition = folded;
    // Without a group there is nothing to fade or turn, so the marker is just kept in place.
    if (!bodyCanvasGroup) {
        transform().setPosition(cam->viewportToScreenPoint(HoldOnScreenEdge(v, /*pushToEdges=*/false).viewport));
        return;
    }
    // Viewport coordinates run from 0 to 1 across the screen, and z is positive in front of the
    // camera: x = 1.2 is off screen to one side.
    const bool onScreen = v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
    const float dt = world().time().deltaTime();
    // Whether the tank is in sight matters only off screen, and its casts cost more than the rest of the marker.
    const bool hide = onScreen || (_baseTankAnimation && !_baseTankAnimation->IsVisibleLately());
    const float alpha = engine::MoveTowards(bodyCanvasGroup->alpha(), hide ? 0 : 1, (hide ? hideSpeed : showSpeed) * dt);
    bodyCanvasGroup->setAlpha(alpha);
    // A clear marker shows nowhere, as it is most of the time (its tank on screen): it is turned and placed again
    // in the frame it starts to show.
    if (alpha <= 0) return;
    const float yaw = cam->transform().eulerAngles().y;
    const float heading = framework::MathExt::CalculateHorizontalAngle(cam->transform().position(), tankPosition);
    // The turn is relative to the view: a camera yaw of 30 and a heading of 90 give -60, and a
    // tank straight ahead gives 0. Only the body turns, while the marker's own transform is moved.
    bodyCanvasGroup->transform().setLocalRotation(engine::RollRotation(yaw - heading));
    transform().setPosition(cam->viewportToScreenPoint(HoldOnScreenEdge(v, /*pushToEdges=*/false).viewport));
}

}  // namespace ui
