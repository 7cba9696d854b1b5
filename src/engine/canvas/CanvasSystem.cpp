#include "engine/canvas/CanvasSystem.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasRenderer.h"
#include "engine/canvas/FontLibrary.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/RememberedCast.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

CanvasSystem::CanvasSystem(World& world) : _world(world), _events(*this), _marks(std::make_shared<LayoutMarks>()) {
    // Canvases that woke before the system was there.
    for (Canvas* canvas : world.findObjectsOfType<Canvas>(true))
        if (canvas->awoken()) _awake.push_back(canvas);
}

CanvasSystem::~CanvasSystem() = default;

void CanvasSystem::add(Canvas& canvas) {
    if (std::find(_awake.begin(), _awake.end(), &canvas) == _awake.end()) _awake.push_back(&canvas);
    forgetPlans();
}

void CanvasSystem::remove(Canvas& canvas) {
    std::erase(_awake, &canvas);
    forgetPlans();
}

void CanvasSystem::setScreenSize(vec2 pixels) {
    _screen = pixels;
    layout();
}

void CanvasSystem::addAssetFolder(const std::filesystem::path& folder) {
    _sprites.addSearchFolder(folder);
    FontLibrary::shared().addSearchFolder(folder / "Fonts");
}

namespace {

/// Where a component stands in the scene: the sibling indices from its root down, then its index on the object.
/// Sorted, these give the order in which a search of the scene meets the components.
std::vector<std::size_t> ScenePlace(const Component& component) {
    std::vector<std::size_t> place;
    const auto& components = component.gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &component) place.push_back(i);
    for (GameObject* o = &component.gameObject(); o; o = o->parent())
        place.push_back(static_cast<std::size_t>(o->siblingIndex()));
    std::reverse(place.begin(), place.end());
    return place;
}

/// The first node from `from` on whose mark is set, or `end`. Most of the interface stands still from frame to frame,
/// so the marks are passed over eight at a time.
std::uint32_t NextMarked(const std::vector<std::uint8_t>& marks, std::uint32_t from, std::uint32_t end) {
    for (std::uint64_t eight = 0; from + sizeof eight <= end; from += sizeof eight) {
        std::memcpy(&eight, marks.data() + from, sizeof eight);
        if (eight) break;
    }
    while (from < end && !marks[from]) ++from;
    return from;
}

}  // namespace

void CanvasSystem::refreshPlans() const {
    if (_seenHierarchy == _world.hierarchyVersion()) return;
    _seenHierarchy = _world.hierarchyVersion();
    std::vector<std::pair<std::vector<std::size_t>, Canvas*>> placed;
    for (Canvas* c : _awake)
        if (c->gameObject().isAttached() && c->isRoot()) placed.emplace_back(ScenePlace(*c), c);
    std::sort(placed.begin(), placed.end());
    bool same = !_coarse && _seenInterface == _world.interfaceVersion() && placed.size() == _plans.size();
    for (std::size_t i = 0; same && i < placed.size(); ++i) same = placed[i].second == _plans[i].canvas;
    if (same) return;
    _seenInterface = _world.interfaceVersion();
    // The elements of the trees found before mark nothing from here on.
    ++_marks->trees;
    _plans.clear();
    _nodes.clear();
    _layoutGroups.clear();
    _groups.clear();
    _graphics.clear();
    for (const auto& [place, c] : placed) {
        const auto first = static_cast<std::uint32_t>(_nodes.size());
        planNode(c->gameObject(), -1);
        _plans.push_back({c, first, static_cast<std::uint32_t>(_nodes.size())});
    }
    // Only the changes around rectangles count towards the interface's version: a tree with an object that has
    // none is found again whenever anything in the world changes shape.
    _coarse = std::any_of(_nodes.begin(), _nodes.end(), [](const Node& node) { return !node.rect; });
    // Every node of trees found anew is laid out once.
    _marks->marks.assign(_nodes.size(), LayoutMarks::kWritten);
    for (std::size_t i = 0; i < _nodes.size(); ++i)
        if (arrangesEachTime(_nodes[i])) _marks->marks[i] |= LayoutMarks::kArranges;
    _rects.assign(_nodes.size(), std::nullopt);
    _contexts.assign(_nodes.size(), DrawContext{});
    _blocks.assign(_nodes.size(), 0);
}

