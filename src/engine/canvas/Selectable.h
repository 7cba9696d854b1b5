#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/canvas/PointerHandlers.h"
#include "engine/core/Component.h"

namespace engine {

/// A control that can be pressed: it tints its target graphic for the normal, pressed and disabled looks, and
/// reacts only while it and every canvas group above it are interactable.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    void describe(Fields& fields) override;

    bool interactable() const { return _interactable; }
    void setInteractable(bool interactable);
    /// Interactable itself and under interactable groups.
    bool isInteractable() const;
    bool pressed() const { return _pressed; }

    Graphic* targetGraphic() const { return _targetGraphic.getOrNull(); }
    void setTargetGraphic(Graphic* graphic) { _targetGraphic.reset(graphic); }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

protected:
    void awake() override;
    void onDisable() override;
    void lateUpdate() override { refreshLook(); }
    void refreshLook();

    Ref<Graphic> _targetGraphic;
    bool _interactable = true;
    bool _pressed = false;
    Color _normalTint{1, 1, 1, 1};
    Color _pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color _disabledTint{0.55f, 0.55f, 0.55f, 0.6f};
};

}  // namespace engine
