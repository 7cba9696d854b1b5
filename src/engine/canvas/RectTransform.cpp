#include "engine/canvas/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

TL_COMPONENT(RectTransform);

namespace {
// Every thread lays out a world of its own only, as with the count of moves.
thread_local std::uint64_t gSizeWrites = 1;
}  // namespace

void RectTransform::SizesWritten() { ++gSizeWrites; }

void RectTransform::describe(Fields& fields) {
    // Loading, copying and animation clips write the fields through here.
    fieldsWritten();
    SizesWritten();
    fields.add("anchorMin", _anchorMin);
    fields.add("anchorMax", _anchorMax);
    fields.add("pivot", _pivot);
    fields.add("anchoredPosition", _anchoredPosition);
    fields.add("sizeDelta", _sizeDelta);
}

RectTransform* RectOf(const GameObject& object) { return object.getComponent<RectTransform>(); }

void RectTransform::transformWritten() {
    // A new parent changes the interface's tree, which is found and laid out again in full.
    if (!_written || vec2(transform().localPosition()) != *_written) markForLayout();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject().parent();
    if (!parent) return nullptr;
    if (parent == _parentSeen)
        if (RectTransform* found = _parentFound.getOrNull()) return found;
    RectTransform* found = RectOf(*parent);
    _parentSeen = parent;
    _parentFound.reset(found);
    return found;
}

vec2 RectTransform::size() const {
    if (_fixedSize) return *_fixedSize;
    // A new parent, or a rectangle added or taken away above, changes the tree's shape.
    const std::uint64_t shape = gameObject().world().hierarchyVersion();
    if (_sizeKeptAtWrite == gSizeWrites && _sizeKeptInShape == shape) return _sizeKept;
    const RectTransform* parent = parentRect();
    const vec2 parentSize = parent ? parent->size() : vec2(0);
    _sizeKept = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    _sizeKeptAtWrite = gSizeWrites;
    _sizeKeptInShape = shape;
    return _sizeKept;
}

Rect RectTransform::rect() const {
    const vec2 s = size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

vec2 RectTransform::anchorReference() const {
    const RectTransform* parent = parentRect();
    return anchorReferenceIn(parent ? std::optional<Rect>(parent->rect()) : std::nullopt);
}

vec2 RectTransform::anchorReferenceIn(const std::optional<Rect>& parent) const {
    if (!parent) return vec2(0);
    const Rect& r = *parent;
    const vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return vec2(r.x, r.y) + anchor * vec2(r.width, r.height);
}

Rect RectTransform::rectIn(const std::optional<Rect>& parent) const {
    const vec2 s = _fixedSize ? *_fixedSize
                              : (parent ? vec2(parent->width, parent->height) : vec2(0)) * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

std::optional<Rect> RectTransform::parentRectangle() const {
    const RectTransform* parent = parentRect();
    return parent ? std::optional<Rect>(parent->rect()) : std::nullopt;
}

void RectTransform::readBackMoveIn(const std::optional<Rect>& parent) {
    const vec2 local(transform().localPosition());
    if (_written && local != *_written) _anchoredPosition = local - anchorReferenceIn(parent);
}

vec2 RectTransform::anchoredPosition() const {
    const vec2 local(transform().localPosition());
    if (_written && local != *_written) return local - anchorReference();
    return _anchoredPosition;
}

void RectTransform::applyLayout() { applyLayoutIn(parentRectangle()); }

void RectTransform::applyLayoutIn(const std::optional<Rect>& parent) {
    if (_fixedSize) return;
    const vec3 current = transform().localPosition();
    // Laid out again in the same rectangle, unmoved and unchanged, the element would be written where it stands.
    if (standsIn(parent, vec2(current))) return;
    _fieldsChanged = false;
    _laidIn = parent;
    const vec2 reference = anchorReferenceIn(parent);
    // A move of the transform itself since the layout last wrote it is a new anchored position.
    if (_written && vec2(current) != *_written) _anchoredPosition = vec2(current) - reference;
    const vec2 local = reference + _anchoredPosition;
    if (vec2(current) != local) transform().setLocalPosition({local, current.z});
    _written = local;
}

// A change of the fields keeps a move of the transform made since the last layout; the parent's rectangle, which
// none of them changes, is worked out once for reading that move back and for the layout after it.
template <typename Change>
void RectTransform::relayout(Change change) {
    const std::optional<Rect> parent = parentRectangle();
    readBackMoveIn(parent);
    const vec2 anchorMin = _anchorMin, anchorMax = _anchorMax, sizeDelta = _sizeDelta;
    change();
    if (_anchorMin != anchorMin || _anchorMax != anchorMax || _sizeDelta != sizeDelta) SizesWritten();
    fieldsWritten();
    applyLayoutIn(parent);
}

void RectTransform::setAnchorMin(vec2 anchor) {
    relayout([&] { _anchorMin = anchor; });
}

void RectTransform::setAnchorMax(vec2 anchor) {
    relayout([&] { _anchorMax = anchor; });
}

void RectTransform::setAnchors(vec2 min, vec2 max) {
    relayout([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}

void RectTransform::setPivot(vec2 pivot) {
    relayout([&] { _pivot = pivot; });
}

void RectTransform::setAnchoredPosition(vec2 position) {
    // Laid out here in the rectangle its parent has now, the element needs no visit of the next layout unless
    // something else marked it: its size, which its children are laid out in, does not follow its position, and a
    // parent whose rectangle changes marks its children itself.
    const bool marked = markedForLayout();
    // The new position replaces any move of the transform before it, rather than being read back over by it.
    _written.reset();
    _anchoredPosition = position;
    fieldsWritten();
    applyLayout();
    if (!marked) unmarkForLayout();
}

void RectTransform::setSizeDelta(vec2 size) {
    relayout([&] { _sizeDelta = size; });
}

void RectTransform::setSize(int axis, float size) {
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->size()[axis] : 0.0f;
    vec2 delta = _sizeDelta;
    delta[axis] = size - parentSize * (_anchorMax[axis] - _anchorMin[axis]);
    setSizeDelta(delta);
}

void RectTransform::stretch() {
    SizesWritten();
    _written.reset();
    _anchorMin = vec2(0);
    _anchorMax = vec2(1);
    _anchoredPosition = vec2(0);
    _sizeDelta = vec2(0);
    fieldsWritten();
    applyLayout();
}

std::array<vec2, 4> RectTransform::screenCorners() const {
    const Rect r = rect();
    const mat4 m = transform().localToWorld();
    auto at = [&](float x, float y) { return vec2(m * vec4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect RectTransform::screenRect() const {
    const auto corners = screenCorners();
    vec2 lo = corners[0], hi = corners[0];
    for (const vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<vec2> RectTransform::screenToLocal(vec2 screenPoint) const {
    const mat4 m = transform().localToWorld();
    // Only the plane of the canvas matters: a scale of zero along x or y leaves nothing to hit.
    const glm::mat2 plane{vec2(m[0]), vec2(m[1])};
    const float det = glm::determinant(plane);
    if (std::abs(det) < 1e-9f) return std::nullopt;
    return glm::inverse(plane) * (screenPoint - vec2(m[3]));
}

bool RectTransform::containsScreenPoint(vec2 screenPoint) const {
    const auto local = screenToLocal(screenPoint);
    if (!local) return false;
    const Rect r = rect();
    return local->x >= r.x && local->x <= r.x + r.width && local->y >= r.y && local->y <= r.y + r.height;
}

}  // namespace engine
