#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Easing.h"
#include "engine/animation/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"

#include <vector>

namespace data {
class ChestRecord;
}

namespace ui::chests {

class LobbyBoxItem;

/// The chest won in the last battle flying from the middle of the battle tab into its slot. The battle's
/// settlement has already stored the chest there; the flight shows it arriving, and stores it only when the slot
/// is still empty. Template: UI/Chests/ChestFlyAnimation.
class ChestFlyAnimation final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(ChestFlyAnimation)

    static constexpr const char* kClip = "ChestFlyAnimation";

    void describe(engine::Fields& fields) override;

    /// Flies the parked battle chest into its slot among `boxItems`; nothing flies without a parked chest and slot.
    void StartCaseFlyAnimation(const std::vector<engine::Ref<LobbyBoxItem>>& boxItems);
    /// The clip's event: the chest leaves for its slot.
    void StartFly();
    /// The landing, also forced when the component goes during a flight.
    void EndFlyAnimation();
    /// Ends once no flight runs; run by the caller, so it works while this object is inactive.
    engine::Routine WaitForComplete();

    bool IsFlying() const { return _animationPlay; }
    /// The slot a chest is flying into, or -1.
    int FlyingToSlot() const { return _animationPlay ? _freeSlot : -1; }
    void onMessage(std::string_view message, const std::any& argument) override;

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    engine::Ref<engine::Image> _chestImage;
    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::ClipPlayer> _animation;
    float _flyDuration = 0.6f;
    float _startScale = 2;
    engine::Ease _xEasing = engine::Ease::OutCubic;
    engine::Ease _yEasing = engine::Ease::InCubic;
    engine::Ease _scaleEasing = engine::Ease::Linear;
    float _hideDelay = 1;

    std::vector<engine::Ref<LobbyBoxItem>> _boxItems;
    int _freeSlot = -1;
    data::ChestRecord* _chestRecord = nullptr;
    bool _animationPlay = false;
    /// Asked to fly before it woke.
    bool _pendingStart = false;
    engine::TweenHandle _xTween, _yTween, _scaleTween, _hideCall;

    /// Injected and set up; a parent that wakes first may call in before that.
    bool _woken = false;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::chests
