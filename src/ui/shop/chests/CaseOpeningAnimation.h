#pragma once

#include "data/DataContext.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"

namespace data {
class ChestRecord;
}

namespace ui::chests {

/// The lobby's 3D chest-opening set: it brings in the chest's model, plays the opening on the set and the chest,
/// and turns the events of its clips into the notifications that the opening screen follows.
class CaseOpeningAnimation final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(CaseOpeningAnimation)

    static constexpr const char* kMainState = "Main";
    static constexpr const char* kStepTrigger = "step";

    void describe(engine::Fields& fields) override;
    void onMessage(std::string_view message, const std::any& argument) override;

    void OnCaseOpenningScreenShow();
    void OnRawardCardAnimationEnd();
    void OnRawardCardNextStepAnimationEnd();

    engine::Animator* animator() const { return _animator.getOrNull(); }
    engine::Animator* CaseAnimator() const { return _caseAnimator.getOrNull(); }
    engine::GameObject* Case() const { return _case.getOrNull(); }

protected:
    void onAppInitialized() override;

private:
    void OnCaseOpeningAnimationStart(framework::NotificationType, const framework::NotificationParams& params);
    void OnCaseOpeningAnimationNextStepStart(framework::NotificationType, const framework::NotificationParams&);
    engine::Routine PlayDelayed();
    /// Plays "Main" from its start with no trigger left over from the last opening.
    static void PlayMain(engine::Animator& animator);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _caseContainer;
    engine::Ref<engine::GameObject> _case;
    engine::Ref<engine::Animator> _caseAnimator;

    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::IMusicService> _musicService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::chests
