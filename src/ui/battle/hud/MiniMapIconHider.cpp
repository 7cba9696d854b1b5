/*
 * Drives the alpha of an enemy's icon from the show and hide notices of health bars. An enemy icon
 * starts inactive and listens to all notices, then narrows its subscription to its own tank at the
 * first notice that finds a target set. Icons not marked as enemies never subscribe and are left
 * alone.
 */
#include "ui/battle/hud/MiniMapIconHider.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "ui/battle/hud/MiniMapIcon.h"
#include "ui/battle/hud/TankParam.h"

namespace ui {

TL_COMPONENT(MiniMapIconHider);

void MiniMapIconHider::describe(engine::Fields& fields) {
    fields.add("_iconCanvasGroup", _iconCanvasGroup);
    fields.add("_hideSpeed", _hideSpeed);
    fields.add("_showSpeed", _showSpeed);
    fields.add("_isEnemy", _isEnemy);
}

void MiniMapIconHider::onAppInitialized() {
    _iconItem = gameObject().getComponent<MiniMapIcon>();
    if (!_isEnemy) return;
    gameObject().setActive(false);
    // Inactive objects still hear the bus, so the icon wakes itself when its enemy's bar shows.
    Subscribe(nullptr);
}

void MiniMapIconHider::Subscribe(const engine::GameObject* about) {
    subscribe(framework::NotificationType::ShowEnemyHealthWidget,
              framework::NotificationHandler(this, &MiniMapIconHider::OnShow).onlyAbout(about));
    subscribe(framework::NotificationType::HideEnemyHealthWidget,
              framework::NotificationHandler(this, &MiniMapIconHider::OnHide).onlyAbout(about));
}

void MiniMapIconHider::HeedOnlyTarget() {
    // The switch is made once. Without a target nothing is marked, so the next notice tries again.
    if (_heedsTarget) return;
    const engine::GameObject* target = _iconItem ? _iconItem->Target() : nullptr;
    if (!target) return;
    _heedsTarget = true;
    // Taken out and put back, each handler keeps its place among the others.
    unsubscribe(framework::NotificationType::ShowEnemyHealthWidget, &MiniMapIconHider::OnShow);
    unsubscribe(framework::NotificationType::HideEnemyHealthWidget, &MiniMapIconHider::OnHide);
    Subscribe(target);
}

std::optional<bool> MiniMapIconHider::NamesTarget(const framework::NotificationParams& params) const {
    engine::GameObject* target = _iconItem ? _iconItem->Target() : nullptr;
    if (!target) return std::nullopt;
    return TankOf(params) == target;
}

void MiniMapIconHider::OnShow(framework::NotificationType, const framework::NotificationParams& params) {
    HeedOnlyTarget();
    // Only a definite mismatch is turned away: an icon with no target yet gives none, which is not
    // equal to false, and is shown. The check is still needed after narrowing, because the notice
    // in hand came through the wider subscription.
    if (NamesTarget(params) == false) return;
    gameObject().setActive(true);
    if (_iconCanvasGroup)
        _iconCanvasGroup->setAlpha(engine::MoveTowards(_iconCanvasGroup->alpha(), 1, world().time().deltaTime() * _showSpeed));
}

void MiniMapIconHider::OnHide(framework::NotificationType, const framework::NotificationParams& params) {
    HeedOnlyTarget();
    // Stricter than OnShow: none differs from true, so an icon without a target ignores hide
    // notices. The object stays active at alpha 0.
    if (NamesTarget(params) != true) return;
    if (_iconCanvasGroup)
        _iconCanvasGroup->setAlpha(engine::MoveTowards(_iconCanvasGroup->alpha(), 0, world().time().deltaTime() * _hideSpeed));
}

}  // namespace ui
