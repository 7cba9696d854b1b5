#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace combat {

class GamePoolObject;

/// How a template's instances come back: above `averageCount` instances a returned one is destroyed.
struct GamePoolSettings {
    bool isUseAverageCount = false;
    int averageCount = 0;

    void describe(engine::Fields& fields) {
        fields.add("isUseAverageCount", isUseAverageCount);
        fields.add("averageCount", averageCount);
    }
};

/// The names of the pools.
struct GamePoolKeys {
    static constexpr const char* Fx = "FX";
    static constexpr const char* BaseBullets = "BB";
};

/// Marks an instance of a pool: its owner and whether it is handed out.
class GamePoolTracker final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(GamePoolTracker)

    GamePoolObject* owner = nullptr;  ///< cleared by the owner when it destroys the instance
    bool IsBusy = false;
};

/// The component of the registry's holder object: the host of the activation routines; its end clears every pool.
class GamePoolHolder final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(GamePoolHolder)

protected:
    void onDestroy() override;
};

/// All instances of one template in one pool.
class GamePoolObject {
public:
    GamePoolObject(int objectId, std::shared_ptr<const engine::Template> prefab, std::shared_ptr<GamePoolSettings> settings,
                   engine::GameObject& holder);
    ~GamePoolObject();

    int ObjectId() const { return _objectId; }
    const std::shared_ptr<const engine::Template>& Prefab() const { return _prefab; }
    std::size_t Count() const { return _trackers.size(); }

    /// The next idle instance after the last one handed out, or a new one when all are busy; marked busy, inactive.
    engine::GameObject* GetFreeObject();
    /// Parks a busy instance; it goes idle (or is destroyed above the average count) a frame later.
    bool ReturnGameObject(GamePoolTracker& tracker);
    engine::GameObject* AddOneObject();
    void AddObjects(int count);
    void Clear();

private:
    engine::Routine DeactivateObject(engine::Ref<GamePoolTracker> tracker);

    int _objectId;
    std::shared_ptr<const engine::Template> _prefab;
    std::shared_ptr<GamePoolSettings> _settings;
    engine::Ref<engine::GameObject> _poolHolder;
    std::vector<engine::Ref<GamePoolTracker>> _trackers;
    int _lastIndex = -1;
};

/// One named pool: each registered template gets an id and its own instances.
class GamePool {
public:
    explicit GamePool(engine::GameObject& holder) : _poolHolder(holder) {}
    ~GamePool();

    int AddGameObjectToPool(const std::shared_ptr<const engine::Template>& prefab, int count,
                            std::shared_ptr<GamePoolSettings> settings);
    engine::GameObject* GetGameObjectById(int objectId);
    engine::GameObject* GetGameObjectByPrefab(const engine::Template* prefab);
    bool ContainsGameObjectById(int objectId) const;
    bool ContainsGameObjectByPrefab(const engine::Template* prefab) const;
    void RemoveGameObjectFromPool(int objectId, bool log = true);
    void Clear();
    GamePoolObject* Find(int objectId) const;

private:
    std::map<int, std::unique_ptr<GamePoolObject>> _objects;
    std::map<const engine::Template*, int> _prefabToObjectId;
    int _counter = 0;
    engine::Ref<engine::GameObject> _poolHolder;
};

/// The registry of named pools of scene objects, made once and handed out again so that a battle neither creates
/// nor destroys its effects while it runs. It belongs to the scene where it was first used and is cleared with it.
class GamePoolManager {
public:
    static void CreatePool(const std::string& poolName);
    /// The id of the registered template; -1 for an unknown pool or no template.
    static int AddGameObjectToPool(const std::string& poolName, const std::shared_ptr<const engine::Template>& prefab, int count,
                                   std::shared_ptr<GamePoolSettings> settings);
    static engine::GameObject* GetGameObjectFromPool(const std::string& poolName, int objectId);
    static engine::GameObject* GetGameObjectFromPool(const std::string& poolName, const engine::Template* prefab);
    static bool ContainsGameObjectInPool(const std::string& poolName, int objectId);
    static bool ContainsGameObjectInPool(const std::string& poolName, const engine::Template* prefab);
    /// Activates the instance and sends it "OnPoolActivate" with no value.
    static void ActivateGameObject(engine::GameObject& instance);
    /// Activates the instance, sends it "OnPoolActivate" with `value` and restarts its particles, animators and trails.
    static void ActivateGameObjectWithParticles(engine::GameObject& instance, const std::any& value, bool forceLoop);
    /// Ends the emission of every particle system of the object and below; living particles finish.
    static void StopLoopParticles(engine::GameObject& object);
    /// Parks every running trail of the object and below (a negative time marks a parked trail).
    static void StopTrailPath(engine::GameObject& object);
    /// True when a busy instance is being returned, or an unpooled object was destroyed as `destroyIfNotPooled` asks.
    static bool ReturnGameObjectToPool(engine::GameObject* object, bool destroyIfNotPooled);
    static void RemoveObjectFromPool(const std::string& poolName, int objectId);
    static void ClearPool(const std::string& poolName);
    static void ClearAll();

    static GamePool* Pool(const std::string& poolName);

private:
    friend class GamePoolHolder;
    static engine::Routine ActivateParticlesWithDelay(engine::Ref<engine::GameObject> instance, bool forceLoop);
};

}  // namespace combat
