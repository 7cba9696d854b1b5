/*
 * Turns capture point updates into a fill amount and colour for one icon, and joins it to another
 * icon with the same index. Updates are dropped until the local player's side is known, because
 * the colour depends on it. The progress hooks recolour the link and pop the icon. The link itself
 * is laid out once, by a routine that starts with the element.
 */
#include "ui/battle/hud/MiniMapPointCaptureElement.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/tank/PathTankController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "match/CapturePoints.h"

#include <cmath>
#include <numbers>

namespace ui {

TL_COMPONENT(MiniMapPointCaptureElement);

namespace {
engine::Color ToColour(const data::Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

void MiniMapPointCaptureElement::describe(engine::Fields& fields) {
    BasePointCapture::describe(fields);
    fields.add("Label", Label);
    fields.add("PointContainer", PointContainer);
    fields.add("LinkImage", LinkImage);
    fields.add("LinkContainer", LinkContainer);
}

void MiniMapPointCaptureElement::SetIndex(int index) {
    _index = index;
    // The letters run backwards from C, so only indices 0 to 2 give letters; 3 would give '@'.
    if (Label) Label->setText(std::string(1, static_cast<char>(67 - index)));
}

void MiniMapPointCaptureElement::onAppInitialized() {
    subscribe(framework::NotificationType::UpdateCapturePoint, &MiniMapPointCaptureElement::OnUpdateCapturePoint);
    startRoutine(DrawLink(), "DrawLink");
    Init();
}

void MiniMapPointCaptureElement::onDestroy() {
    mainCamera.reset();
    BasePointCapture::onDestroy();
}

int MiniMapPointCaptureElement::OurPlayerIndex() {
    // Once found, the side is kept, so it outlives the tank it was read from. Until then each
    // update searches again, and -1 means not known yet.
    if (_ourPlayerIndex >= 0) return _ourPlayerIndex;
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    engine::GameObject* tank = mainCamera ? mainCamera->CurrentTank() : nullptr;
    const auto* drive = tank ? tank->getComponent<combat::PathTankController>() : nullptr;
    if (!drive) return -1;
    _ourPlayerIndex = drive->pathIndex;
    return _ourPlayerIndex;
}

void MiniMapPointCaptureElement::OnUpdateCapturePoint(framework::NotificationType, const framework::NotificationParams& params) {
    const auto* points = std::any_cast<std::vector<match::CapturePoint*>>(&params);
    // Only a notice about exactly one point is handled; an empty or longer list is ignored.
    if (!points || points->size() != 1 || !(*points)[0]) return;
    const int side = OurPlayerIndex();
    if (side < 0 || !mainCamera) return;
    const match::CapturePoint& point = *(*points)[0];
    if (point.PointIndex() != _index) return;
    const float g = static_cast<float>(point.Progress());
    const float m = static_cast<float>(point.maxProgress());
    // A maximum of 0 counts as full instead of dividing by zero.
    const float target = m > 0 ? std::abs(g) / m : 1;
    // At zero neither side holds any progress, so no colour is passed.
    if (g == 0) return SetTargetValue(target, m);
    const data::Color own = _gameSettings ? _gameSettings->MiniMapPlayerColor : data::Color{0, 0, 1, 1};
    const data::Color enemy = _gameSettings ? _gameSettings->MiniMapEnemyColor : data::Color{1, 0, 0, 1};
    // The sign of the progress names the side: negative is side 0, positive the other. For -30 of
    // 120 the fill is 0.25, in our colour if we are side 0 and in the enemy's if we are not.
    SetTargetValue(target, ToColour((g < 0) == (side == 0) ? own : enemy), m);
}

void MiniMapPointCaptureElement::PopPoint() {
    if (PointContainer) Pop(*PointContainer);
}

void MiniMapPointCaptureElement::OnStartResetProgress() { PopPoint(); }
void MiniMapPointCaptureElement::OnChangeProgressSide() { PopPoint(); }

void MiniMapPointCaptureElement::OnFillProgress() {
    // The link takes whatever colour the icon's image has at this moment and keeps it until the
    // next fill or reset.
    if (LinkImage && Image) LinkImage->setColor(Image->color());
    PopPoint();
}

void MiniMapPointCaptureElement::OnResetProgress() {
    if (LinkImage) LinkImage->setColor(_gameSettings ? ToColour(_gameSettings->MiniMapNeutralColor) : engine::Color(1, 1, 1, 1));
    PopPoint();
}

engine::Routine MiniMapPointCaptureElement::DrawLink() {
    // The map places an icon and sets its index only after instantiating it. A frame later both
    // icons have the position and index that the search and the measuring below depend on.
    co_await engine::nextFrame();
    MiniMapPointCaptureElement* partner = nullptr;
    for (MiniMapPointCaptureElement* other : world().findObjectsOfType<MiniMapPointCaptureElement>())
        if (other != this && other->_index == _index && !other->IsLinked) {
            partner = other;
            break;
        }
    // A point with a single icon ends here. So does the second icon of a pair, since the first has
    // already marked both as linked.
    if (!partner) co_return;
    auto* ours = gameObject().getComponent<engine::RectTransform>();
    auto* theirs = partner->gameObject().getComponent<engine::RectTransform>();
    if (!ours || !theirs) co_return;
    const engine::vec2 a = ours->anchoredPosition();
    const engine::vec2 b = theirs->anchoredPosition();
    // The length grows with the distance between the icons: 60 apart gives 60 / 0.6 + 42 = 142.
    if (LinkImage)
        if (auto* rect = LinkImage->gameObject().getComponent<engine::RectTransform>())
            rect->setSizeDelta({42, glm::distance(a, b) / 0.6f + 42});
    if (LinkContainer) {
        // The angle is that of the line from the partner to this icon, less 90: an icon straight
        // above its partner gives 0, one straight to the right gives -90. It is added to the
        // container's present angles, so a turn already set there is kept.
        const float degrees = std::atan2(a.y - b.y, a.x - b.x) * 180 / std::numbers::pi_v<float> - 90;
        engine::Transform& turn = LinkContainer->transform();
        turn.setLocalEulerAngles(turn.localEulerAngles() + engine::vec3(0, 0, degrees));
    }
    // Both are marked so that the partner's own routine finds no free icon and draws no second
    // line.
    IsLinked = partner->IsLinked = true;
    if (LinkImage) LinkImage->gameObject().setActive(true);
    if (partner->LinkImage) partner->LinkImage->gameObject().setActive(false);
}

}  // namespace ui
