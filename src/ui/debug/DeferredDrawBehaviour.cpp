/*
 * Folds repeated redraw requests into one deferred _Draw; requests made before start() are
 * dropped, and start() itself asks for the first draw.
 */
#include "ui/debug/DeferredDrawBehaviour.h"

namespace ui {

void DeferredDrawBehaviour::start() {
    _Start();
    _state = State::Active;
    Invalidate();
}

void DeferredDrawBehaviour::Invalidate() {
    if (_state == State::Inactive || _state == State::WaitValidation) return;
    _state = State::WaitValidation;
    _scheduled = invoke(0, [this] { Validate(); });
}

void DeferredDrawBehaviour::Validate() {
    if (_state == State::Inactive) return;
    // Cancels the pending call, so a direct Validate() is not followed by a second draw.
    if (_state == State::WaitValidation) _scheduled.stop();
    _state = State::Active;
    _Draw();
}

void DeferredDrawBehaviour::onDestroy() {
    _OnDestroy();
    _scheduled.stop();
    _state = State::Inactive;
}

}  // namespace ui