void CanvasSystem::planNode(GameObject& object, int parent) const {
    const auto index = static_cast<int>(_nodes.size());
    Node node{};
    node.object = &object;
    node.parent = parent;
    node.layoutGroups = static_cast<std::uint32_t>(_layoutGroups.size());
    node.groups = static_cast<std::uint32_t>(_groups.size());
    node.graphics = static_cast<std::uint32_t>(_graphics.size());
    // One pass over the object's components finds all that the plan keeps of it, each kind in the components'
    // order, where a search for each kind read them all again and gathered its finds in a list of its own.
    bool hasMask = false;
    for (const auto& owned : object.components()) {
        Component* component = owned.get();
        if (component->ended()) continue;
        if (!node.rect) node.rect = RememberedCast<RectTransform>(component);
        if (auto* group = RememberedCast<LayoutGroup>(component)) _layoutGroups.push_back(group);
        if (auto* group = RememberedCast<CanvasGroup>(component)) _groups.push_back(group);
        if (auto* graphic = RememberedCast<Graphic>(component)) _graphics.push_back(graphic);
        hasMask = hasMask || RememberedCast<RectMask>(component);
    }
    if (node.rect) node.rect->markAt(_marks, static_cast<std::uint32_t>(index));
    node.layoutGroupCount = static_cast<std::uint32_t>(_layoutGroups.size()) - node.layoutGroups;
    node.groupCount = static_cast<std::uint32_t>(_groups.size()) - node.groups;
    node.graphicCount = static_cast<std::uint32_t>(_graphics.size()) - node.graphics;
    node.masks = node.rect && hasMask;
    _nodes.push_back(node);
    // An inactive child and what lies below it take no part in the layout, nor in the drawing.
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (GameObject& child = object.child(i); child.activeSelf()) planNode(child, index);
    _nodes[static_cast<std::size_t>(index)].end = static_cast<std::uint32_t>(_nodes.size());
}

bool CanvasSystem::arrangesEachTime(const Node& node) const {
    // A group with no active child has nothing to place, and only one that fits its size to its content does
    // anything; a child that wakes or comes changes the tree, which is then found again, and a group's setting
    // written marks its node.
    const bool hasChildren = node.end > static_cast<std::uint32_t>(&node - _nodes.data()) + 1;
    for (std::uint32_t g = node.layoutGroups; g < node.layoutGroups + node.layoutGroupCount; ++g)
        if (hasChildren || _layoutGroups[g]->fitsContent()) return true;
    return false;
}

const std::vector<const CanvasSystem::Plan*>& CanvasSystem::shownPlans() const {
    refreshPlans();
    _shown.clear();
    for (const Plan& plan : _plans)
        if (plan.canvas->isActiveAndEnabled()) _shown.push_back(&plan);
    // Equal orders keep the order of the scene. The canvases are a handful: sorted by insertion, which keeps equals
    // in order, without the buffer from the heap that a stable sort takes at every layout.
    for (std::size_t i = 1; i < _shown.size(); ++i)
        for (std::size_t j = i; j > 0 && _shown[j]->canvas->sortingOrder() < _shown[j - 1]->canvas->sortingOrder(); --j)
            std::swap(_shown[j], _shown[j - 1]);
    return _shown;
}

std::vector<Canvas*> CanvasSystem::canvases() const {
    std::vector<Canvas*> sorted;
    for (const Plan* plan : shownPlans()) sorted.push_back(plan->canvas);
    return sorted;
}

void CanvasSystem::layout() {
    _laidOut = 0;
    for (const Plan* plan : shownPlans()) {
        plan->canvas->fitRoot(_screen, _nodes[plan->first].rect);
        layout(*plan);
    }
}

// Lays out a canvas's tree from the top: an object's rectangle, then its groups, which arrange its children before
// those are laid out, each child in the rectangle of its parent; nothing below changes a rectangle above. An
// unmarked node would be laid out where it stands, in the rectangle its parent kept: the pass reads its mark alone.
void CanvasSystem::layout(const Plan& plan) {
    std::vector<std::uint8_t>& marks = _marks->marks;
    const RectTransform* rect = _nodes[plan.first].rect;
    const RectTransform* above = rect ? rect->parentRect() : nullptr;
    const std::optional<Rect> top = above ? std::optional<Rect>(above->rect()) : std::nullopt;
    if (top != plan.top) {
        plan.top = top;
        marks[plan.first] |= LayoutMarks::kWritten;
    }
    for (std::uint32_t i = NextMarked(marks, plan.first, plan.end); i < plan.end; i = NextMarked(marks, i + 1, plan.end)) {
        ++_laidOut;
        const Node& node = _nodes[i];
        const std::optional<Rect>& parent = node.parent < 0 ? top : _rects[static_cast<std::size_t>(node.parent)];
        const bool written = (marks[i] & LayoutMarks::kWritten) != 0;
        if (written && node.rect) node.rect->applyLayoutIn(parent);
        // The layout's own write of the position marked the node again.
        marks[i] &= ~LayoutMarks::kWritten;
        for (std::uint32_t g = node.layoutGroups; g < node.layoutGroups + node.layoutGroupCount; ++g)
            if (LayoutGroup* group = _layoutGroups[g]; group->isActiveAndEnabled())
                World::safeCall("layout", [&] { group->arrange(); });
        // Only the children read a node's rectangle, and most nodes are leaves. A group that sized its own node
        // marked it again: its rectangle is worked out anew now, as its children are laid out in it next.
        if (node.end == i + 1 || !(written || (marks[i] & LayoutMarks::kWritten))) continue;
        const std::optional<Rect> laidOut = node.rect ? std::optional<Rect>(node.rect->rectIn(parent)) : std::nullopt;
        if (laidOut == _rects[i]) continue;
        _rects[i] = laidOut;
        markChildren(i);
    }
}

