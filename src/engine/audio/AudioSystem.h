#pragma once

#include "engine/core/World.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

/// Sound for the world: keeps every source's playback and plays it through the sound device. With no device (or
/// when told to use none) everything works the same and nothing is heard.
class AudioSystem final : public WorldSystem {
public:
    explicit AudioSystem(World& world, bool useDevice = true);
    ~AudioSystem() override;

    /// True when sound reaches a device.
    bool audible() const { return _device != nullptr; }

    /// Pauses and resumes every source. The world's pause (the application minimised) does the same.
    void setPaused(bool paused);
    bool paused() const { return _paused; }

    AudioListener* listener() const;
    /// The distance from the listener (or the world's origin without one) to `source`.
    float listenerDistance(const AudioSource& source) const;

    void afterLateUpdate() override;
    void shutdown() override;

private:
    friend class AudioSource;
    friend class AudioListener;

    void add(AudioSource& source) { _sources.push_back(&source); }
    void remove(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    void release(AudioSource& source);
    bool silencedNow();
    void updateVoice(AudioSource& source);
    unsigned buffer(const std::shared_ptr<AudioClip>& clip);

    World& _world;
    void* _device = nullptr;
    void* _context = nullptr;
    bool _paused = false;
    bool _silenced = false;  ///< Paused by either switch, as the device last heard.
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    std::map<const AudioClip*, std::pair<std::weak_ptr<AudioClip>, unsigned>> _buffers;
};

}  // namespace engine
