#pragma once

#include "data/settings/GameSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "match/GameService.h"

namespace combat {
class BaseTankAnimation;
class Bulwark_MainCamera;
}  // namespace combat
namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace ui {

/// An arrow at the screen's edge pointing to a tank that the player's side can see but that is off screen.
class EnemyMarker final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(EnemyMarker)

    void describe(engine::Fields& fields) override;

    void SetTarget(engine::GameObject* target);
    /// The tank's side; negative until the tank is known.
    int Team();
    engine::CanvasGroup* Body() const { return bodyCanvasGroup.getOrNull(); }

protected:
    void update() override;
    void lateUpdate() override;

private:
    engine::Routine ColourForSide();
    combat::Bulwark_MainCamera* MainCamera();

    float showSpeed = 1, hideSpeed = 1;
    engine::Ref<engine::CanvasGroup> bodyCanvasGroup;

    int _team = -1;
    bool _inited = false;
    engine::Ref<engine::GameObject> _targetTransform;
    engine::vec3 _lastPosition{0};
    engine::Ref<combat::BaseTankAnimation> _baseTankAnimation;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;

    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
};

}  // namespace ui
