#pragma once

#include "framework/core/NotificationHandler.h"

namespace engine {
class GameObject;
}

namespace ui {

/// The tank object that a notification names: a Ref, a plain pointer or none.
engine::GameObject* TankOf(const framework::NotificationParams& params);

}  // namespace ui
