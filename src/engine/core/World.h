#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

/// An engine facility that takes part in the frame: physics, animation, the canvas, drawing, sound.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void beginFrame() {}
    /// After the components' fixedUpdate; the physics step happens here.
    virtual void fixedStep(float deltaTime) { (void)deltaTime; }
    /// After update and the routines: animation and tweens.
    virtual void afterUpdate() {}
    /// After lateUpdate: layout, sound listener, interpolated poses.
    virtual void afterLateUpdate() {}
    /// Drawing; skipped for frames that nobody looks at.
    virtual void render() {}
    /// The world is about to destroy everything.
    virtual void shutdown() {}
};

/// The stamps that the transforms of one world hand out (Transform::version and localVersion): each larger than the
/// last, and none that another series hands out, as each takes its stamps from a range of its own. Only one thread
/// at a time moves the transforms of a world, so a stamp needs no atomic step, which cost as much as the move it marks.
class StampSeries {
public:
    std::uint64_t next() {
        if (_last == _end) takeRange();
        return ++_last;
    }

private:
    void takeRange();

    std::uint64_t _last = 0, _end = 0;  ///< Stamps up to `_end` are this series' to hand out after `_last`.
};

/// Holds the scenes' objects and steps frames. One frame: start steps, fixed steps (fixedUpdate, physics, their
/// routines), update, routines, lateUpdate, drawing, end-of-frame routines, then the deferred destructions.
class World final {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    Scheduler& scheduler() { return _scheduler; }

    /// Steps one frame that took `realSeconds`; draws only when `draw`.
    void frame(double realSeconds, bool draw = true);
    std::int64_t frameCount() const { return _time.frameCount(); }
    /// Draws the world as it stands, without stepping it: for pictures that must not change the outcome.
    void draw();

    /// A new active root object in the active scene; it is awake when this returns.
    GameObject& createObject(std::string name);
    /// A new object outside the world: its components do not wake until it is adopted.
    std::unique_ptr<GameObject> createDetached(std::string name);
    /// Places a detached object at the top of `scene` (the active scene by default) and wakes it if active.
    GameObject& adoptRoot(std::unique_ptr<GameObject> object, int scene = kActiveScene);
    static constexpr int kActiveScene = -100;

    /// Keeps the root of `object` through scene loads.
    void dontDestroyOnLoad(GameObject& object);

    int activeScene() const { return _activeScene; }
    void setActiveScene(int scene) { _activeScene = scene; }
    /// Destroys every object of `scene` now, with their destroy steps.
    void unloadScene(int scene);

    std::vector<GameObject*> roots() const;
    std::vector<GameObject*> roots(int scene) const;

