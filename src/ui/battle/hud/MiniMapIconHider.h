#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

#include <optional>

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace ui {

class MiniMapIcon;

/// Keeps an enemy's minimap icon hidden while that enemy's health bar is hidden, fading it in and out with it.
class MiniMapIconHider final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(MiniMapIconHider)

    void describe(engine::Fields& fields) override;

protected:
    void onAppInitialized() override;

private:
    void OnShow(framework::NotificationType, const framework::NotificationParams& params);
    void OnHide(framework::NotificationType, const framework::NotificationParams& params);
    /// Whether the parameter names this icon's target; none when the icon has no target.
    std::optional<bool> NamesTarget(const framework::NotificationParams& params) const;
    /// Subscribes both handlers, heeding only the notices about `about` (all for none).
    void Subscribe(const engine::GameObject* about);
    /// Every bar tells of its tank every frame, about that tank: once the icon knows its own tank, which the map
    /// gives it just after making it, it heeds that tank's notices alone and the others pass it by.
    void HeedOnlyTarget();

    engine::Ref<engine::CanvasGroup> _iconCanvasGroup;
    float _hideSpeed = 1;
    float _showSpeed = 1;
    bool _isEnemy = false;
    engine::Ref<MiniMapIcon> _iconItem;
    bool _heedsTarget = false;
};

}  // namespace ui
