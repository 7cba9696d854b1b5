/*
 * Drives one capture point's badge every frame. lateUpdate calls UpdateState, which reads the
 * point's progress, owner and side and passes them to SetState as a target, a text and a team; the
 * drawn ring then moves toward that target. After that the badge is either pinned to the fixed
 * anchor or placed by Place from its world position, over the point or at the screen's edge. Init
 * has to run first, since it supplies the point, the position, the anchor and the layer the badge
 * returns to.
 */
#include "ui/battle/hud/PointIndicatorWidget.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/util/MathExt.h"
#include "match/BaseGameMode.h"
#include "match/CapturePoints.h"
#include "match/MatchInterfaces.h"
#include "ui/battle/hud/CaptureTuning.h"
#include "ui/battle/hud/ScreenEdge.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr float kTutorialFixedScale = 1.5f;
}  // namespace

TL_COMPONENT(PointIndicatorWidget);

void PointIndicatorWidget::describe(engine::Fields& fields) {
    fields.add("colors", colors);
    fields.add("colorBackImage", colorBackImage);
    fields.add("pointNameText", pointNameText);
    fields.add("actionText", actionText);
    fields.add("arrowTransform", arrowTransform);
    fields.add("arrowDown", arrowDown);
}

void PointIndicatorWidget::Init(engine::vec3 position, const std::string& pointName, const match::CapturePoint* capturePoint,
                                engine::GameObject* fixPosition) {
    _worldPosition = position;
    _capturePoint = capturePoint;
    _fixPosition = fixPosition;
    // The parent at this moment becomes the badge's home layer, so the badge must already hang
    // there when Init is called.
    _layer = gameObject().parent();
    if (pointNameText) pointNameText->setText(pointName);
    SetState(0, "", -1);
}

void PointIndicatorWidget::SetState(float progress, const std::string& action, int team) {
    _targetProgress = progress;
    const float perSecond = PointsPerSecond(world());
    const float maximum =
        _capturePoint && _capturePoint->maxProgress() != 0 ? std::abs(static_cast<float>(_capturePoint->maxProgress())) : 1;
    // The speed closes the gap in 1 / perSecond seconds, but stays at or above one point of
    // progress per 1 / perSecond. With perSecond 2 and a maximum of 100, a gap of 0.1 gives 0.2
    // per second, and from a gap of 0.01 down the floor of 0.02 holds. UpdateState calls this each
    // frame, so without the floor the ring would creep ever slower and not arrive.
    _speed = std::max(std::abs(progress - _lastProgress) * perSecond, perSecond / maximum);
    if (actionText) actionText->setText(action);
    _team = team;
    // Teams -1, 0 and 1 pick colours 0, 1 and 2; the clamp keeps other values inside the array.
    if (pointNameText) pointNameText->setColor(colors[static_cast<std::size_t>(std::clamp(team + 1, 0, 2))]);
}

