#pragma once

#include "ui/battle/hud/BasePointCapture.h"

#include "data/settings/GameSettings.h"

namespace combat {
class Bulwark_MainCamera;
}
namespace engine {
class Label;
}

namespace ui {

/// A capture point's icon on the minimap: its letter and a fill in the capturing side's colour that drains to empty
/// before the other side's colour takes over. Two icons of one point are joined by a line in the holder's colour.
class MiniMapPointCaptureElement final : public BasePointCapture {
public:
    TL_OWN_FRAME_STEPS(MiniMapPointCaptureElement)

    void describe(engine::Fields& fields) override;

    int Index() const { return _index; }
    /// Also shows the point's letter: C for 0, B for 1, A for 2.
    void SetIndex(int index);
    bool IsLinked = false;
    engine::Image* Link() const { return LinkImage.getOrNull(); }

protected:
    void onAppInitialized() override;
    void onDestroy() override;
    void OnStartResetProgress() override;
    void OnFillProgress() override;
    void OnResetProgress() override;
    void OnChangeProgressSide() override;

private:
    void OnUpdateCapturePoint(framework::NotificationType, const framework::NotificationParams& params);
    int OurPlayerIndex();
    engine::Routine DrawLink();
    void PopPoint();

    int _index = 0;
    engine::Ref<engine::Label> Label;
    engine::Ref<engine::GameObject> PointContainer;
    engine::Ref<engine::Image> LinkImage;
    engine::Ref<engine::GameObject> LinkContainer;
    int _ourPlayerIndex = -1;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;
    framework::Inject<data::GameSettings> _gameSettings{this};
};

}  // namespace ui
