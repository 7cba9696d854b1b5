/*
 * Keeps an effect on another object: onMessage looks up the view ids sent with "OnPoolActivate",
 * and Follow copies the position at once and again in each lateUpdate until ClearTarget or the
 * object's end.
 */
#include "combat/effects/SyncObjectToRelayView.h"

#include "combat/aim/PlayerPathTankGunController.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "platform/relay/RelayNetworkView.h"

#include <utility>

namespace combat {

TL_COMPONENT(SyncObjectToRelayView);

namespace {
engine::GameObject* ObjectOfView(int viewId) {
    auto* view = platform::relay::RelayNetworkView::Find(viewId);
    return view ? &view->gameObject() : nullptr;
}
}  // namespace

void SyncObjectToRelayView::onMessage(std::string_view message, const std::any& argument) {
    if (message != "OnPoolActivate") return;
    // Drops what the previous use followed, since this activation may bring no pair or a zero id.
    ClearTarget();
    const auto* pair = std::any_cast<std::pair<int, int>>(&argument);
    if (pair && pair->first != 0) {
        _object = ObjectOfView(pair->first);
        if (pair->second != 0) _target = ObjectOfView(pair->second);
    }
    Follow();
}

void SyncObjectToRelayView::ClearTarget() {
    _object = nullptr;
    _target = nullptr;
}

void SyncObjectToRelayView::Follow() {
    if (!_object) return;
    engine::Transform& own = transform();
    own.setPosition(_object->transform().position());
    if (syncRotation) own.setRotation(_object->transform().rotation());
    if (_target) {
        const engine::vec3 look = _target->transform().position() - own.position();
        // Closer than about 0.001 units there is no reliable direction, so the rotation is kept.
        // Otherwise facing the target overrides syncRotation.
        if (glm::dot(look, look) > 1e-6f) own.setRotation(LookRotation(look));
    }
}

}  // namespace combat
