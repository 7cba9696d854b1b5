/*
 * Switches scenes at the end of a frame, with at most one load pending. A plain request queues an
 * end-of-frame step that builds and switches at once. An asynchronous one is carried forward by
 * afterUpdate(), which reads the file, builds the objects in a later call and then queues the same
 * step. Both paths meet in finish() on success and in fail() on an error, and either one also
 * completes the loads that were superseded.
 */
#include "engine/scene/SceneManager.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <set>

namespace engine {

Wait SceneLoad::done() const {
    // The wait holds its own reference, so the load stays alive until the routine has seen it
    // done.
    return until([self = shared_from_this()] { return self->_done; });
}

/// An asynchronous load on its way: first the file, then the objects, one step a frame.
struct SceneManager::Building {
    std::shared_ptr<SceneLoad> load;
    std::shared_ptr<const SceneFile> file;
    std::vector<std::unique_ptr<GameObject>> roots;
    bool built = false;
};

SceneManager::SceneManager(World& world, Assets& assets) : _world(world), _assets(assets) {}

// Defined here because deleting a Building needs its full type, which the header only declares.
SceneManager::~SceneManager() = default;

std::shared_ptr<const SceneLoad> SceneManager::loadScene(int index) { return request(index, false); }

std::shared_ptr<const SceneLoad> SceneManager::loadSceneAsync(int index) { return request(index, true); }

std::shared_ptr<SceneLoad> SceneManager::request(int index, bool overFrames) {
    auto load = std::make_shared<SceneLoad>();
    load->_index = index;
    // A bad index returns a load that is already done and failed, and leaves a pending one
    // undisturbed.
    if (index < 0 || index >= sceneCount()) {
        Log::error("Scene {} cannot be loaded: the build list has {} scenes", index, sceneCount());
        load->_failed = load->_done = true;
        return load;
    }
    if (_pending) {
        _pending->_superseded = true;
        _superseded.push_back(_pending);
    }
    _pending = load;
    // Drops whatever was built for the replaced request.
    _building.reset();
    if (overFrames)
        _building = std::make_unique<Building>(Building{load, nullptr, {}, false});
    else if (!_finishing)
        queue();
    return load;
}

// One step serves every request of a frame, because it looks up the pending load only when it
// runs.
void SceneManager::queue() {
    if (_queued) return;
    _queued = true;
    _world.atEndOfFrame([this] {
        _queued = false;
        runPending();
    });
}

std::shared_ptr<const SceneFile> SceneManager::sceneFile(int index) const {
    const std::string& path = _buildList[static_cast<std::size_t>(index)];
    auto file = _assets.load<SceneFile>(path);
    if (!file) throw AssetError("scene " + std::to_string(index) + ": no scene file '" + path + "'");
    return file;
}

void SceneManager::runPending() {
    if (!_pending || _pending->_done) return;
    std::shared_ptr<SceneLoad> load = _pending;
    if (_building) {
        // An asynchronous load takes effect only once it has built everything.
        if (!_building->built || _building->load != load) return;
        auto roots = std::move(_building->roots);
        _building.reset();
        finish(load, std::move(roots));
        return;
    }
    // Building comes before finish() unloads anything, so an error here leaves the old scene
    // whole.
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
        roots = sceneFile(load->_index)->build(_world);
    } catch (...) {
        fail(load, std::current_exception());
        return;
    }
    finish(load, std::move(roots));
}

void SceneManager::afterUpdate() {
    if (_pending && !_pending->_done && !_building) queue();  // a request made while scenes were switching
    if (!_building || _building->built) return;
    Building& building = *_building;
    try {
        if (!building.file) {
            building.file = sceneFile(building.load->_index);
            building.load->_progress = 0.5f;
            // Building waits for the next call, which keeps reading and building out of the same
            // frame.
            return;
        }
        building.roots = building.file->build(_world);
    } catch (...) {
        auto load = building.load;
        _building.reset();
        fail(load, std::current_exception());
        return;
    }
    building.built = true;
    building.load->_progress = 0.9f;
    queue();
}

void SceneManager::fail(const std::shared_ptr<SceneLoad>& load, const std::exception_ptr& error) {
    Log::exception(fmt::format("Loading scene {}", load->_index), error);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        _failure = e.what();
    } catch (...) {
        _failure = fmt::format("scene {} could not be built", load->_index);
    }
    // Superseded loads are released as done but not marked failed.
    load->_failed = load->_done = true;
    if (_pending == load) _pending.reset();
    for (auto& superseded : _superseded) superseded->_done = true;
    _superseded.clear();
}

void SceneManager::finish(std::shared_ptr<SceneLoad> load, std::vector<std::unique_ptr<GameObject>> roots) {
    // While this is set, a plain request is not queued at once; the next afterUpdate() does that.
    _finishing = true;
    // Indices are gathered first, so each old scene is unloaded once and not while its roots are
    // being walked.
    std::set<int> oldScenes;
    for (GameObject* root : _world.roots())
        if (root->scene() != kPersistentScene) oldScenes.insert(root->scene());
    for (int scene : oldScenes) _world.unloadScene(scene);
    _world.setActiveScene(load->_index);
    for (auto& root : roots) _world.adoptRoot(std::move(root), load->_index);
    // A request made during the switch has already replaced the pending load and must survive.
    if (_pending == load) _pending.reset();
    load->_progress = 1;
    load->_done = true;
    for (auto& superseded : _superseded) {
        superseded->_progress = 1;
        superseded->_done = true;
    }
    _superseded.clear();
    // Listeners are called from a copy, so they may add or remove listeners; one removed meanwhile
    // is still called this time.
    auto listeners = _listeners;
    for (const auto& [handle, listener] : listeners)
        World::safeCall(fmt::format("scene-loaded listener for scene {}", load->_index), [&] { listener(load->_index); });
    _finishing = false;
}

// Handles count up from 1 and are not reused, so a stale handle cannot remove a newer listener.
int SceneManager::addLoadedListener(std::function<void(int)> listener) {
    _listeners.emplace_back(_nextListener, std::move(listener));
    return _nextListener++;
}

void SceneManager::removeLoadedListener(int handle) {
    std::erase_if(_listeners, [handle](const auto& entry) { return entry.first == handle; });
}

// An end-of-frame step still queued then finds nothing pending and returns.
void SceneManager::shutdown() {
    _building.reset();
    _pending.reset();
    _superseded.clear();
}

}  // namespace engine
