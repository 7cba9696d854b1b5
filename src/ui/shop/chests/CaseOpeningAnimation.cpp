/*
 * Runs the 3D part of a chest opening as a chain of notifications. A start notification carrying a
 * chest record replaces the model on the set, and one frame later the set's animator and the
 * model's own enter the same state together. Events of the clips then come in by name through
 * onMessage and go out as notifications or as the request to show the opening screen. A next-step
 * notification later moves both animators on with one shared trigger.
 */
#include "ui/shop/chests/CaseOpeningAnimation.h"

#include "data/core/RandomStream.h"
#include "data/gamedb/ChestTables.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"
#include "ui/shop/chests/ChestRewards.h"

namespace ui::chests {

using framework::NotificationParams;
using framework::NotificationType;

TL_COMPONENT(CaseOpeningAnimation);

void CaseOpeningAnimation::describe(engine::Fields& fields) {
    fields.add("animator", _animator);
    fields.add("_caseContainer", _caseContainer);
}

void CaseOpeningAnimation::onAppInitialized() {
    subscribe(NotificationType::CaseOpeningAnimationNextStepStart, &CaseOpeningAnimation::OnCaseOpeningAnimationNextStepStart);
    subscribe(NotificationType::CaseOpeningAnimationStart, &CaseOpeningAnimation::OnCaseOpeningAnimationStart);
}

void CaseOpeningAnimation::onMessage(std::string_view message, const std::any& argument) {
    (void)argument;
    // The strings must match the event names stored in the clips letter for letter, odd spellings
    // included; a name not listed here is dropped without a trace.
    if (message == "OnCaseOpenningScreenShow")
        OnCaseOpenningScreenShow();
    else if (message == "OnRawardCardAnimationEnd")
        OnRawardCardAnimationEnd();
    else if (message == "OnRawardCardNextStepAnimationEnd")
        OnRawardCardNextStepAnimationEnd();
}

void CaseOpeningAnimation::OnCaseOpeningAnimationStart(NotificationType, const NotificationParams& params) {
    data::ChestRecord* const* chest = framework::ParamIf<data::ChestRecord*>(params);
    // A notification without a record, or with a null one, is ignored before anything on the set
    // changes.
    if (!chest || !*chest) return;
    // Only the parity of the draw matters: 37 picks the second sound, 38 the first. Without a
    // random source the draw is 0, so the first sound plays.
    const int draw = _data && _data->random ? _data->random->core->Range(0, 100) : 0;
    _soundService->PlaySound(draw % 2 == 0 ? framework::Sounds::MusicFXChestOpen1 : framework::Sounds::MusicFXChestOpen2, false,
                             true);
    const std::string path = ChestResourcePath(**chest);
    std::shared_ptr<engine::Template> model =
        engine::Assets::current() ? engine::Assets::current()->load<engine::Template>(path) : nullptr;
    // Both refs are emptied before the new model is made, so a failed load can't leave PlayDelayed
    // driving the animator of the last chest.
    if (_case) _case->destroy();
    _case.reset();
    _caseAnimator.reset();
    if (model && _caseContainer) {
        engine::GameObject& made = model->instantiate(world(), _caseContainer.getOrNull());
        _case.reset(&made);
        _caseAnimator.reset(made.getComponent<engine::Animator>());
        // The model holds still until PlayMain switches its animator on, so that it doesn't run
        // ahead of the set.
        if (_caseAnimator) _caseAnimator->setEnabled(false);
    } else {
        // The opening still runs, and so still ends, without a model to show.
        engine::Log::warn("[CaseOpeningAnimation] no chest model at {}", path);
    }
    startRoutine(PlayDelayed(), "PlayDelayed");
}

void CaseOpeningAnimation::PlayMain(engine::Animator& animator) {
    animator.setEnabled(true);
    animator.resetTrigger(kStepTrigger);
    animator.enter(kMainState);
}

engine::Routine CaseOpeningAnimation::PlayDelayed() {
    // Both animators are started after this one wait, in the same step, which keeps chest and set
    // in time with each other.
    co_await engine::nextFrame();
    if (_animator) PlayMain(*_animator);
    if (_caseAnimator) PlayMain(*_caseAnimator);
}

void CaseOpeningAnimation::OnCaseOpeningAnimationNextStepStart(NotificationType, const NotificationParams&) {
    if (_animator) _animator->setTrigger(kStepTrigger);
    if (_caseAnimator) _caseAnimator->setTrigger(kStepTrigger);
}

void CaseOpeningAnimation::OnCaseOpenningScreenShow() {
    // The screen is requested by a clip event, not by the start notification, so the clip decides
    // when it appears.
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(
                 framework::ViewName::CaseOpeningScreen,
                 framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud));
}

void CaseOpeningAnimation::OnRawardCardAnimationEnd() { dispatch(NotificationType::CaseOpeningRewardCardAnimationEnd); }

void CaseOpeningAnimation::OnRawardCardNextStepAnimationEnd() { dispatch(NotificationType::CaseOpeningAnimationNextStepEnded); }

}  // namespace ui::chests
