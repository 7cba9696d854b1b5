/*
 * Carries components from waking through start and the frame steps to destruction, and owns the
 * root objects. A waking component gets a place in `_live` and in the list of each frame step it
 * takes; its mark there follows its flags through restep, and the frame steps read that mark
 * alone. Destruction queued during a frame waits until frame() flushes it, while unloadScene and
 * destroyAll destroy at once. Component hooks run inside try blocks, so one that throws is logged
 * and the others still run. Places in `_live` are nulled, not erased, until compactLive closes the
 * gaps.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/MoveCount.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {
World* gCurrent = nullptr;

void LogStepException(const char* step, Component& c) {
    Log::exception(fmt::format("{}.{} on '{}'", c.typeName(), step, c.gameObject().name()), std::current_exception());
}
}  // namespace

World::World() : _scheduler(_time) {
    // A world made while another is current leaves it so; setCurrent switches between them.
    if (!gCurrent) gCurrent = this;
}

World::~World() {
    // Objects go while the scheduler and the systems still exist: endComponent stops routines
    // through the scheduler, and destroy hooks may look up a system.
    destroyAll();
    _shuttingDown = true;
    _scheduler.stopAll();
    _systems.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::current() { return gCurrent; }
void World::setCurrent(World* world) { gCurrent = world; }

void World::safeCall(std::string_view where, const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        Log::exception(where, std::current_exception());
    }
}

GameObject& World::createObject(std::string name) { return adoptRoot(createDetached(std::move(name))); }

std::unique_ptr<GameObject> World::createDetached(std::string name) {
    return std::make_unique<GameObject>(*this, std::move(name));
}

GameObject& World::adoptRoot(std::unique_ptr<GameObject> object, int scene) {
    // A parent or a scene means that the object already has its place in a tree, and a second
    // owner would free it twice.
    if (object->_parent || object->_rootScene != kDetached) throw std::logic_error("adoptRoot takes a detached object");
    GameObject& ref = *object;
    ref._rootScene = scene == kActiveScene ? _activeScene : scene;
    // The object joins `_roots` before refreshActive, so that hooks run by its waking can already
    // find it through roots() or find().
    _roots.push_back(std::move(object));
    CountMove();
    ref.shapeChanged();
    ref.refreshActive(true);
    return ref;
}

void World::takeStaleWatched(std::vector<Transform*>& into) {
    into.clear();
    // The swap leaves `_staleWatched` with the caller's emptied buffer, so a caller that passes
    // the same vector each time lets both keep their capacity.
    into.swap(_staleWatched);
    for (Transform* t : into) {
        t->_listed = false;
        t->refresh();
    }
}

void World::forgetStaleWatched(Transform& transform) {
    // Only for a transform that is on the list: std::find gives end() for any other, and erasing
    // there is undefined behaviour.
    _staleWatched.erase(std::find(_staleWatched.begin(), _staleWatched.end(), &transform));
}

void World::dontDestroyOnLoad(GameObject& object) { object.root()._rootScene = kPersistentScene; }

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> list;
    for (const auto& r : _roots) list.push_back(r.get());
    return list;
}

std::vector<GameObject*> World::roots(int scene) const {
    std::vector<GameObject*> list;
    for (const auto& r : _roots)
        if (r->_rootScene == scene) list.push_back(r.get());
    return list;
}

namespace {
// Compares from the last segment upward: for "Root/Child" the object must be named "Child" and its
// parent "Root". What lies above the first segment is not looked at, so a path may begin at any
// depth of the tree.
bool MatchesPath(const GameObject& o, std::string_view path) {
    const GameObject* at = &o;
    while (true) {
        const auto slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!at || at->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        at = at->parent();
    }
}

GameObject* FindActive(GameObject& o, std::string_view path) {
    // An inactive object cuts off its whole branch; its children are not searched.
    if (!o.activeInHierarchy()) return nullptr;
    if (MatchesPath(o, path)) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* found = FindActive(o.child(i), path)) return found;
    return nullptr;
}
}  // namespace

GameObject* World::find(std::string_view path) const {
    for (const auto& root : _roots)
        if (GameObject* found = FindActive(*root, path)) return found;
    return nullptr;
}

// Wakes a component at most once, but runs the enable step each time it becomes active and
// enabled. The start step is only queued here; runStarts calls it later.
void World::activated(Component& c) {
    if (!c._awoken) {
        wake(c);
        // Waking may have deactivated the object, disabled or destroyed the component.
        if (!c._gameObject->activeInHierarchy() || c._destroyed) return;
    }
    if (c._enabled && !c._enableCalled) {
        // Set ahead of the hook, so that a nested call does not enable twice. On the first
        // enabling `_started` is still false, so restep leaves the marks at 0 and no frame step
        // reaches the component before its start.
        c._enableCalled = true;
        restep(c);
        try {
            c.onEnable();
        } catch (...) {
            LogStepException("onEnable", c);
        }
        if (!c._started) queueStart(c);
    }
}

void World::deactivated(Component& c) {
    if (c._enableCalled) {
        c._enableCalled = false;
        restep(c);
        try {
            c.onDisable();
        } catch (...) {
            LogStepException("onDisable", c);
        }
    }
    // A component that is merely disabled keeps its routines; they stop only when its object is
    // inactive.
    if (!c._gameObject->activeInHierarchy()) _scheduler.stopAllOf(c.life().get());
}

void World::wake(Component& c) {
    c._awoken = true;
    // The component takes its place before awake() runs, so that an awake that destroys it lets
    // endComponent find and clear that place.
    c._liveIndex = static_cast<std::ptrdiff_t>(_live.size());
    _live.push_back(&c);
    enlist(c);
    try {
        c.awake();
    } catch (...) {
        LogStepException("awake", c);
    }
}

void World::queueStart(Component& c) {
    if (c._startQueued) return;
    c._startQueued = true;
    _pendingStart.emplace_back(&c);
}

void World::registerSystem(const std::type_info& type, WorldSystem& system) {
    // A type that is added again only redirects the lookup: the earlier system stays in `_systems`
    // and goes on being stepped.
    for (auto& [known, registered] : _systemsByType)
        if (*known == type) {
            registered = &system;
            return;
        }
    _systemsByType.emplace_back(&type, &system);
}

void World::runStarts() {
    // Start steps may start more components.
    while (!_pendingStart.empty()) {
        // The queue is emptied before the batch runs, because a start step that queues more would
        // otherwise grow the vector being walked. The outer loop takes the newcomers within the
        // same call.
        std::vector<Ref<Component>> batch;
        batch.swap(_pendingStart);
        for (auto& ref : batch) {
            Component* c = ref.getOrNull();
            if (!c) continue;
            c->_startQueued = false;
            if (c->_started || c->_destroyed) continue;
            if (!c->_enableCalled) continue;  // queued again when enabled
            // Set before start(), so a start that throws is not tried again. With both flags now
            // true, restep marks the component for its frame steps.
            c->_started = true;
            restep(*c);
            try {
                c->start();
            } catch (...) {
                LogStepException("start", *c);
            }
        }
    }
}

// The position of the step's bit picks the list, 4 giving index 2, which matches the `1u << k`
// test in enlist. kEveryComponent is 0 and has no bit, so it walks `_live` instead, skipping the
// nulls and reading the flags, since a component that takes no frame step has no mark.
template <class F>
void World::forEachLive(std::uint8_t frameStep, F&& step) {
    if (frameStep == kEveryComponent) {
        const std::size_t count = _live.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = _live[i];
            if (!c || !c->_started || !c->_enableCalled) continue;
            step(*c);
        }
        return;
    }
    // Components that wake during the step join the lists behind `count`, and wait for the next one. The lists
    // may grow meanwhile, so they are indexed afresh each time.
    const StepTakers& takers = _stepTakers[std::countr_zero(frameStep)];
    const std::size_t count = takers.components.size();
    // The mark is read at each turn, so a component disabled or destroyed by an earlier one in the
    // same step is passed over.
    for (std::size_t i = 0; i < count; ++i)
        if (takers.stepping[i]) step(*takers.components[i]);
}

void World::frame(double realSeconds, bool draw) {
    _time.beginFrame(realSeconds);
    for (auto& s : _systems) s->beginFrame();
    runStarts();

    const float fixedDelta = _time.fixedDeltaTime();
    _fixedAccumulator += _time.deltaTime();
    // Whole fixed steps are taken from the accumulated time and the rest carries over: with a step
    // of 0.02 and a frame of 0.05 the body runs twice and leaves about 0.01. A step of zero would
    // never use the time up, hence the first test.
    while (fixedDelta > 0 && _fixedAccumulator >= fixedDelta) {
        _fixedAccumulator -= fixedDelta;
        _time.beginFixedStep();
        forEachLive(Component::kFixedStep, [](Component& c) {
            try {
                c.fixedUpdate();
            } catch (...) {
                LogStepException("fixedUpdate", c);
            }
        });
        for (auto& s : _systems) s->fixedStep(fixedDelta);
        _scheduler.resume(RoutinePhase::FixedStep);
        _time.endFixedStep();
    }

    // Fixed steps and their routines may have woken components; those start now, ahead of their
    // first update.
    runStarts();
    forEachLive(Component::kUpdateStep, [](Component& c) {
        try {
            c.update();
        } catch (...) {
            LogStepException("update", c);
        }
    });
    _scheduler.resume(RoutinePhase::Update);
    for (auto& s : _systems) s->afterUpdate();
    forEachLive(Component::kLateStep, [](Component& c) {
        try {
            c.lateUpdate();
        } catch (...) {
            LogStepException("lateUpdate", c);
        }
    });
    for (auto& s : _systems) s->afterLateUpdate();
    if (draw)
        for (auto& s : _systems) s->render();
    _scheduler.resume(RoutinePhase::EndOfFrame);
    flushDestroyed();
    // An action may queue further actions, so each round moves the list out first and the loop
    // ends when a round adds none. The flush after each round carries out the destructions its
    // actions asked for before the next round begins.
    while (!_endOfFrameActions.empty()) {
        auto actions = std::move(_endOfFrameActions);
        _endOfFrameActions.clear();
        for (auto& action : actions) safeCall("end-of-frame action", action);
        flushDestroyed();
    }
    // Closing the gaps shifts the places that forEachLive counts through, so it waits until the
    // steps of the frame are over.
    compactLive();
}

void World::draw() {
    for (auto& s : _systems) s->render();
}

void World::queueDestroy(Object& object) { _pendingDestroy.push_back(object.life()); }

void World::flushDestroyed() {
    while (!_pendingDestroy.empty()) {
        auto batch = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (const auto& life : batch) {
            // The shared Life outlasts its object, and its target is null once the object has
            // gone: a child queued along with its parent, or an object queued twice, is skipped
            // here.
            Object* target = life->target;
            if (!target) continue;
            if (auto* object = dynamic_cast<GameObject*>(target))
                destroyNow(*object);
            else if (auto* component = dynamic_cast<Component*>(target))
                destroyNow(*component);
        }
    }
}

// Runs the ending hooks and takes the component out of the steps, but frees nothing; the
// destroyNow functions do that. One that never woke gets no onDestroy.
void World::endComponent(Component& c, bool) {
    if (c._destroyed) return;
    if (c._enableCalled) {
        c._enableCalled = false;
        restep(c);
        try {
            c.onDisable();
        } catch (...) {
            LogStepException("onDisable", c);
        }
    }
    // Set before onDestroy, so that a hook which destroys the component again returns at the top
    // and the ending runs once.
    c._destroyed = true;
    c._gameObject->shapeChanged();
    if (c._awoken) {
        try {
            c.onDestroy();
        } catch (...) {
            LogStepException("onDestroy", c);
        }
    }
    _scheduler.stopAllOf(c.life().get());
    if (c._liveIndex >= 0) {
        // Nulling keeps the other components' indices valid and lets a walk over `_live` that is
        // under way go on.
        _live[static_cast<std::size_t>(c._liveIndex)] = nullptr;
        setStepping(static_cast<std::size_t>(c._liveIndex), false);
        c._liveIndex = -1;
        ++_liveHoles;
    }
}

namespace {
// Ends an object's own components before those of its children. Sizes are read anew at each turn,
// since an ending hook may add or remove entries.
void EndSteps(World& world, GameObject& o, const std::function<void(Component&)>& end) {
    (void)world;
    for (std::size_t i = 0; i < o.components().size(); ++i) end(*o.components()[i]);
    for (std::size_t i = 0; i < o.childCount(); ++i) EndSteps(world, o.child(i), end);
}
}  // namespace

void World::destroyNow(GameObject& object) {
    object.markDestroyRequested();
    // A destroy step may move an object into a part of the tree that was already ended (an overlay hands a lifted
    // button back to its bar): go over the tree again until no component is left running, or it would be freed
    // while the world still steps it.
    for (bool ended = true; ended;) {
        ended = false;
        EndSteps(*this, object, [&](Component& c) {
            if (c._destroyed) return;
            endComponent(c, true);
            ended = true;
        });
    }
    // Every reference to the subtree reads as empty from here on.
    std::function<void(GameObject&)> endLives = [&](GameObject& o) {
        o.endLife();
        for (auto& c : o._components) c->endLife();
        for (auto& child : o._children) endLives(*child);
    };
    // Comes after the hooks have run, so that onDisable and onDestroy could still reach the rest
    // of the subtree through their references.
    endLives(object);
    // An object in the tree is owned by its parent or by the world, and detaching hands that
    // ownership over for the reset to free. A detached one is left to whoever holds it.
    std::unique_ptr<GameObject> owned = object._parent || object.isAttached() ? object.detachFromParent() : nullptr;
    owned.reset();
}

void World::destroyNow(Component& component) {
    endComponent(component, true);
    component.endLife();
    GameObject& object = *component._gameObject;
    auto& list = object._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    object.shapeChanged();
    // When the leaving component was the object's `_placer`, the first other one in list order
    // that places interface and is not destroyed takes over; with none the pointer stays null.
    if (object._placer == &component) {
        object._placer = nullptr;
        for (const auto& c : list)
            if (c.get() != &component && c->placesInterface() && !c->_destroyed) {
                object._placer = c.get();
                break;
            }
    }
    // The list owns the component, so this frees it and has to come after its last use.
    if (it != list.end()) list.erase(it);
}

void World::compactLive() {
    // Waits for 64 holes or a quarter of the places: 10 holes among 40 places are closed up, 10
    // among 41 are left.
    if (_liveHoles < 64 && _liveHoles * 4 < _live.size()) return;
    // The lists of takers close up in place, as `_live` does: they are in its order, so no taker moves back past
    // one that is still to be moved. Each keeps its mark.
    std::uint32_t kept[3] = {0, 0, 0};
    std::size_t out = 0;
    for (std::size_t i = 0; i < _live.size(); ++i) {
        Component* c = _live[i];
        if (!c) continue;
        c->_liveIndex = static_cast<std::ptrdiff_t>(out);
        _live[out] = c;
        // Each row is copied before its slots are rewritten. If A, B and C all take a step and B
        // has left, C moves from place 2 to 1 in `_live` and from slot 2 to 1 in the list; B's row
        // is never read, so its slot is overwritten.
        std::array<std::uint32_t, 3> at = _takerPlaces[i];
        for (int k = 0; k < 3; ++k) {
            if (at[k] == kTakesNot) continue;
            StepTakers& takers = _stepTakers[k];
            takers.components[kept[k]] = c;
            takers.stepping[kept[k]] = takers.stepping[at[k]];
            at[k] = kept[k]++;
        }
        _takerPlaces[out++] = at;
    }
    _live.resize(out);
    _takerPlaces.resize(out);
    for (int k = 0; k < 3; ++k) {
        _stepTakers[k].components.resize(kept[k]);
        _stepTakers[k].stepping.resize(kept[k]);
    }
    _liveHoles = 0;
}

// Has to follow each change of `_started` or `_enableCalled`, or the frame steps go by an outdated
// mark. A component without a place in `_live` has no marks to set.
void World::restep(const Component& c) {
    if (c._liveIndex >= 0) setStepping(static_cast<std::size_t>(c._liveIndex), c._started && c._enableCalled);
}

void World::setStepping(std::size_t place, bool stepping) {
    const std::array<std::uint32_t, 3>& at = _takerPlaces[place];
    for (int k = 0; k < 3; ++k)
        if (at[k] != kTakesNot) _stepTakers[k].stepping[at[k]] = stepping;
}

// Adds exactly one row, so that `_takerPlaces` keeps the same indices as `_live`. Steps of binary
// 101 give the component a slot in lists 0 and 2, and kTakesNot for list 1.
void World::enlist(Component& c) {
    const std::uint8_t steps = c.frameSteps();
    std::array<std::uint32_t, 3>& at = _takerPlaces.emplace_back();
    for (int k = 0; k < 3; ++k) {
        if (!(steps & (1u << k))) {
            at[k] = kTakesNot;
            continue;
        }
        at[k] = static_cast<std::uint32_t>(_stepTakers[k].components.size());
        _stepTakers[k].components.push_back(&c);
        _stepTakers[k].stepping.push_back(0);
    }
}

void World::unloadScene(int scene) {
    // roots(scene) returns a list of its own, which stays intact while destroyNow takes objects
    // out of `_roots`.
    for (GameObject* root : roots(scene)) destroyNow(*root);
    compactLive();
}

void World::destroyAll() {
    for (auto& s : _systems) s->shutdown();
    std::vector<GameObject*> scenes;
    std::vector<GameObject*> persistent;
    for (const auto& r : _roots) (r->_rootScene == kPersistentScene ? persistent : scenes).push_back(r.get());
    auto destroyList = [&](const std::vector<GameObject*>& list) {
        // Destroying one root may destroy another through its hooks. Holding the lives instead of
        // bare pointers lets the loop see a null target and pass over it.
        std::vector<std::shared_ptr<Life>> lives;
        for (GameObject* o : list) lives.push_back(o->life());
        for (const auto& life : lives)
            if (auto* o = dynamic_cast<GameObject*>(life->target)) destroyNow(*o);
    };
    destroyList(scenes);
    // The persistent objects in reverse order of creation, so that the application object goes last.
    std::reverse(persistent.begin(), persistent.end());
    destroyList(persistent);
    // Whatever the destroy hooks queued meanwhile is dropped, not run.
    _pendingDestroy.clear();
    _pendingStart.clear();
    compactLive();
}

void World::setPaused(bool paused) {
    if (_paused == paused) return;
    // Stored before the hooks run, so that paused() already gives them the new state.
    _paused = paused;
    forEachLive(kEveryComponent, [paused](Component& c) {
        try {
            c.onApplicationPause(paused);
        } catch (...) {
            LogStepException("onApplicationPause", c);
        }
    });
}

void World::quit() {
    // All the quit hooks run before the first destruction, so each still finds the other objects
    // in place.
    forEachLive(kEveryComponent, [](Component& c) {
        try {
            c.onApplicationQuit();
        } catch (...) {
            LogStepException("onApplicationQuit", c);
        }
    });
    destroyAll();
}

}  // namespace engine
