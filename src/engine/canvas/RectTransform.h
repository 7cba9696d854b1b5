#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

/// The layout's marks of the elements it must visit again, one for each element of the canvases' trees as last
/// found. The elements set their own, so that the layout passes over the others without reading them; shared, so
/// that an element outliving the layout marks nothing.
struct LayoutMarks {
    /// Something the element is laid out from was written since its last layout.
    static constexpr std::uint8_t kWritten = 1;
    /// The element has layout groups with something to do, which they do every time from what marks nothing.
    static constexpr std::uint8_t kArranges = 2;
    std::uint64_t trees = 0;  ///< Counts the findings of the trees: an element of an older one has no mark.
    std::vector<std::uint8_t> marks;
};

/// Places an interface element inside its parent's rectangle: anchors and pivot are fractions of the parent's
/// size, the anchored position and size delta are canvas units. The layout writes the object's local position,
/// so that its scene position is in screen pixels; a move of the transform itself is read back as a new
/// anchored position.
class RectTransform final : public Component {
public:
    TL_OWN_FRAME_STEPS(RectTransform)

    void describe(Fields& fields) override;
    bool placesInterface() const override { return true; }
    /// Only a move of the transform is read back, as a new anchored position: a turn or a scale leaves the element
    /// where the layout put it, and its size and its children's places as they were.
    void transformWritten() override;

    vec2 anchorMin() const { return _anchorMin; }
    vec2 anchorMax() const { return _anchorMax; }
    vec2 pivot() const { return _pivot; }
    vec2 anchoredPosition() const;
    vec2 sizeDelta() const { return _sizeDelta; }
    void setAnchorMin(vec2 anchor);
    void setAnchorMax(vec2 anchor);
    void setAnchors(vec2 min, vec2 max);
    void setPivot(vec2 pivot);
    void setAnchoredPosition(vec2 position);
    void setSizeDelta(vec2 size);
    /// Sets the size along one axis (0 = x) whatever the anchors.
    void setSize(int axis, float size);
    /// Fills the parent: anchors 0..1, no margins.
    void stretch();

    /// The rectangle in the object's own space, its origin at the pivot.
    Rect rect() const;
    vec2 size() const;
    RectTransform* parentRect() const;

    /// Writes the local position from the anchors; call after changing the parent's size.
    void applyLayout();
    /// The same, given the parent's rectangle (none when the parent has no rectangle), as the layout's walk down
    /// the tree knows it; without it every rectangle works out the sizes of all those above it.
    void applyLayoutIn(const std::optional<Rect>& parent);
    /// The rectangle, given the parent's as above.
    Rect rectIn(const std::optional<Rect>& parent) const;
    /// Whether laying the element out in `parent` would leave it where it stands: no field written and no move of
    /// its transform (whose local position is given) since the last layout, which worked in the same rectangle.
    bool standsIn(const std::optional<Rect>& parent, vec2 localPosition) const {
        return !_fieldsChanged && _written && localPosition == *_written && _laidIn == parent;
    }

    /// The four corners in screen pixels: bottom left, top left, top right, bottom right.
    std::array<vec2, 4> screenCorners() const;
    /// The axis-aligned bounds of the corners in screen pixels.
    Rect screenRect() const;
    /// A screen point in the rectangle's own space; empty when the element is scaled to nothing.
    std::optional<vec2> screenToLocal(vec2 screenPoint) const;
    bool containsScreenPoint(vec2 screenPoint) const;

    /// The size that a root canvas imposes; other rectangles follow their anchors.
    void overrideSize(std::optional<vec2> size) {
        if (size == _fixedSize) return;
        SizesWritten();
        _fixedSize = size;
        fieldsWritten();
    }

    /// Where the layout keeps this element's mark, as it found the trees; the element sets it whenever anything
    /// it is laid out from is written: a field, or its transform's local pose or parent.
    void markAt(std::shared_ptr<LayoutMarks> marks, std::uint32_t index) {
        _marks = std::move(marks);
        _markIndex = index;
        _markTrees = _marks->trees;
    }
    /// Has the next layout visit the element, for what it is laid out from that lies outside the rectangle.
    void markForLayout() {
        if (_marks && _marks->trees == _markTrees) _marks->marks[_markIndex] |= LayoutMarks::kWritten;
    }

private:
    /// Whether the next layout visits the element for something it is laid out from.
    bool markedForLayout() const {
        return _marks && _marks->trees == _markTrees && (_marks->marks[_markIndex] & LayoutMarks::kWritten) != 0;
    }
    void unmarkForLayout() {
        if (_marks && _marks->trees == _markTrees) _marks->marks[_markIndex] &= ~LayoutMarks::kWritten;
    }
    void fieldsWritten() {
        _fieldsChanged = true;
        markForLayout();
    }
    vec2 anchorReference() const;
    vec2 anchorReferenceIn(const std::optional<Rect>& parent) const;
    /// The parent's rectangle, none when the parent has none.
    std::optional<Rect> parentRectangle() const;
    void readBackMoveIn(const std::optional<Rect>& parent);
    template <typename Change>
    void relayout(Change change);
    /// A rectangle's anchors, size delta or imposed size may have changed: every size kept is stale.
    static void SizesWritten();

    // What the check for nothing changed reads, side by side at the front of the object.
    bool _fieldsChanged = true;    ///< A field may have been written since the last layout (setters and `describe`).
    std::optional<vec2> _written;  ///< The local position that the layout last wrote.
    std::optional<Rect> _laidIn;   ///< The parent's rectangle that layout worked in.
    std::optional<vec2> _fixedSize;
    vec2 _anchorMin{0.5f};
    vec2 _anchorMax{0.5f};
    vec2 _pivot{0.5f};
    vec2 _anchoredPosition{0};
    vec2 _sizeDelta{100, 100};
    // The parent's rectangle, found once per parent: sizes and anchors read it up the whole tree, twice a frame.
    mutable const GameObject* _parentSeen = nullptr;
    mutable Ref<RectTransform> _parentFound;
    // The size, kept with the count of size writes and the shape of the world's tree it was worked out under: an
    // element placed by its anchored position reads its parent's size, made of the sizes of all above it, each time.
    mutable std::uint64_t _sizeKeptAtWrite = 0;
    mutable std::uint64_t _sizeKeptInShape = 0;
    mutable vec2 _sizeKept{0};
    std::shared_ptr<LayoutMarks> _marks;
    std::uint64_t _markTrees = 0;
    std::uint32_t _markIndex = 0;
};

/// The rectangle of an object, or null when it has none.
RectTransform* RectOf(const GameObject& object);

}  // namespace engine
