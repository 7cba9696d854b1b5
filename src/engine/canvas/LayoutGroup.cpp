/*
 * Arranges the active children of a group in a row, a column or a grid. Both versions of arrange
 * take the children from members, fit the group's own rectangle to them when asked, and compute
 * positions from the top left corner with y down. Lead shares out the leftover room, and place
 * turns the resulting rectangles into anchors, size and anchored position. The fitting has to come
 * before the group's size is read for aligning, or the children would be placed in the old size.
 */
#include "engine/canvas/LayoutGroup.h"

#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

TL_COMPONENT(HorizontalLayoutGroup);
TL_COMPONENT(VerticalLayoutGroup);
TL_COMPONENT(GridLayoutGroup);

void LayoutGroup::describe(Fields& fields) {
    fields.add("padding", _padding);
    fields.add("spacing", _spacing);
    fields.add("childAlignment", _childAlignment);
    fields.add("fitContent", _fitContent);
}

// arrange dereferences this rectangle without a check, so it has to exist before the first layout.
void LayoutGroup::awake() {
    if (!RectOf(gameObject())) gameObject().addComponent<RectTransform>();
}

void LayoutGroup::settingsWritten() {
    if (RectTransform* self = RectOf(gameObject())) self->markForLayout();
}

// An inactive child leaves no gap: with the middle one of three hidden, the other two are laid out
// as neighbours.
std::vector<RectTransform*> LayoutGroup::members() const {
    std::vector<RectTransform*> out;
    for (GameObject* child : gameObject().children())
        if (child->activeSelf())
            if (RectTransform* r = RectOf(*child)) out.push_back(r);
    return out;
}

// Anchoring both corners to the parent's top left makes the size delta the size itself. The
// position is that of the pivot, with y negated because anchored positions run upwards: {10, 20,
// 100, 40} with a centred pivot goes to (60, -40).
void LayoutGroup::place(RectTransform& child, const Rect& r) {
    const vec2 pivot = child.pivot();
    child.setAnchors({0, 1}, {0, 1});
    child.setSizeDelta({r.width, r.height});
    child.setAnchoredPosition({r.x + r.width * pivot.x, -(r.y + r.height * (1 - pivot.y))});
}

namespace {
/// The share of the free space that goes before the children, from the alignment's part for this axis.
float Lead(int alignment, int axis, float free) {
    // With 60 free, a centred part gives 30, a right or bottom part 60, and no matching bit 0.
    // Negative free space passes through, so centred content that is too large overhangs both
    // sides equally.
    if (axis == 0) {
        if (alignment & TextAlign::Center) return free / 2;
        if (alignment & TextAlign::Right) return free;
        return 0;
    }
    if (alignment & TextAlign::Middle) return free / 2;
    if (alignment & TextAlign::Bottom) return free;
    return 0;
}
}  // namespace

void LinearLayoutGroup::describe(Fields& fields) {
    LayoutGroup::describe(fields);
    fields.add("controlWidth", _controlWidth);
    fields.add("controlHeight", _controlHeight);
    fields.add("expandWidth", _expandWidth);
    fields.add("expandHeight", _expandHeight);
}

void LinearLayoutGroup::arrange() {
    RectTransform& self = *RectOf(gameObject());
    const auto children = members();
    // A row with no one in it has nothing to place, and works out its own size only to fit it to its content.
    if (children.empty() && !_fitContent) return;
    const vec2 padLead(_padding.x, _padding.z), padTrail(_padding.y, _padding.w);
    const int a = _axis, o = 1 - _axis;
    const bool control[2] = {_controlWidth, _controlHeight};
    const bool expand[2] = {_expandWidth, _expandHeight};

    std::vector<vec2> sizes;
    float total = 0;
    for (RectTransform* child : children) {
        vec2 s = child->size();
        // A label that is not stretched takes the width its text asks for.
        if (Label* label = child->gameObject().getComponent<Label>(); label && a == 0 && control[0] && !expand[0])
            s.x = label->preferredWidth();
        sizes.push_back(s);
        total += s[a];
    }
    // The count is unsigned, so subtracting 1 from an empty group's count would wrap round to a
    // huge number.
    const float spacing = children.empty() ? 0 : _spacing * static_cast<float>(children.size() - 1);
    if (_fitContent) self.setSize(a, total + spacing + padLead[a] + padTrail[a]);
    const vec2 inner = self.size() - padLead - padTrail;
    // Expanding replaces the sizes gathered above by equal shares: an inner width of 320 with
    // three children and a spacing of 10 gives (320 - 20) / 3 = 100 each. The total then uses up
    // all the room, so the alignment moves nothing along this axis.
    if (control[a] && expand[a] && !children.empty()) {
        const float each = (inner[a] - spacing) / static_cast<float>(children.size());
        for (vec2& s : sizes) s[a] = std::max(0.0f, each);
        total = inner[a] - spacing;
    }
    // Clamped at zero, so children too long for the group start at the leading padding and run
    // over the far end, whatever the alignment.
    float pen = padLead[a] + Lead(_childAlignment, a, std::max(0.0f, inner[a] - total - spacing));
    for (size_t i = 0; i < children.size(); ++i) {
        vec2 s = sizes[i];
        // Across the axis the children don't share: an expanded one takes the whole inner size,
        // and its lead becomes 0.
        if (control[o] && expand[o]) s[o] = inner[o];
        vec2 at(0);
        at[a] = pen;
        at[o] = padLead[o] + Lead(_childAlignment, o, inner[o] - s[o]);
        place(*children[i], {at.x, at.y, s.x, s.y});
        pen += s[a] + _spacing;
    }
}

void GridLayoutGroup::describe(Fields& fields) {
    LayoutGroup::describe(fields);
    fields.add("cellSize", _cellSize);
    fields.add("cellSpacing", _cellSpacing);
    fields.add("columns", _columns);
}

void GridLayoutGroup::arrange() {
    RectTransform& self = *RectOf(gameObject());
    const auto children = members();
    const float innerWidth = self.size().x - _padding.x - _padding.y;
    int columns = _columns;
    // A row of n cells has only n - 1 gaps, so one gap is added to the width before dividing: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. A group narrower than one cell
    // still gets one column.
    if (columns <= 0)
        columns = std::max(1, static_cast<int>(std::floor((innerWidth + _cellSpacing.x) / (_cellSize.x + _cellSpacing.x))));
    // Rounds up: 7 children in 3 columns make 9 / 3 = 3 rows, and no children make none.
    const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
    const float height = rows * _cellSize.y + std::max(0, rows - 1) * _cellSpacing.y;
    if (_fitContent) self.setSize(1, height + _padding.z + _padding.w);
    // With fewer children than columns, only the cells in use are aligned, so two cells in a
    // three-column grid are centred as a pair. A short last row still starts at the block's left
    // edge.
    const int used = std::min(columns, static_cast<int>(children.size()));
    const float width = used * _cellSize.x + std::max(0, used - 1) * _cellSpacing.x;
    const float left = _padding.x + Lead(_childAlignment, 0, innerWidth - width);
    const float top = _padding.z + Lead(_childAlignment, 1, self.size().y - _padding.z - _padding.w - height);
    for (size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        place(*children[i], {left + column * (_cellSize.x + _cellSpacing.x), top + row * (_cellSize.y + _cellSpacing.y),
                             _cellSize.x, _cellSize.y});
    }
}

}  // namespace engine