    /// An active object by name or by path "Root/Child"; the first in hierarchy order.
    GameObject* find(std::string_view path) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& root : _roots)
            if (T* found = root->getComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : _roots) {
            auto more = root->getComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }

    /// Destroys every object now, the scenes' first and the persistent ones last, with their destroy steps.
    void destroyAll();

    /// Tells every component that the application was paused or resumed.
    void setPaused(bool paused);
    bool paused() const { return _paused; }
    /// Tells every component that the application ends.
    void quit();

    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        registerSystem(typeid(T), ref);
        _systems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* system() const {
        return static_cast<T*>(findSystem(typeid(T)));
    }

    /// Runs `action` at the end of this frame, after the destructions: where scene changes take effect.
    void atEndOfFrame(std::function<void()> action) { _endOfFrameActions.push_back(std::move(action)); }

    /// Calls `action`, logging an exception that it raises as having ended `where`.
    static void safeCall(std::string_view where, const std::function<void()>& action);

    /// Changes whenever an object joins or leaves the tree, changes its parent, its sibling order or its active
    /// state, or gains or loses a component: lets a cache of the tree's shape (the interface's) know when to refresh.
    std::uint64_t hierarchyVersion() const { return _hierarchyVersion; }
    /// The same, counting only such changes to an object that places interface elements (a rectangle) or whose
    /// parent does: effects and shells come and go all the time, the interface's tree seldom.
    std::uint64_t interfaceVersion() const { return _interfaceVersion; }

    /// Changes whenever an object whose moves count (Transform::countMoves) changes its layer or its parent: what
    /// the physics world binds colliders by.
    std::uint64_t countedShapeVersion() const { return _countedShapeVersion; }

    /// Hands over the watched transforms whose world pose went stale since last taken (Transform::watchMoves), each
    /// once and in the order they went stale, and works out their poses anew: each is listed again at its next move.
    void takeStaleWatched(std::vector<Transform*>& into);

    /// The world of the running game, for code that has no object at hand. Tests may make several worlds.
    static World* current();
    static void setCurrent(World* world);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void listStaleWatched(Transform& transform) { _staleWatched.push_back(&transform); }
    void forgetStaleWatched(Transform& transform);

    void activated(Component& component);
    void deactivated(Component& component);
    void wake(Component& component);
    void queueStart(Component& component);
    void runStarts();
    void registerSystem(const std::type_info& type, WorldSystem& system);
    WorldSystem* findSystem(const std::type_info& type) const {
        // Casts and steps look their system up on every call. A type's record is nearly always one object, so
        // its address finds it before the comparison of names that a record repeated across libraries needs.
        for (const auto& [known, system] : _systemsByType)
            if (known == &type) return system;
        for (const auto& [known, system] : _systemsByType)
            if (*known == type) return system;
        return nullptr;
    }
    void queueDestroy(Object& object);
    void flushDestroyed();
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    void endComponent(Component& component, bool wasActive);
    void compactLive();
    /// Adds the component just placed last in `_live` to the lists of the frame steps that it takes, not stepping
    /// yet.
    void enlist(Component& component);
    /// Brings the component's marks in the lists of its frame steps up to date with its flags.
    void restep(const Component& component);
    /// Marks the component at `place` in `_live` as stepped or not in each list of takers it is on.
    void setStepping(std::size_t place, bool stepping);

    /// Visits the started, enabled components that take `frameStep` (one of Component's step bits), or all of them.
    template <class F>
    void forEachLive(std::uint8_t frameStep, F&& step);
    static constexpr std::uint8_t kEveryComponent = 0;

    /// First, so that it outlives every object: a transform stamps its parent's chain when it leaves it.
    StampSeries _transformStamps;
    Time _time;
    Scheduler _scheduler;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _live;  ///< Awake components in order of waking; null where one left.
    /// The components that take one frame step (fixed, update or late), in order of waking: a step visits those
    /// alone, not the thousands that take none. Beside each, 1 while it is started and enabled, which the step
    /// calls: read in place of the component's own flags, so that a step touches only the components it calls.
    /// The step walks both lists in order; looking each taker up in `_live` cost a cache miss a taker.
    struct StepTakers {
        std::vector<Component*> components;
        std::vector<std::uint8_t> stepping;
    };
    StepTakers _stepTakers[3];
    static constexpr std::uint32_t kTakesNot = ~std::uint32_t{0};
    /// By place in `_live`: the component's place in each step's takers, or kTakesNot.
    std::vector<std::array<std::uint32_t, 3>> _takerPlaces;
    std::size_t _liveHoles = 0;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<std::shared_ptr<Life>> _pendingDestroy;
    std::vector<std::unique_ptr<WorldSystem>> _systems;
    /// A handful of systems, each under the type it was added as; the latest added wins.
    std::vector<std::pair<const std::type_info*, WorldSystem*>> _systemsByType;
    double _fixedAccumulator = 0;
    std::vector<std::function<void()>> _endOfFrameActions;
    int _activeScene = 0;
    bool _paused = false;
    bool _shuttingDown = false;
    std::uint64_t _hierarchyVersion = 0;
    std::uint64_t _interfaceVersion = 0;
    std::uint64_t _countedShapeVersion = 0;
    std::vector<Transform*> _staleWatched;
};

}  // namespace engine
