/*
 * Runs the life of a dialog: set-up, opening, closing, and a show-hide pair that starts its own
 * routines. Unless told to be instant, these paths go through animate, which plays a clip when
 * there is one and otherwise drives alpha and scale from a curve. close raises onClosingBegin
 * before the animation and onClosed after it, then destroys the object. open, close and animate
 * can be hosted by another object, so they hold a Ref to the dialog and test it after waiting.
 * _isAnimating keeps StartDisplay and StartHide from overlapping.
 */
#include "framework/ui/BaseDialogController.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/core/App.h"
#include "framework/ui/IWindowAnalytics.h"
#include "framework/ui/NotificationParams.h"

#include <glm/common.hpp>

namespace framework {

TL_COMPONENT(BaseDialogController);

void BaseDialogController::describe(engine::Fields& fields) {
    fields.add("_group", _group);
    fields.add("_animation", _animation);
    fields.add("_showClip", _showClip);
    fields.add("_hideClip", _hideClip);
    fields.add("_inCurve", _inCurve);
    fields.add("_outCurve", _outCurve);
    fields.add("_inDuration", _inDuration);
    fields.add("_outDuration", _outDuration);
    fields.add("_animAlpha", _animAlpha);
    fields.add("_animScale", _animScale);
    fields.add("isCloseEnable", isCloseEnable);
}

void BaseDialogController::onAppInitialized() {
    // The order matters to subclasses: clips that GetDialogData puts in place are the ones
    // SetDialogData then reads.
    GetDialogData();
    SetDialogData();
    SetButtonListeners();
}

void BaseDialogController::SetDialogData() {
    // A clip's length replaces the configured duration, so a hide clip of 0.5 s turns the default
    // 0.33 into 0.5, and whatever is timed by outDuration() keeps step with it. A clip the
    // component lacks is logged and added, because animate plays clips by name.
    auto take = [this](const std::optional<engine::AnimationClip>& clip, float& duration, const char* what) {
        if (!clip) return;
        duration = clip->duration();
        if (_animation && !_animation->findClip(clip->name)) {
            engine::Log::error("{} - Does not have its {} clip assigned to its Animation component in the inspector.",
                               gameObject().name(), what);
            _animation->addClip(*clip);
        }
    };
    take(_showClip, _inDuration, "show");
    take(_hideClip, _outDuration, "hide");
}

void BaseDialogController::setShown(float alpha, float scale) {
    // Either effect can be switched off by its flag, and then the animation leaves that property
    // as it is.
    if (_animAlpha && _group) _group->setAlpha(alpha);
    if (_animScale) gameObject().transform().setLocalScale(engine::vec3(scale));
}

void BaseDialogController::applyProgress(float from, float to, float progress) {
    const float value = glm::mix(from, to, progress);
    setShown(value, value);
}

engine::Routine BaseDialogController::InitializeDialog() {
    engine::Ref<BaseDialogController> self(this);
    // The curve animation starts from nothing, so alpha and scale begin at 0. With a show clip the
    // pose is left to the clip.
    if (!playsClips(_showClip)) setShown(0, 0);
    // As waitForStarted, but run by the dialogs service: the dialog may be gone before it ever wakes.
    while (self && !started()) co_await engine::nextFrame();
}

engine::Routine BaseDialogController::animate(bool in) {
    // Hosted by the dialogs service as often as by the dialog, so every resume first asks whether the dialog lives.
    engine::Ref<BaseDialogController> self(this);
    const std::optional<engine::AnimationClip>& clip = in ? _showClip : _hideClip;
    if (playsClips(clip)) {
        _animation->play(clip->name);
        // The length is read before the wait and the routine ends right after it, so this branch
        // touches nothing of a dialog that died meanwhile.
        co_await engine::seconds(clip->duration());
        co_return;
    }
    // The world outlives the dialog; nothing of the dialog is touched once it is gone.
    const engine::Time& time = world().time();
    const engine::Curve& curve = in ? _inCurve : _outCurve;
    const float duration = in ? inDuration() : outDuration();
    // A template without a curve shows or hides at once; any other animation ends with its duration, also when its
    // curve never reaches 1, and runs on the real clock, as it also plays while the game's time stands still.
    for (float t = 0; self && !curve.empty() && t < duration && curve.evaluate(t / duration) < 1; t += time.unscaledDeltaTime()) {
        // Both curves are read as rising from 0 to 1; the direction comes from the end points.
        // When hiding, a curve value of 0.25 gives an alpha and scale of 0.75.
        const float value = curve.evaluate(t / duration);
        applyProgress(in ? 0.0f : 1.0f, in ? 1.0f : 0.0f, value);
        co_await engine::endOfFrame();
    }
    // The loop stops before it draws the end value, so the final pose is set here. A dialog with
    // an empty curve comes straight to this line.
    if (self) setShown(in ? 1.0f : 0.0f, in ? 1.0f : 0.0f);
}

engine::Routine BaseDialogController::open(bool instant) {
    engine::Ref<BaseDialogController> self(this);
    if (auto* windows = App::get<IWindowAnalytics>()) windows->SetWindowName(gameObject().name());
    if (!instant) co_await animate(true);
    // The animation takes time in which the dialog may have been destroyed.
    if (!self) co_return;
    // The end state is written whatever ran before: an instant opening skips animate and would
    // otherwise keep the alpha and scale of 0 from InitializeDialog. Input is let through only
    // now, after the animation.
    if (_group) {
        _group->setAlpha(1);
        _group->setInteractable(true);
        _group->setBlocksRaycasts(true);
    }
    _isAnimating = false;
    gameObject().transform().setLocalScale(engine::vec3(1));
}

engine::Routine BaseDialogController::close(bool instant) {
    engine::Ref<BaseDialogController> self(this);
    // Set before the event, so that listeners, and a search for a dialog to close by name, already
    // see this one as closing.
    _isClosing = true;
    onClosingBegin.invoke(*this);
    // A listener of onClosingBegin may have destroyed the dialog, so it is tested before the
    // animation too.
    if (!instant && self) co_await animate(false);
    if (!self) co_return;
    gameObject().transform().setLocalScale(engine::vec3(0));
    if (_group) _group->setAlpha(0);
    _isAnimating = false;
    // onClosed comes before the destruction because its listeners still read the dialog's id and
    // name.
    onClosedInternal();
    gameObject().destroy();
}

void BaseDialogController::onClosedInternal() { onClosed.invoke(*this); }

void BaseDialogController::OnShroudClicked() {
    if (isCloseEnable) startRoutine(close(false), "close");
}

void BaseDialogController::HandleCloseButton() {
    // DialogsService looks the dialog up by this id and throws when it does not hold it, so the
    // button suits dialogs that the service created.
    if (IsCloseEnable()) _dialogsService->closeDialog(DialogUID());
}

void BaseDialogController::Destroy() { gameObject().destroy(); }

void BaseDialogController::StartDisplay(bool instant) {
    if (_isAnimating) return;
    _isAnimating = true;
    // The object has to be active before activeInHierarchy is asked below; that test still fails
    // while a parent is switched off.
    gameObject().setActive(true);
    if (_group) {
        _group->setInteractable(false);
        _group->setBlocksRaycasts(false);
    }
    if (instant) {
        gameObject().transform().setLocalScale(engine::vec3(1));
        if (_group) {
            _group->setAlpha(1);
            _group->setInteractable(true);
            _group->setBlocksRaycasts(true);
        }
        _isAnimating = false;
        return;
    }
    if (gameObject().activeInHierarchy()) startRoutine(display(), "display");
}

engine::Routine BaseDialogController::display() {
    co_await animate(true);
    if (_group) {
        _group->setInteractable(true);
        _group->setBlocksRaycasts(true);
    }
    _isAnimating = false;
}

void BaseDialogController::StartHide(bool instant) {
    if (_isAnimating) return;
    _isAnimating = true;
    if (_group) {
        _group->setInteractable(true);
        _group->setBlocksRaycasts(true);
    }
    if (instant) {
        onClosedInternal();
        gameObject().destroy();
        return;
    }
    if (!gameObject().activeInHierarchy()) return;
    // Unlike close, hiding raises onClosed before the animation, so listeners count the dialog as
    // closed while it is still fading.
    onClosedInternal();
    startRoutine(hide(), "hide");
}

engine::Routine BaseDialogController::hide() {
    co_await animate(false);
    _isAnimating = false;
    gameObject().setActive(false);
}

// An object switched off in the middle of an animation would otherwise keep the flag, and
// StartDisplay and StartHide return early on it.
void BaseDialogController::onDisable() { _isAnimating = false; }

void BaseDialogController::onDestroy() {
    DIBehaviour::onDestroy();
    // The counterpart of SetWindowName in open. Both use the object's name, so it must not change
    // in between.
    if (auto* windows = App::get<IWindowAnalytics>()) windows->RemoveWindowName(gameObject().name());
}

// Start and end must come in pairs, as DialogsService counts them. The description does not match
// an end to its start; without one the service logs the operation as UNKNOWN.
void BaseDialogController::startBlockingOperation(const std::optional<std::string>& description) {
    if (description)
        dispatch(NotificationType::UIBlockingOperationStart, UIBlockingNotificationParams{*description});
    else
        dispatch(NotificationType::UIBlockingOperationStart);
}

void BaseDialogController::endBlockingOperation(const std::optional<std::string>& description) {
    if (description)
        dispatch(NotificationType::UIBlockingOperationEnd, UIBlockingNotificationParams{*description});
    else
        dispatch(NotificationType::UIBlockingOperationEnd);
}

}  // namespace framework
