/*
 * Builds scene instances from templates, keeps them in named pools and hands them out again. A
 * pool must be created and a template registered in it before an instance can be fetched and
 * activated. Requests go by pool name to a GamePool and from there by id or template to the
 * GamePoolObject that picks an idle instance; a return needs no name, since the instance's tracker
 * points to its owner. The tracker's busy flag decides who may be handed out, and a return clears
 * it only a frame later. The registry is one static object, while the instances hang below a
 * holder object in the scene.
 */
#include "combat/effects/GamePoolManager.h"

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>

namespace combat {

TL_COMPONENT(GamePoolTracker);
TL_COMPONENT(GamePoolHolder);

namespace {
// An empty holder means that no scene carries the pools at present; clearing is set while ClearAll
// runs, so that the holder's end does not start it again.
struct Registry {
    std::map<std::string, std::unique_ptr<GamePool>> pools;
    engine::Ref<engine::GameObject> holder;
    bool clearing = false;
};

Registry& Pools() {
    static Registry registry;
    return registry;
}

std::string TemplateName(const engine::Template& prefab) { return prefab.root().name.value_or(prefab.file()); }

template <class T>
std::vector<T*> OwnThenAll(engine::GameObject& object) {
    std::vector<T*> found = object.getComponents<T>();
    for (T* each : object.getComponentsInChildren<T>(true)) found.push_back(each);
    return found;
}
}  // namespace

// ---- GamePoolHolder ----

void GamePoolHolder::onDestroy() {
    if (!Pools().clearing) GamePoolManager::ClearAll();
}

// ---- GamePoolObject ----

GamePoolObject::GamePoolObject(int objectId, std::shared_ptr<const engine::Template> prefab,
                               std::shared_ptr<GamePoolSettings> settings, engine::GameObject& holder)
    : _objectId(objectId), _prefab(std::move(prefab)), _settings(std::move(settings)), _poolHolder(holder) {}

// Trackers can outlive this object. Without a reset, a later return would follow a dangling owner
// pointer.
GamePoolObject::~GamePoolObject() {
    for (auto& tracker : _trackers)
        if (tracker) tracker->owner = nullptr;
}

// Adds one idle, inactive instance below the holder. Returns null when the template or the holder
// is gone or the build throws; the failure is logged and goes no further.
engine::GameObject* GamePoolObject::AddOneObject() {
    if (!_prefab || !_poolHolder) return nullptr;
    std::unique_ptr<engine::GameObject> built;
    try {
        built = _prefab->build(_poolHolder->world());
    } catch (const std::exception& e) {
        engine::Log::error("GamePool: {} fails to build: {}", TemplateName(*_prefab), e.what());
        return nullptr;
    }
    built->setName(TemplateName(*_prefab));
    built->setActive(false);
    auto& tracker = built->addComponent<GamePoolTracker>();
    tracker.owner = this;
    // The unique pointer is empty after the move, so the code goes on with the returned reference.
    engine::GameObject& instance = _poolHolder->adoptChild(std::move(built));
    _trackers.emplace_back(tracker);
    return &instance;
}

// A failed build is skipped, so fewer than count instances may result; zero or less adds none.
void GamePoolObject::AddObjects(int count) {
    for (int i = 0; i < count; ++i) AddOneObject();
}

engine::GameObject* GamePoolObject::GetFreeObject() {
    // Drops instances that were destroyed elsewhere, since the loop below dereferences every
    // entry.
    std::erase_if(_trackers, [](const engine::Ref<GamePoolTracker>& t) { return !t; });
    const int n = static_cast<int>(_trackers.size());
    // A list that shrank may leave the last index past its end.
    if (n > 0) _lastIndex = ((_lastIndex % n) + n) % n;
    // Goes once round the ring and reaches the last one handed out at the very end. With n = 4 and
    // last index 1 the order is 2, 3, 0, 1.
    for (int step = 1; step <= n; ++step) {
        const int i = (_lastIndex + step) % n;
        GamePoolTracker& tracker = *_trackers[static_cast<std::size_t>(i)];
        if (tracker.IsBusy) continue;
        tracker.IsBusy = true;
        _lastIndex = i;
        return &tracker.gameObject();
    }
    // The new instance will sit at index n, so the next search starts at 0: with three busy ones
    // it lands at 3, and (3 + 1) % 4 is 0.
    _lastIndex = n;
    engine::GameObject* made = AddOneObject();
    if (!made) return nullptr;
    made->getComponent<GamePoolTracker>()->IsBusy = true;
    return made;
}

// The busy flag stays set here, so GetFreeObject cannot hand the instance out again before
// DeactivateObject has run.
bool GamePoolObject::ReturnGameObject(GamePoolTracker& tracker) {
    if (!tracker.IsBusy) return false;
    engine::GameObject& instance = tracker.gameObject();
    if (_poolHolder) instance.setParent(_poolHolder.getOrNull());
    // Comes after the change of parent, because a local position counts from the parent.
    instance.transform().setLocalPosition(engine::vec3(0));
    instance.sendMessage("OnPoolDeactivate");
    if (instance.activeInHierarchy()) tracker.startRoutine(DeactivateObject(engine::Ref<GamePoolTracker>(tracker)));
    return true;
}

engine::Routine GamePoolObject::DeactivateObject(engine::Ref<GamePoolTracker> tracker) {
    co_await engine::nextFrame();
    // The instance may have been destroyed during the frame of waiting.
    if (!tracker) co_return;
    GamePoolTracker& t = *tracker;
    t.IsBusy = false;
    engine::GameObject& instance = t.gameObject();
    // Counts busy and idle instances alike. With an average of 5, a return while 6 exist destroys
    // that instance, and the next return at 5 keeps its own.
    const bool shrink = _settings && _settings->isUseAverageCount && static_cast<int>(_trackers.size()) > _settings->averageCount;
    if (shrink) {
        // Unlinked on both sides before it is destroyed, so neither a search nor a late return can
        // reach it through the pool.
        std::erase_if(_trackers, [&](const engine::Ref<GamePoolTracker>& each) { return each == &t; });
        t.owner = nullptr;
        instance.setParent(nullptr);
        instance.destroy();
        co_return;
    }
    // Last: deactivating ends this routine.
    instance.setActive(false);
}

// Destroys busy instances too. Each entry leaves the list before its object is destroyed and the
// loop reads the front afresh, so no iterator is held across the destruction.
void GamePoolObject::Clear() {
    while (!_trackers.empty()) {
        engine::Ref<GamePoolTracker> tracker = _trackers.front();
        _trackers.erase(_trackers.begin());
        if (!tracker) continue;
        tracker->IsBusy = false;
        tracker->owner = nullptr;
        tracker->gameObject().destroy();
    }
}

// ---- GamePool ----

GamePool::~GamePool() { Clear(); }

// Ids start at 1 and are not reused within a pool; -1 means failure. The id is returned even if
// some instances fail to build.
int GamePool::AddGameObjectToPool(const std::shared_ptr<const engine::Template>& prefab, int count,
                                  std::shared_ptr<GamePoolSettings> settings) {
    if (!prefab || !_poolHolder) return -1;
    // A template that is already linked keeps its id; the new count and settings are ignored.
    if (auto linked = _prefabToObjectId.find(prefab.get()); linked != _prefabToObjectId.end()) return linked->second;
    const int id = ++_counter;
    auto object = std::make_unique<GamePoolObject>(id, prefab, std::move(settings), *_poolHolder);
    object->AddObjects(count);
    _objects.emplace(id, std::move(object));
    _prefabToObjectId[prefab.get()] = id;
    return id;
}

GamePoolObject* GamePool::Find(int objectId) const {
    const auto found = _objects.find(objectId);
    return found == _objects.end() ? nullptr : found->second.get();
}

engine::GameObject* GamePool::GetGameObjectById(int objectId) {
    GamePoolObject* object = Find(objectId);
    if (!object) {
        engine::Log::error("ObjectId {} not found in pool {}", objectId, _poolHolder ? _poolHolder->name() : "");
        return nullptr;
    }
    return object->GetFreeObject();
}

// Templates are matched by address, so another Template object made from the same file is not
// found. A null template is logged like an unknown one.
engine::GameObject* GamePool::GetGameObjectByPrefab(const engine::Template* prefab) {
    const auto linked = prefab ? _prefabToObjectId.find(prefab) : _prefabToObjectId.end();
    if (linked == _prefabToObjectId.end()) {
        engine::Log::error("Object {} not found in pool {}", prefab ? TemplateName(*prefab) : "null",
                           _poolHolder ? _poolHolder->name() : "");
        return nullptr;
    }
    return GetGameObjectById(linked->second);
}

bool GamePool::ContainsGameObjectById(int objectId) const { return Find(objectId) != nullptr; }

bool GamePool::ContainsGameObjectByPrefab(const engine::Template* prefab) const {
    // The id is looked up as well as the link, so a template whose instances were removed does not
    // count as contained.
    const auto linked = _prefabToObjectId.find(prefab);
    return linked != _prefabToObjectId.end() && ContainsGameObjectById(linked->second);
}

void GamePool::RemoveGameObjectFromPool(int objectId, bool log) {
    const auto found = _objects.find(objectId);
    if (found == _objects.end()) {
        if (log)
            engine::Log::error("ObjectId {} not found in pool {} for remove", objectId, _poolHolder ? _poolHolder->name() : "");
        return;
    }
    // The destructor of GamePoolObject only unlinks its trackers; without this call the instances
    // would stay in the scene.
    found->second->Clear();
    _objects.erase(found);
}

// Takes the first entry each time because the removal erases it. After ClearPool the destructor
// comes here again and finds no objects left.
void GamePool::Clear() {
    while (!_objects.empty()) RemoveGameObjectFromPool(_objects.begin()->first, false);
    if (_poolHolder) _poolHolder->destroy();
}

// ---- GamePoolManager ----

GamePool* GamePoolManager::Pool(const std::string& poolName) {
    const auto found = Pools().pools.find(poolName);
    return found == Pools().pools.end() ? nullptr : found->second.get();
}

// Without a current world nothing is created, and later requests for the name give -1, null or
// false. An existing pool keeps its contents.
void GamePoolManager::CreatePool(const std::string& poolName) {
    Registry& registry = Pools();
    if (!registry.holder) {
        engine::World* world = engine::World::current();
        if (!world) return;
        // Pools left over from a holder that has gone must not mix with those of the new one.
        registry.pools.clear();
        engine::GameObject& holder = world->createObject("GamePoolHolder");
        holder.addComponent<GamePoolHolder>();
        registry.holder = holder;
    }
    if (registry.pools.contains(poolName)) return;
    engine::GameObject& own = registry.holder->createChild(poolName);
    registry.pools.emplace(poolName, std::make_unique<GamePool>(own));
}

int GamePoolManager::AddGameObjectToPool(const std::string& poolName, const std::shared_ptr<const engine::Template>& prefab,
                                         int count, std::shared_ptr<GamePoolSettings> settings) {
    GamePool* pool = Pool(poolName);
    return pool ? pool->AddGameObjectToPool(prefab, count, std::move(settings)) : -1;
}

// The instance comes back busy but still inactive; the caller activates it. An unknown pool gives
// null without a log entry, unlike an unknown id.
engine::GameObject* GamePoolManager::GetGameObjectFromPool(const std::string& poolName, int objectId) {
    GamePool* pool = Pool(poolName);
    return pool ? pool->GetGameObjectById(objectId) : nullptr;
}

engine::GameObject* GamePoolManager::GetGameObjectFromPool(const std::string& poolName, const engine::Template* prefab) {
    GamePool* pool = Pool(poolName);
    return pool ? pool->GetGameObjectByPrefab(prefab) : nullptr;
}

bool GamePoolManager::ContainsGameObjectInPool(const std::string& poolName, int objectId) {
    GamePool* pool = Pool(poolName);
    return pool && pool->ContainsGameObjectById(objectId);
}

bool GamePoolManager::ContainsGameObjectInPool(const std::string& poolName, const engine::Template* prefab) {
    GamePool* pool = Pool(poolName);
    return pool && pool->ContainsGameObjectByPrefab(prefab);
}

void GamePoolManager::ActivateGameObject(engine::GameObject& instance) {
    instance.setActive(true);
    instance.sendMessage("OnPoolActivate");
}

void GamePoolManager::ActivateGameObjectWithParticles(engine::GameObject& instance, const std::any& value, bool forceLoop) {
    instance.setActive(true);
    instance.sendMessage("OnPoolActivate", value);
    Registry& registry = Pools();
    GamePoolHolder* host = registry.holder ? registry.holder->getComponent<GamePoolHolder>() : nullptr;
    // The routine runs on the holder, not on the instance; without a holder the particles and
    // trails are not restarted.
    if (host) host->startRoutine(ActivateParticlesWithDelay(engine::Ref<engine::GameObject>(instance), forceLoop));
}

// All the work is done before the wait; nothing follows it.
engine::Routine GamePoolManager::ActivateParticlesWithDelay(engine::Ref<engine::GameObject> instance, bool forceLoop) {
    if (instance) {
        for (engine::ParticleSystem* particles : OwnThenAll<engine::ParticleSystem>(*instance)) {
            // False leaves the setting alone, so a system that StopLoopParticles has switched off
            // loops again only with forceLoop.
            if (forceLoop) particles->looping = true;
            particles->stop(true);
            particles->setEmissionEnabled(true);
            particles->play();
        }
        for (engine::TrailRenderer* trail : instance->getComponentsInChildren<engine::TrailRenderer>(true)) {
            // Only parked trails are restarted: a time of -0.5 becomes 0.5, while zero or more is
            // left as it is.
            if (trail->time >= 0) continue;
            trail->setEnabled(true);
            trail->time = -trail->time;
            trail->clear();
        }
    }
    co_await engine::nextFrame();
}

void GamePoolManager::StopLoopParticles(engine::GameObject& object) {
    for (engine::ParticleSystem* particles : OwnThenAll<engine::ParticleSystem>(object)) {
        particles->looping = false;
        particles->stop();
    }
}

void GamePoolManager::StopTrailPath(engine::GameObject& object) {
    for (engine::TrailRenderer* trail : object.getComponentsInChildren<engine::TrailRenderer>(true)) {
        // Skipping parked trails makes a second call harmless; it would otherwise turn -0.5 back
        // into 0.5.
        if (trail->time <= 0) continue;
        trail->time = -trail->time;
        trail->clear();
        trail->setEnabled(false);
    }
}

bool GamePoolManager::ReturnGameObjectToPool(engine::GameObject* object, bool destroyIfNotPooled) {
    if (!object) return false;
    GamePoolTracker* tracker = object->getComponent<GamePoolTracker>();
    // A missing owner means that the object never had a pool or that its pool has let go of it.
    if (!tracker || !tracker->owner) {
        if (!destroyIfNotPooled) return false;
        object->destroy();
        return true;
    }
    return tracker->owner->ReturnGameObject(*tracker);
}

void GamePoolManager::RemoveObjectFromPool(const std::string& poolName, int objectId) {
    if (GamePool* pool = Pool(poolName)) pool->RemoveGameObjectFromPool(objectId);
}

void GamePoolManager::ClearPool(const std::string& poolName) {
    Registry& registry = Pools();
    const auto found = registry.pools.find(poolName);
    if (found == registry.pools.end()) return;
    // Taken out of the registry before clearing, so a lookup by name during the destruction no
    // longer finds this pool.
    std::unique_ptr<GamePool> pool = std::move(found->second);
    registry.pools.erase(found);
    pool->Clear();
}

void GamePoolManager::ClearAll() {
    Registry& registry = Pools();
    registry.clearing = true;
    // The pools move to a local map first, so code that runs while instances are destroyed sees an
    // empty registry.
    auto pools = std::move(registry.pools);
    registry.pools.clear();
    for (auto& [name, pool] : pools) pool->Clear();
    pools.clear();
    // The holder goes after its pools, and the emptied reference makes the next CreatePool build a
    // new one.
    if (registry.holder) registry.holder->destroy();
    registry.holder = nullptr;
    registry.clearing = false;
}

}  // namespace combat
