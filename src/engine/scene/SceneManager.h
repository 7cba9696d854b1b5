#pragma once

#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;
class GameObject;
class SceneFile;

/// A scene load in progress. Routines wait on it with `co_await load->done()`.
class SceneLoad final : public std::enable_shared_from_this<SceneLoad> {
public:
    int index() const { return _index; }
    /// From 0 to 1; 1 once the new scene is awake.
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    /// A later request took its place; it is done when that one is.
    bool superseded() const { return _superseded; }
    /// An error ended it (the file was bad); the old scene stays.
    bool failed() const { return _failed; }

    Wait done() const;

private:
    friend class SceneManager;
    int _index = 0;
    float _progress = 0;
    bool _done = false;
    bool _superseded = false;
    bool _failed = false;
};

/// The game's scenes by build index. A load replaces every object that is not persistent: at the end of the frame,
/// the old scene's objects are destroyed (with their destroy steps), the active index becomes the new one, the new
/// objects wake, and then the scene-loaded listeners hear of it. An asynchronous load builds the new objects over
/// the following frames, which keep running, before it does the same. A request made while another is pending
/// replaces it: the last one wins.
class SceneManager final : public WorldSystem {
public:
    SceneManager(World& world, Assets& assets);
    ~SceneManager() override;

    /// The scene files by build index, as resource paths ("Scenes/Boot").
    void setBuildList(std::vector<std::string> scenes) { _buildList = std::move(scenes); }
    const std::vector<std::string>& buildList() const { return _buildList; }
    int sceneCount() const { return static_cast<int>(_buildList.size()); }

    int activeScene() const { return _world.activeScene(); }

    /// Loads scene `index` at the end of this frame.
    std::shared_ptr<const SceneLoad> loadScene(int index);
    /// Loads scene `index` over the coming frames.
    std::shared_ptr<const SceneLoad> loadSceneAsync(int index);
    /// The load that will take effect, if any.
    std::shared_ptr<const SceneLoad> pending() const { return _pending; }

    /// Why the last scene that could not be built failed (its file missing or damaged); empty while none has.
    const std::string& failure() const { return _failure; }

    /// Called with the new index after each load, once the new scene is awake; returns a handle for removal.
    int addLoadedListener(std::function<void(int)> listener);
    void removeLoadedListener(int handle);

    void afterUpdate() override;
    void shutdown() override;

private:
    struct Building;

    std::shared_ptr<SceneLoad> request(int index, bool overFrames);
    void queue();
    void runPending();
    void finish(std::shared_ptr<SceneLoad> load, std::vector<std::unique_ptr<GameObject>> roots);
    void fail(const std::shared_ptr<SceneLoad>& load, const std::exception_ptr& error);
    std::shared_ptr<const SceneFile> sceneFile(int index) const;

    std::string _failure;

    World& _world;
    Assets& _assets;
    std::vector<std::string> _buildList;
    std::shared_ptr<SceneLoad> _pending;
    std::vector<std::shared_ptr<SceneLoad>> _superseded;
    std::unique_ptr<Building> _building;
    bool _queued = false;     ///< An end-of-frame step is waiting to load what is pending.
    bool _finishing = false;  ///< Inside the switch of scenes; a new request waits for the next frame.
    std::vector<std::pair<int, std::function<void(int)>>> _listeners;
    int _nextListener = 1;
};

}  // namespace engine
