#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Image;
}  // namespace engine

namespace framework {

class BaseDialogController;

/// The dimming backdrop behind a dialog: fades in with it, passes taps outside it to it, and fades out and goes
/// when the dialog closes.
class Shroud final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(Shroud)

    void describe(engine::Fields& fields) override;

    Shroud& initialize(BaseDialogController* controller);
    /// Fades in over `duration` seconds; taps are passed on only once it is fully shown.
    engine::Routine show(float duration);
    /// Fades out and destroys the shroud. A second call, or one made while an earlier hide runs, does nothing;
    /// a show still running stops at its next frame.
    engine::Routine hide(float duration);
    void destroy();

    /// Raised with the shroud when it has faded out, just before it is destroyed.
    std::vector<std::function<void(Shroud&)>> onClosed;

    bool isInteractable() const { return _isInteractable; }
    engine::Color shroudColor() const { return _shroudColor; }
    void OnClick();

protected:
    void awake() override;

private:
    void raiseClosed();

    engine::Ref<engine::CanvasGroup> _shroudGroup;
    engine::Ref<engine::Image> _shroudImage;
    engine::Ref<engine::Button> _button;
    engine::Color _shroudColor{0, 0, 0, 0.85f};
    engine::Ref<BaseDialogController> _linkedController;
    bool _isInteractable = true;
    bool _hiding = false;
};

}  // namespace framework
