#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "match/GameService.h"
#include "services/tutorial/ITutorialService.h"

#include <array>
#include <string>

namespace combat {
class Bulwark_MainCamera;
}
namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine
namespace match {
class CapturePoint;
}

namespace ui {

/// A capture point's badge on the battle screen: its letter, a ring in the capturing side's colour and what is
/// happening there. It stands over the point, slides along the screen's edge with an arrow while the point is off
/// screen, and sits in the point-captured banner while the own tank captures the point.
class PointIndicatorWidget final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(PointIndicatorWidget)

    void describe(engine::Fields& fields) override;

    void Init(engine::vec3 position, const std::string& pointName, const match::CapturePoint* capturePoint,
              engine::GameObject* fixPosition);
    void SetState(float progress, const std::string& action, int team);
    /// What a badge held at the screen's edge keeps clear of (the minimap).
    void SetKeepClearOf(engine::GameObject* area) { _keepClearOf = area; }

    const match::CapturePoint* CapturePoint() const { return _capturePoint; }
    bool FixedOnScreen() const { return _fixOnScreen; }

protected:
    void lateUpdate() override;

private:
    combat::Bulwark_MainCamera* MainCamera();
    void UpdateState();
    void Place(combat::Bulwark_MainCamera& camera);
    void StandOn(engine::GameObject* parent);

    std::array<engine::Color, 3> colors{engine::Color(0.68f, 0.73f, 0.78f), engine::Color(0.25f, 0.66f, 1),
                                        engine::Color(1, 0.32f, 0.27f)};
    engine::Ref<engine::Image> colorBackImage;
    engine::Ref<engine::Label> pointNameText, actionText;
    engine::Ref<engine::GameObject> arrowTransform, arrowDown;

    engine::vec3 _worldPosition{0};
    const match::CapturePoint* _capturePoint = nullptr;
    engine::Ref<engine::GameObject> _fixPosition;
    /// The layer the badge stands on over the point; in the banner it moves under the anchor, to be drawn over it.
    engine::Ref<engine::GameObject> _layer;
    engine::Ref<engine::GameObject> _keepClearOf;
    bool _fixOnScreen = false;
    float _targetProgress = 0, _lastProgress = 0, _speed = 0;
    int _team = -1;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;

    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<services::ITutorialService> _tutorial{this};
};

}  // namespace ui
