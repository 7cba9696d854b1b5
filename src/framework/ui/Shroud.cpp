/*
 * Fades a dialog's backdrop in and out with two coroutines and forwards clicks to the dialog
 * linked by initialize(). The coroutines share _hiding: once hide() sets it, a running show()
 * stops and a further hide() returns at once. Clicks pass only while _isInteractable is true,
 * which hide() ends for good.
 */
#include "framework/ui/Shroud.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/ui/BaseDialogController.h"

namespace framework {

TL_COMPONENT(Shroud);

namespace {
engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr engine::Color kClear{0, 0, 0, 0};
}  // namespace

void Shroud::describe(engine::Fields& fields) {
    fields.add("_shroudGroup", _shroudGroup);
    fields.add("_shroudImage", _shroudImage);
    fields.add("_button", _button);
    fields.add("_shroudColor", _shroudColor);
}

void Shroud::awake() {
    if (_button) _button->onClick.add(*this, [this] { OnClick(); });
}

Shroud& Shroud::initialize(BaseDialogController* controller) {
    _linkedController.reset(controller);
    return *this;
}

void Shroud::OnClick() {
    if (!_isInteractable) return;
    if (BaseDialogController* dialog = _linkedController.getOrNull()) {
        dialog->OnShroudClicked();
        return;
    }
    engine::Log::error("The Shroud item {} does not have a dialog controller linked", gameObject().name());
}

engine::Routine Shroud::show(float duration) {
    // Runs on the dialogs service, so the shroud may be gone, or hiding, at any resume.
    engine::Ref<Shroud> self(this);
    // Clicks are dropped during the fade, although the group already blocks raycasts from here on.
    _isInteractable = false;
    if (_shroudImage) _shroudImage->setEnabled(true);
    if (_shroudGroup) {
        _shroudGroup->setInteractable(true);
        _shroudGroup->setBlocksRaycasts(true);
    }
    // A duration of zero skips the loop, and with it the division. With 0.5 seconds and the
    // default colour, t = 0.25 gives alpha 0.425.
    for (float t = 0; duration > 0 && t < duration; t += world().time().deltaTime()) {
        if (_shroudImage) _shroudImage->setColor(Lerp(kClear, _shroudColor, t / duration));
        co_await engine::nextFrame();
        // The reference is tested first, because reading _hiding on a destroyed shroud would touch
        // freed memory.
        if (!self || _hiding) co_return;
    }
    // The loop ends before drawing the full colour, so it is set here.
    if (_shroudImage) _shroudImage->setColor(_shroudColor);
    _isInteractable = true;
}

engine::Routine Shroud::hide(float duration) {
    engine::Ref<Shroud> self(this);
    if (_hiding) co_return;
    _hiding = true;
    _isInteractable = false;
    if (duration > 0) {
        // Starting from the current colour avoids a jump when the fade-in was cut short.
        const engine::Color from = _shroudImage ? _shroudImage->color() : _shroudColor;
        for (float t = 0; t < duration; t += world().time().deltaTime()) {
            if (_shroudImage) _shroudImage->setColor(Lerp(from, kClear, t / duration));
            co_await engine::nextFrame();
            if (!self) co_return;
        }
    }
    raiseClosed();
    gameObject().destroy();
}

void Shroud::raiseClosed() {
    // Iterates over a copy, so a handler may change onClosed without invalidating the loop.
    const auto handlers = onClosed;
    for (const auto& handler : handlers) handler(*this);
}

void Shroud::destroy() { gameObject().destroy(); }

}  // namespace framework
