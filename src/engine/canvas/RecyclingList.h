#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <map>
#include <vector>

namespace engine {

class RectTransform;
class RecyclingList;

/// What a recycling list asks of the screen that fills it.
class RecyclingListSource {
public:
    virtual ~RecyclingListSource() = default;
    virtual int cellCount() = 0;
    /// The cell's extent along the list, in canvas units.
    virtual float cellSize(int index) = 0;
    /// Fills a cell for `index`: `reused` is a cell that scrolled out of sight, or null; return it or a new one
    /// (made under `list.content()`).
    virtual RectTransform& cell(int index, RectTransform* reused, RecyclingList& list) = 0;
};

/// A long list in a scroll view that keeps only the visible cells: those that leave the viewport are handed back
/// to the source for the rows that come in.
class RecyclingList final : public Component {
public:
    TL_OWN_FRAME_STEPS(RecyclingList)

    void describe(Fields& fields) override;

    void setSource(RecyclingListSource* source);
    /// Asks the source again for everything, after its data changed.
    void reload();
    RectTransform* content() const;
    /// The cells in use by index.
    const std::map<int, RectTransform*>& visibleCells() const { return _visible; }
    /// The start of cell `index` from the content's start.
    float offsetOf(int index) const;
    /// Room kept free around the cells, in canvas units: left, right, top, bottom. Along the list it lies before
    /// the first cell and after the last; across it, it narrows every cell.
    vec4 padding() const { return _padding; }
    void setPadding(vec4 leftRightTopBottom);

protected:
    void awake() override;
    void lateUpdate() override { refresh(); }

private:
    void measure();
    void refresh();

    RecyclingListSource* _source = nullptr;
    bool _vertical = true;
    float _spacing = 0;
    vec4 _padding{0};
    std::vector<float> _offsets;  ///< Start of each cell, then the end of the last.
    std::map<int, RectTransform*> _visible;
    std::vector<RectTransform*> _spare;
};

}  // namespace engine
