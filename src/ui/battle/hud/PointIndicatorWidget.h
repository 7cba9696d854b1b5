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
class Component;
class GameObject;
class Image;
class Label;
}  // namespace engine
namespace match {
class CapturePoint;
class IMatchTank;
}  // namespace match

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
    /// What the match knows of the tank the camera shows, or null.
    const match::IMatchTank* MatchTankOf(engine::GameObject* tank);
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
    // The tank the camera showed when last asked and its component that the match knows it by. The camera changes
    // tanks rarely, and a search of the tank's components for that one each frame cost the badge more than the rest
    // of its state; the component stays the tank's first of its kind until it is destroyed.
    struct ShownTank {
        engine::Ref<engine::GameObject> tank;
        engine::Ref<engine::Component> component;
        const match::IMatchTank* matchTank = nullptr;
    };
    ShownTank _shownTank;

    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<services::ITutorialService> _tutorial{this};
};

}  // namespace ui
