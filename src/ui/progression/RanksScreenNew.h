#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollView.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"
#include "services/tutorial/ITutorialService.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Template;
}

namespace ui::progression {

class RankListItem;
class RankUpItemAnim;

/// Every rank as one finger-scrolled row of cards, centred one at a time; after a promotion it first plays the
/// rank-up sequence with its own music and then fades the row in.
class RanksScreenNew final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(RanksScreenNew)

    /// Seconds of the snap to the nearest card.
    static constexpr float kSnapDuration = 0.25f;

    void describe(engine::Fields& fields) override;

    /// The close button, which the tutorial highlights.
    engine::Button* CloseButton() const { return _closeButton.getOrNull(); }
    /// True while the rank-up sequence plays; the row is shown and scrollable once it ends.
    bool IsRankUpRunning() const { return _rankUpRunning; }
    /// The scroll view's horizontal normalised position: 0 centres the first rank, 1 the last.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    /// The card whose information is shown.
    RankListItem* CurrentItem() const { return _currentItem.getOrNull(); }
    int RankCount() const { return _rankCount; }

    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    void ShowDrawRankUp();
    /// Completion of a snap: shows the card nearest to the scroll position.
    void ShowRankInfo();
    void HideRankInfo();
    void SetItemSize(engine::RectTransform& item, bool isDummy);
    void OnCloseButtonClick();

    /// The snap target of a finger lift, as a scroll position; none when the lift moves nothing. `p` is the
    /// position at the lift, `s` at the landing, `n` the number of ranks, `rightHalf` whether a tap lies right of
    /// the middle.
    static std::optional<float> SnapTarget(float p, float s, int n, bool rightHalf);

protected:
    void onAppInitialized() override;
    void update() override;
    void onDestroy() override;
    void onClosedInternal() override;

private:
    void DrawList();
    engine::Routine PlaceOnRank(float listAlpha);
    void OnRankScreenDisableScroll(framework::NotificationType, const framework::NotificationParams&);
    void OnRankUpAnimationEndHandler(framework::NotificationType, const framework::NotificationParams&);

    std::shared_ptr<engine::Template> _itemTemplate;
    std::shared_ptr<engine::Template> _dummyTemplate;
    engine::Ref<engine::RectTransform> _container;
    engine::Ref<engine::ScrollView> _scrollView;
    engine::Ref<RankUpItemAnim> _rankUpItem;
    engine::Ref<engine::CanvasGroup> _listGroup;
    engine::Ref<engine::CanvasGroup> _rankUpGroup;
    engine::Ref<engine::Button> _closeButton;
    float sizeCoef = 3.5f;

    std::vector<engine::Ref<RankListItem>> _items;
    int _rankCount = 0;
    bool _initialized = false;
    bool _fingerDown = false;
    float _fingerDownPosition = 0;
    engine::Ref<RankListItem> _currentItem;
    bool _rankUpRunning = false;
    bool _scrollDisabled = false;
    engine::TweenHandle _snapTween;
    int _fingerDownHandle = 0;
    int _fingerUpHandle = 0;

    framework::Inject<data::DataContext> _data{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::IMusicService> _musicService{this};
    framework::Inject<services::ITutorialService> _tutorialService{this};
};

}  // namespace ui::progression
