#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

/// Something the canvas draws, and what taps land on when `raycastTarget` is set.
class Graphic : public Component {
public:
    void describe(Fields& fields) override;

    Color color() const { return _color; }
    void setColor(Color color) { _color = color; }
    bool raycastTarget() const { return _raycastTarget; }
    void setRaycastTarget(bool target) { _raycastTarget = target; }

    /// The tint that a button's state lays over the colour.
    void setStateTint(Color tint) { _stateTint = tint; }
    Color drawnColor(float alpha) const;

    RectTransform& rectTransform() const;

    /// Writes this graphic's triangles.
    virtual void populate(CanvasMesh& mesh, const DrawContext& context) = 0;

protected:
    void awake() override;

    Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;
    Color _stateTint{1, 1, 1, 1};
};

}  // namespace engine