void CanvasSystem::markChildren(std::uint32_t node) {
    for (std::uint32_t child = node + 1; child < _nodes[node].end; child = _nodes[child].end)
        _marks->marks[child] |= LayoutMarks::kWritten;
}

void CanvasSystem::walk(const std::function<void(const Visit&)>& visit) const {
    for (const Plan* plan : shownPlans()) {
        const Canvas& canvas = *plan->canvas;
        DrawContext top;
        top.canvasScale = canvas.scaleFactor();
        top.sprites = const_cast<SpriteAtlas*>(&_sprites);
        top.fonts = &FontLibrary::shared();
        top.alpha = 1;
        // Groups above the canvas count too.
        GameObject* above = canvas.gameObject().parent();
        if (above) top.alpha = CanvasGroup::AlphaOf(*above);
        const bool topBlocks = above ? CanvasGroup::BlocksAt(*above) : true;
        for (std::uint32_t i = plan->first; i < plan->end;) {
            const Node& node = _nodes[i];
            if (!node.object->activeInHierarchy()) {
                i = node.end;
                continue;
            }
            const auto parent = static_cast<std::size_t>(node.parent);
            DrawContext& context = _contexts[i];
            context = node.parent < 0 ? top : _contexts[parent];
            bool blocks = node.parent < 0 ? topBlocks : _blocks[parent] != 0;
            for (std::uint32_t g = node.groups; g < node.groups + node.groupCount; ++g)
                if (const CanvasGroup* group = _groups[g]; group->enabled()) {
                    context.alpha *= group->alpha();
                    blocks = blocks && group->blocksRaycasts();
                }
            context.toScreen = node.object->transform().localToWorld();
            visit({*node.object, context, blocks, {_graphics.data() + node.graphics, node.graphicCount}});
            // A mask clips what lies below it, not itself.
            if (node.masks) {
                const Rect r = node.rect->screenRect();
                context.clip = {std::max(context.clip.x, r.x), std::max(context.clip.y, r.y),
                                std::min(context.clip.z, r.x + r.width), std::min(context.clip.w, r.y + r.height)};
            }
            _blocks[i] = blocks;
            ++i;
        }
    }
}

const CanvasMesh& CanvasSystem::buildMesh() {
    layout();
    _mesh.clear();
    const int generation = FontLibrary::shared().atlasGeneration();
    walk([&](const Visit& v) {
        for (Graphic* g : v.graphics)
            if (g->isActiveAndEnabled()) World::safeCall("drawing the interface", [&] { g->populate(_mesh, v.context); });
    });
    // Emptying the glyph atlas midway voids what was written before: write it again.
    if (FontLibrary::shared().atlasGeneration() != generation) return buildMesh();
    _mesh.finish();
    return _mesh;
}

int CanvasSystem::lastDrawCalls() const { return _renderer ? _renderer->drawCalls() : 0; }

void CanvasSystem::render() {
    buildMesh();
    if (!_renderer) _renderer = std::make_unique<CanvasRenderer>();
    _renderer->draw(_mesh, _screen, _sprites, FontLibrary::shared());
}

void CanvasSystem::shutdown() { _renderer.reset(); }

GameObject* CanvasSystem::raycast(vec2 position) const {
    GameObject* top = nullptr;
    walk([&](const Visit& v) {
        if (!v.blocks) return;
        const vec4& clip = v.context.clip;
        if (position.x < clip.x || position.y < clip.y || position.x > clip.z || position.y > clip.w) return;
        for (Graphic* g : v.graphics)
            if (g->isActiveAndEnabled() && g->raycastTarget() && g->rectTransform().containsScreenPoint(position)) {
                top = &v.object;
                return;
            }
    });
    return top;
}

bool CanvasSystem::isShown(const GameObject& object) const {
    if (!object.activeInHierarchy() || CanvasGroup::AlphaOf(object) <= 0) return false;
    const vec3 scale = object.transform().lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    const Canvas* canvas = object.getComponentInParent<Canvas>();
    if (!canvas) return false;
    for (const GameObject* o = &canvas->gameObject(); o; o = o->parent())
        if (const Canvas* c = o->getComponent<Canvas>(); c && !c->isActiveAndEnabled()) return false;
    return true;
}

std::string CanvasSystem::describeTree() {
    layout();
    std::string out;
    walk([&](const Visit& v) {
        RectTransform* rect = RectOf(v.object);
        if (!rect || v.context.alpha <= 0 || !isShown(v.object)) return;
        std::string path = v.object.name();
        for (GameObject* p = v.object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
        const Rect r = rect->screenRect();
        std::string text;
        if (Label* label = v.object.getComponent<Label>()) text = fmt::format(" \"{}\"", label->shownText());
        out += fmt::format("{}{} [{:.0f} {:.0f} {:.0f} {:.0f}]\n", path, text, r.x, r.y, r.width, r.height);
    });
    return out;
}

}  // namespace engine
