#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

/// Places the active children of its object; the canvas runs it before laying out those children.
class LayoutGroup : public Component {
public:
    void describe(Fields& fields) override;
    virtual void arrange() = 0;

    void setPadding(vec4 leftRightTopBottom) {
        _padding = leftRightTopBottom;
        settingsWritten();
    }
    void setSpacing(float spacing) {
        _spacing = spacing;
        settingsWritten();
    }
    void setChildAlignment(int alignment) {
        _childAlignment = alignment;
        settingsWritten();
    }
    void setFitContent(bool fit) {
        _fitContent = fit;
        settingsWritten();
    }
    bool fitsContent() const { return _fitContent; }

protected:
    void awake() override;
    /// Has the next layout arrange the group, which an empty one that does not fit its content skips otherwise.
    void settingsWritten();
    /// The children that take part, in sibling order.
    std::vector<RectTransform*> members() const;
    /// Puts a child's rectangle at (x, y) from the group's top left corner, y down, with this size.
    static void place(RectTransform& child, const Rect& rectFromTopLeft);

    vec4 _padding{0};  ///< Left, right, top, bottom.
    float _spacing = 0;
    int _childAlignment = 257;  ///< As a label's alignment.
    /// Grows or shrinks the group's own rectangle along its axis to hold the children (for scroll contents).
    bool _fitContent = false;
};

/// A row or a column.
class LinearLayoutGroup : public LayoutGroup {
public:
    void describe(Fields& fields) override;
    void arrange() override;
    /// Sizes the children along width or height: with `expand`, they share the room evenly.
    void setControl(bool width, bool height, bool expandWidth, bool expandHeight) {
        _controlWidth = width;
        _controlHeight = height;
        _expandWidth = expandWidth;
        _expandHeight = expandHeight;
        settingsWritten();
    }

protected:
    explicit LinearLayoutGroup(int axis) : _axis(axis) {}

private:
    int _axis;
    bool _controlWidth = false, _controlHeight = false;
    bool _expandWidth = false, _expandHeight = false;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    TL_OWN_FRAME_STEPS(HorizontalLayoutGroup)

    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    TL_OWN_FRAME_STEPS(VerticalLayoutGroup)

    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

/// Cells of one size in rows, left to right and top to bottom.
class GridLayoutGroup final : public LayoutGroup {
public:
    TL_OWN_FRAME_STEPS(GridLayoutGroup)

    void describe(Fields& fields) override;
    void arrange() override;
    void setCellSize(vec2 size) {
        _cellSize = size;
        settingsWritten();
    }
    void setColumns(int columns) {
        _columns = columns;
        settingsWritten();
    }
    void setCellSpacing(vec2 spacing) {
        _cellSpacing = spacing;
        settingsWritten();
    }

private:
    vec2 _cellSize{100, 100};
    vec2 _cellSpacing{0, 0};
    int _columns = 0;  ///< 0 fits as many as the width holds.
};

}  // namespace engine
