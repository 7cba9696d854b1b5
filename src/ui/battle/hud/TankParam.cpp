/*
 * Unpacks the notification's std::any by trying the Ref first, then the plain pointer; other
 * contents or a dead Ref give null.
 */
#include "ui/battle/hud/TankParam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ui {

engine::GameObject* TankOf(const framework::NotificationParams& params) {
    if (const auto* ref = std::any_cast<engine::Ref<engine::GameObject>>(&params)) return ref->getOrNull();
    if (const auto* plain = std::any_cast<engine::GameObject*>(&params)) return *plain;
    return nullptr;
}

}  // namespace ui
