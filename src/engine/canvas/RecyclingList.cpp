/*
 * Shows a long list with only the cells that the viewport touches. measure asks the source for the
 * size of every cell and keeps their starts in the offsets, which also set the content's length;
 * refresh compares these with the scrolled distance, retires cells that left the view to the
 * spares and offers those to the source for cells coming in. A changed source or padding goes
 * through reload, which measures first because refresh relies on the offsets.
 */
#include "engine/canvas/RecyclingList.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollView.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

TL_COMPONENT(RecyclingList);

void RecyclingList::describe(Fields& fields) {
    fields.add("vertical", _vertical);
    fields.add("spacing", _spacing);
    fields.add("padding", _padding);
}

void RecyclingList::setPadding(vec4 leftRightTopBottom) {
    _padding = leftRightTopBottom;
    reload();
}

void RecyclingList::awake() {
    if (!gameObject().getComponent<ScrollView>()) gameObject().addComponent<ScrollView>();
}

RectTransform* RecyclingList::content() const {
    ScrollView* scroll = gameObject().getComponent<ScrollView>();
    return scroll ? scroll->content() : nullptr;
}

void RecyclingList::setSource(RecyclingListSource* source) {
    _source = source;
    reload();
}

// The index one past the last cell gives the end of that cell; an index outside the offsets gives
// 0.
float RecyclingList::offsetOf(int index) const {
    return index >= 0 && index < static_cast<int>(_offsets.size()) ? _offsets[static_cast<size_t>(index)] : 0.0f;
}

void RecyclingList::measure() {
    _offsets.clear();
    if (!_source) return;
    const int count = _source->cellCount();
    // Along a vertical list the top and bottom paddings, along a horizontal one the left and right.
    const float before = _vertical ? _padding.z : _padding.x, after = _vertical ? _padding.w : _padding.y;
    // Starts at the leading padding and puts no spacing after the last cell: a padding of 10 and
    // three cells of 40 with a spacing of 5 give 10, 55, 100 and the end, 140.
    float at = before;
    for (int i = 0; i < count; ++i) {
        _offsets.push_back(at);
        at += _source->cellSize(i) + (i + 1 < count ? _spacing : 0);
    }
    _offsets.push_back(at);
    at += after;
    if (RectTransform* c = content()) {
        const int axis = _vertical ? 1 : 0;
        // Pinned by its top or left edge, the content grows away from its start and an anchored
        // position of 0 means not scrolled, which refresh counts on.
        c->setAnchors(_vertical ? vec2(0, 1) : vec2(0, 0), _vertical ? vec2(1, 1) : vec2(0, 1));
        c->setPivot(_vertical ? vec2(0.5f, 1) : vec2(0, 0.5f));
        c->setSize(axis, at);
    }
}

void RecyclingList::reload() {
    // Visible cells are retired too, as refresh leaves those still in view untouched and would
    // keep their old contents and places.
    for (auto& [index, cell] : _visible) _spare.push_back(cell);
    _visible.clear();
    measure();
    refresh();
}

void RecyclingList::refresh() {
    RectTransform* c = content();
    ScrollView* scroll = gameObject().getComponent<ScrollView>();
    if (!_source || !c || !scroll || _offsets.empty()) return;
    RectTransform& view = *RectOf(gameObject());
    const int count = static_cast<int>(_offsets.size()) - 1;
    // How far the content has moved from its start, and how much of it the viewport shows.
    const float scrolled = _vertical ? c->anchoredPosition().y : -c->anchoredPosition().x;
    const float extent = _vertical ? view.size().y : view.size().x;
    // Finds the last cell that starts at or before the scrolled distance; the end entry is left
    // out of the search. With starts 10, 55 and 100, a distance of 60 gives cell 1. Within the
    // leading padding the result is -1, hence the clamp.
    auto first = static_cast<int>(std::upper_bound(_offsets.begin(), _offsets.end() - 1, scrolled) - _offsets.begin()) - 1;
    first = std::max(first, 0);
    int last = first;
    while (last + 1 < count && _offsets[static_cast<size_t>(last + 1)] < scrolled + extent) ++last;

    // Runs before new cells are requested, so that those leaving the view can be reused in the
    // same pass.
    for (auto it = _visible.begin(); it != _visible.end();) {
        if (it->first < first || it->first > last || it->first >= count) {
            _spare.push_back(it->second);
            it = _visible.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last && i < count; ++i) {
        if (_visible.count(i)) continue;
        RectTransform* reused = nullptr;
        while (!_spare.empty() && !reused) {
            reused = _spare.back();
            _spare.pop_back();
        }
        RectTransform& cell = _source->cell(i, reused, *this);
        // The source may return another cell than the one offered; the offered one then stays
        // available for the next index.
        if (reused && reused != &cell) _spare.push_back(reused);
        cell.gameObject().setActive(true);
        const float size = _source->cellSize(i);
        if (_vertical) {
            cell.setAnchors({0, 1}, {1, 1});
            cell.setPivot({0.5f, 1});
            // The cell spans the content's width less both paddings, and half their difference
            // shifts its centre: left 20 and right 10 give a delta of -30 and a shift of 5, so the
            // left edge lands at 20.
            cell.setSizeDelta({-(_padding.x + _padding.y), size});
            cell.setAnchoredPosition({(_padding.x - _padding.y) / 2, -_offsets[static_cast<size_t>(i)]});
        } else {
            cell.setAnchors({0, 0}, {0, 1});
            cell.setPivot({0, 0.5f});
            cell.setSizeDelta({size, -(_padding.z + _padding.w)});
            cell.setAnchoredPosition({_offsets[static_cast<size_t>(i)], (_padding.w - _padding.z) / 2});
        }
        _visible[i] = &cell;
    }
    // Spares are hidden only at the end, so a cell reused in this pass is not switched off and on
    // again.
    for (RectTransform* spare : _spare) spare->gameObject().setActive(false);
}

}  // namespace engine
