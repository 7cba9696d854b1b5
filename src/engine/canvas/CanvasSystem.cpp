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

#include <fmt/format.h>

#include <algorithm>

namespace engine {

CanvasSystem::CanvasSystem(World& world) : _world(world), _events(*this) {
    // Canvases that woke before the system was there.
    for (Canvas* canvas : world.findObjectsOfType<Canvas>(true))
        if (canvas->awoken()) _awake.push_back(canvas);
}

CanvasSystem::~CanvasSystem() = default;

void CanvasSystem::add(Canvas& canvas) {
    if (std::find(_awake.begin(), _awake.end(), &canvas) == _awake.end()) _awake.push_back(&canvas);
}

void CanvasSystem::remove(Canvas& canvas) { std::erase(_awake, &canvas); }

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

}  // namespace

std::vector<Canvas*> CanvasSystem::canvases() const {
    std::vector<std::pair<std::vector<std::size_t>, Canvas*>> placed;
    for (Canvas* c : _awake)
        if (c->isActiveAndEnabled() && c->gameObject().isAttached() && c->isRoot()) placed.emplace_back(ScenePlace(*c), c);
    std::sort(placed.begin(), placed.end());
    std::vector<Canvas*> roots;
    for (const auto& [place, c] : placed) roots.push_back(c);
    // Equal orders keep the order of the scene.
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t i = 0; i < roots.size(); ++i) order.emplace_back(roots[i]->sortingOrder(), i);
    std::sort(order.begin(), order.end());
    std::vector<Canvas*> sorted;
    for (const auto& [sortingOrder, index] : order) sorted.push_back(roots[index]);
    return sorted;
}

namespace {
/// Lays out an object and what lies below it, `parent` being the rectangle of the object's parent (none when it
/// has none). Groups arrange their children before those are laid out; nothing below changes a rectangle above.
void LayOut(GameObject& object, const std::optional<Rect>& parent) {
    RectTransform* rect = RectOf(object);
    if (rect) rect->applyLayoutIn(parent);
    for (LayoutGroup* group : object.getComponents<LayoutGroup>())
        if (group->isActiveAndEnabled()) World::safeCall("layout", [&] { group->arrange(); });
    const std::optional<Rect> own = rect ? std::optional<Rect>(rect->rectIn(parent)) : std::nullopt;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (GameObject& child = object.child(i); child.activeSelf()) LayOut(child, own);
}
}  // namespace

void CanvasSystem::layout() {
    for (Canvas* canvas : canvases()) {
        canvas->fitScreen(_screen);
        const RectTransform* rect = RectOf(canvas->gameObject());
        const RectTransform* above = rect ? rect->parentRect() : nullptr;
        LayOut(canvas->gameObject(), above ? std::optional<Rect>(above->rect()) : std::nullopt);
    }
}

void CanvasSystem::walk(const std::function<void(const Visit&)>& visit) const {
    for (Canvas* canvas : canvases()) {
        DrawContext context;
        context.canvasScale = canvas->scaleFactor();
        context.sprites = const_cast<SpriteAtlas*>(&_sprites);
        context.fonts = &FontLibrary::shared();
        context.alpha = 1;
        // Groups above the canvas count too.
        if (GameObject* parent = canvas->gameObject().parent()) {
            context.alpha = CanvasGroup::AlphaOf(*parent);
        }
        const bool blocks = canvas->gameObject().parent() ? CanvasGroup::BlocksAt(*canvas->gameObject().parent()) : true;
        walkNode(canvas->gameObject(), context, blocks, canvas->scaleFactor(), visit);
    }
}

void CanvasSystem::walkNode(GameObject& object, DrawContext context, bool blocks, float canvasScale,
                            const std::function<void(const Visit&)>& visit) const {
    if (!object.activeInHierarchy()) return;
    for (CanvasGroup* group : object.getComponents<CanvasGroup>())
        if (group->enabled()) {
            context.alpha *= group->alpha();
            blocks = blocks && group->blocksRaycasts();
        }
    context.toScreen = object.transform().localToWorld();
    visit({object, context, blocks});
    if (object.getComponent<RectMask>() && RectOf(object)) {
        const Rect r = RectOf(object)->screenRect();
        context.clip = {std::max(context.clip.x, r.x), std::max(context.clip.y, r.y), std::min(context.clip.z, r.x + r.width),
                        std::min(context.clip.w, r.y + r.height)};
    }
    for (GameObject* child : object.children()) walkNode(*child, context, blocks, canvasScale, visit);
}

const CanvasMesh& CanvasSystem::buildMesh() {
    layout();
    _mesh.clear();
    const int generation = FontLibrary::shared().atlasGeneration();
    walk([&](const Visit& v) {
        for (Graphic* g : v.object.getComponents<Graphic>())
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
        for (Graphic* g : v.object.getComponents<Graphic>())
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
