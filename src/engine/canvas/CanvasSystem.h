#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/World.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasRenderer;
class Graphic;
class LayoutGroup;
class RectTransform;
struct LayoutMarks;

/// The interface's part of the frame: lays out every canvas after the late step, draws them after the scene in
/// one batch, and hit-tests taps for the event system. Until a window reports its size it assumes 1280 x 720.
class CanvasSystem final : public WorldSystem {
public:
    explicit CanvasSystem(World& world);
    ~CanvasSystem() override;

    World& world() const { return _world; }

    /// The window's size in pixels; the window calls it when it opens and whenever it changes.
    void setScreenSize(vec2 pixels);
    vec2 screenSize() const { return _screen; }

    /// Where pictures and fonts are looked up by resource path.
    void addAssetFolder(const std::filesystem::path& folder);

    EventSystem& events() { return _events; }
    SpriteAtlas& sprites() { return _sprites; }

    /// Canvases tell the system when they wake and when they go.
    void add(Canvas& canvas);
    void remove(Canvas& canvas);

    /// Lays out every canvas now: sizes, anchors and layout groups.
    void layout();
    /// How many elements the last layout visited: those it had to lay out again and those with layout groups.
    std::uint32_t lastLaidOut() const { return _laidOut; }
    /// The shown root canvases, in drawing order.
    std::vector<Canvas*> canvases() const;

    /// The vertices of the whole interface, as the next draw would send them.
    const CanvasMesh& buildMesh();
    int lastDrawCalls() const;

    /// The object whose graphic is top-most at a screen point among those that take taps, or null.
    GameObject* raycast(vec2 position) const;

    /// Whether a player can see the object: active, under no group faded to 0, not scaled to nothing, and on a
    /// shown canvas.
    bool isShown(const GameObject& object) const;

    /// One line for each shown element: its path, its label's text in quotes, and its screen rectangle.
    std::string describeTree();

    void afterLateUpdate() override { layout(); }
    void render() override;
    void shutdown() override;

private:
    struct Visit {
        GameObject& object;
        const DrawContext& context;
        bool blocks;
        std::span<Graphic* const> graphics;
    };
    void walk(const std::function<void(const Visit&)>& visit) const;

    /// One object of a canvas's tree, in the order of a walk from the canvas down: what the layout and the drawing
    /// look up on it, found once while the tree keeps its shape.
    struct Node {
        GameObject* object;
        RectTransform* rect;
        int parent;         ///< Index of the parent's node, -1 for the canvas.
        std::uint32_t end;  ///< One past the last node below this one.
        std::uint32_t layoutGroups, layoutGroupCount;
        std::uint32_t groups, groupCount;
        std::uint32_t graphics, graphicCount;
        bool masks;
    };
    /// A root canvas and the range of its nodes.
    struct Plan {
        Canvas* canvas;
        std::uint32_t first, end;
        /// The rectangle above the canvas that the last layout worked in, if any.
        mutable std::optional<Rect> top;
    };
    /// Finds the canvases' trees again when the world's hierarchy changed since they were last found.
    void refreshPlans() const;
    void planNode(GameObject& object, int parent) const;
    /// Whether a node's layout groups arrange its children in every layout, whether or not it is marked.
    bool arrangesEachTime(const Node& node) const;
    /// The plans of the shown root canvases, in drawing order.
    const std::vector<const Plan*>& shownPlans() const;
    /// Lays out the marked nodes of one canvas's tree and clears their marks.
    void layout(const Plan& plan);
    /// Marks the children of a node whose rectangle changed.
    void markChildren(std::uint32_t node);

    World& _world;
    vec2 _screen{1280, 720};
    EventSystem _events;
    SpriteAtlas _sprites;
    CanvasMesh _mesh;
    std::unique_ptr<CanvasRenderer> _renderer;
    /// Every awake canvas, in no order: the interface is laid out twice a frame, and a search of the whole scene
    /// for its canvases would cost more than the layout.
    std::vector<Canvas*> _awake;

    void forgetPlans() {
        _seenHierarchy = ~std::uint64_t{0};
        _coarse = true;
    }

    // The trees of the root canvases in scene order: the order is found again whenever the world's tree changed
    // shape, the trees when the interface's did.
    mutable std::uint64_t _seenHierarchy = ~std::uint64_t{0};
    mutable std::uint64_t _seenInterface = ~std::uint64_t{0};
    mutable bool _coarse = true;
    mutable std::vector<Plan> _plans;
    mutable std::vector<Node> _nodes;
    mutable std::vector<LayoutGroup*> _layoutGroups;
    mutable std::vector<CanvasGroup*> _groups;
    mutable std::vector<Graphic*> _graphics;
    mutable std::vector<const Plan*> _shown;
    // Which nodes the layout must visit: those whose rectangle's fields, transform or parent's rectangle changed
    // since they were last laid out. Only a marked node's objects are read; most stand still frame after frame.
    std::shared_ptr<LayoutMarks> _marks;
    std::uint32_t _laidOut = 0;
    // Each node's rectangle as the last layout of it left it, read by its children: those of a node without
    // children stay empty. Scratch of the drawing: the context that each node's children start from, and whether
    // it takes taps.
    mutable std::vector<std::optional<Rect>> _rects;
    mutable std::vector<DrawContext> _contexts;
    mutable std::vector<char> _blocks;
};

}  // namespace engine