combat::Bulwark_MainCamera* PointIndicatorWidget::MainCamera() {
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

void PointIndicatorWidget::UpdateState() {
    match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
    if (!mode || !_capturePoint) return;
    const float g = static_cast<float>(_capturePoint->Progress());
    const float m = static_cast<float>(_capturePoint->maxProgress());
    const int owner = _capturePoint->OwnerId();
    const int ours = mode->OurPlayerPathIndex();
    // Our own index is compared first; a negative owner that is not ours means that nobody holds
    // the point.
    const int team = owner == ours ? 0 : owner < 0 ? -1 : 1;
    std::string action;
    if (!_capturePoint->relayViewIds().empty() && _locale) {
        const int side = _capturePoint->Side();
        if (side == ours && owner != ours)
            action = _locale->GetString("ids_capturing");
        else if (side < 0)
            action = _locale->GetString("ids_contested");
    }
    const float progress = m > 0 ? g / m : 0;
    // The sign is turned for path index 1 so that a negative value means our side: 30 of 100
    // becomes -0.3 there and stays 0.3 otherwise. lateUpdate picks the ring colour of an unowned
    // point by this sign.
    SetState(ours == 1 ? -progress : progress, action, team);

    _fixOnScreen = false;
    combat::Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    if (const match::IMatchTank* matchTank = MatchTankOf(tank)) {
        const auto& inside = _capturePoint->relayViewIds();
        _fixOnScreen = std::ranges::find(inside, matchTank->relayViewId()) != inside.end();
    }
}

const match::IMatchTank* PointIndicatorWidget::MatchTankOf(engine::GameObject* tank) {
    if (!tank) return nullptr;
    // The raw matchTank pointer is used only while the component reference is alive. A tank
    // without such a component is searched again on each call.
    if (_shownTank.tank.getOrNull() == tank && _shownTank.component) return _shownTank.matchTank;
    match::IMatchTank* matchTank = tank->getComponent<match::IMatchTank>();
    // Kept by its component, whose end the reference sees.
    _shownTank = {engine::Ref<engine::GameObject>(tank), dynamic_cast<engine::Component*>(matchTank), matchTank};
    return matchTank;
}

void PointIndicatorWidget::lateUpdate() {
    // The points go with the arena; the screen may stay a moment longer.
    if (_capturePoint && !IsLivePoint(world(), _capturePoint)) _capturePoint = nullptr;
    UpdateState();
    _lastProgress = engine::MoveTowards(_lastProgress, _targetProgress, _speed * world().time().deltaTime());
    if (colorBackImage) {
        colorBackImage->setFillAmount(std::abs(_lastProgress));
        // An unowned point takes the colour of the side that is making progress, so the neutral
        // colour 0 is used for the name but not for the ring.
        const bool ownColour = _team == 0 || (_team < 0 && _lastProgress <= 0);
        colorBackImage->setColor(colors[ownColour ? 1 : 2]);
    }
    // In the tutorial the badge of the point being taken is drawn larger, in the banner.
    const bool tutorial = _tutorial && _tutorial->IsTutorialRun();
    // Written only when it changes: a write moves the badge's whole tree, the text and the arrows with it.
    const engine::vec3 scale(_fixOnScreen && tutorial ? kTutorialFixedScale : 1);
    if (transform().localScale() != scale) transform().setLocalScale(scale);
    if (_fixOnScreen && _fixPosition) {
        StandOn(_fixPosition.getOrNull());
        if (arrowDown) arrowDown->setActive(false);
        if (arrowTransform) arrowTransform->setActive(false);
        transform().setPosition(_fixPosition->transform().position());
        return;
    }
    StandOn(_layer.getOrNull());
    if (combat::Bulwark_MainCamera* camera = MainCamera()) Place(*camera);
}

void PointIndicatorWidget::StandOn(engine::GameObject* parent) {
    // A null parent, such as a destroyed layer, leaves the badge where it hangs.
    if (parent && gameObject().parent() != parent) gameObject().setParent(parent);
}

void PointIndicatorWidget::Place(combat::Bulwark_MainCamera& camera) {
    engine::Camera* cam = camera.Cam();
    if (!cam) return;
    const ScreenEdgePlacement placed = PlaceOnScreenEdge(*cam, _worldPosition, /*pushBehindToEdges=*/true);
    if (arrowDown) arrowDown->setActive(!placed.offScreen);
    if (arrowTransform) {
        arrowTransform->setActive(placed.offScreen);
        if (placed.offScreen) {
            const float heading = cam->transform().eulerAngles().y;
            const float toPoint =
                framework::MathExt::CalculateHorizontalAngle(cam->transform().position(), _worldPosition + engine::vec3(0, 1, 0));
            // Only the difference of the two headings counts: equal headings roll the arrow to
            // 180, and a camera at 90 with the point at 0 rolls it to 270.
            arrowTransform->transform().setLocalRotation(engine::RollRotation(heading - toPoint + 180));
        }
    }
    engine::vec3 screen = cam->viewportToScreenPoint(placed.viewport);
    auto* area = _keepClearOf ? _keepClearOf->getComponent<engine::RectTransform>() : nullptr;
    auto* own = gameObject().getComponent<engine::RectTransform>();
    if (placed.offScreen && area && own && _keepClearOf->activeInHierarchy()) {
        // Only the size of this rect is used, since its position is still the one from before this
        // move.
        const engine::Rect badge = own->screenRect();
        const engine::vec2 moved =
            BelowArea(area->screenRect(), engine::vec2(screen), engine::vec2(badge.width, badge.height) / 2.0f);
        screen = engine::vec3(moved, screen.z);
    }
    transform().setPosition(screen);
}

}  // namespace ui
