#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/canvas/PointerHandlers.h"
#include "engine/core/Component.h"
#include "engine/core/KeptWhileShapeHolds.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class CanvasGroup;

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
    /// Tints the control for its state: each frame, as a canvas group above may have changed, but it walks the tree
    /// only when the state, the target or the interface's shape is new since the last time.
    void refreshLook();

    Ref<Graphic> _targetGraphic;
    bool _interactable = true;
    bool _pressed = false;
    Color _normalTint{1, 1, 1, 1};
    Color _pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color _disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

private:
    /// isInteractable, reading the groups above as last found while the world's tree keeps its shape.
    bool interactableNow();

    struct Look {
        const Graphic* target = nullptr;
        bool disabled = false, pressed = false;
        std::uint64_t interfaceVersion = 0;
        bool operator==(const Look&) const = default;
    };
    std::optional<Look> _shown;
    KeptWhileShapeHolds<std::vector<const CanvasGroup*>> _groupsAbove;  ///< On the object and above it, nearest first.
};

}  // namespace engine
