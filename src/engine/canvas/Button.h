#pragma once

#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiEvent.h"

namespace engine {

/// Raises `onClick` when a press is released over it while it is interactable.
class Button final : public Selectable, public PointerClickHandler {
public:
    TL_OWN_FRAME_STEPS(Button)

    UiEvent<> onClick;

    void onPointerClick(const PointerEvent& event) override;
    /// Clicks as a tap would, if interactable.
    void press();
};

}  // namespace engine
