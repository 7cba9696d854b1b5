#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

/// The root of an interface drawn over the screen. It is laid out at the reference size and scaled so that the
/// whole reference fits the window: a wider or taller window shows more canvas units, anchors place the rest.
class Canvas final : public Component {
public:
    TL_OWN_FRAME_STEPS(Canvas)

    void describe(Fields& fields) override;

    /// Canvases draw by ascending order; equal orders keep the order in which they woke.
    int sortingOrder() const { return _sortingOrder; }
    void setSortingOrder(int order) { _sortingOrder = order; }
    vec2 referenceSize() const { return _referenceSize; }

    /// Screen pixels per canvas unit.
    float scaleFactor() const { return _scaleFactor; }
    /// Fits the canvas to a window of `pixels`; the canvas system calls it before each layout.
    void fitScreen(vec2 pixels);
    /// The same for a canvas known to be a root, given its rectangle, as the canvas system has both at hand.
    void fitRoot(vec2 pixels, RectTransform* rect);

    bool isRoot() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    int _sortingOrder = 0;
    vec2 _referenceSize{1280, 720};
    float _scaleFactor = 1;
};

}  // namespace engine
