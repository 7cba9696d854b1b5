#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <array>
#include <memory>
#include <utility>

namespace engine {

class AudioSystem;

/// How a positional sound fades with distance beyond `minDistance`.
enum class AudioRolloff { Logarithmic, Linear };
constexpr auto EnumTable(AudioRolloff) {
    return std::array{std::pair{AudioRolloff::Logarithmic, "Logarithmic"}, std::pair{AudioRolloff::Linear, "Linear"}};
}

/// Plays a clip from its object, routed to a mixer group. Playback time is kept by the game's frames, so a sound
/// ends at the same frame with or without a sound device; a source whose object is disabled stops.
class AudioSource final : public Component {
public:
    TL_OWN_FRAME_STEPS(AudioSource)

    void describe(Fields& fields) override;

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return _playing && !_paused; }
    /// Seconds into the clip.
    float time() const { return _time; }
    void setTime(float seconds);

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    void setClip(std::shared_ptr<AudioClip> clip);
    const AudioMixerGroup& output() const { return _output; }
    void setOutput(AudioMixerGroup output) { _output = std::move(output); }

    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    float volume() const { return _volume; }
    void setVolume(float volume);
    float pitch() const { return _pitch; }
    void setPitch(float pitch) { _pitch = pitch; }
    /// 0 plays the sound as it is, 1 places it in the world.
    float spatialBlend() const { return _spatialBlend; }
    void setSpatialBlend(float blend);
    float minDistance() const { return _minDistance; }
    float maxDistance() const { return _maxDistance; }
    void setDistances(float minimum, float maximum);
    AudioRolloff rolloff() const { return _rolloff; }
    void setRolloff(AudioRolloff rolloff) { _rolloff = rolloff; }

    /// The share of volume left at `distance` from the listener, from the roll-off alone.
    float distanceGain(float distance) const;
    /// What reaches the speakers, from 0: volume, mixer group, and distance blended by the spatial blend.
    float audibleGain(float listenerDistance) const;

    /// Moves the playback on by `seconds` of sound time; the audio system calls it each frame.
    void advance(float seconds);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;

    std::shared_ptr<AudioClip> _clip;
    AudioMixerGroup _output;
    bool _playOnAwake = false;
    bool _loop = false;
    float _volume = 1;
    float _pitch = 1;
    float _spatialBlend = 0;
    float _minDistance = 1;
    float _maxDistance = 500;
    AudioRolloff _rolloff = AudioRolloff::Logarithmic;

    bool _playing = false;
    bool _paused = false;
    float _time = 0;
    unsigned _voice = 0;       ///< The device's source, 0 when none.
    bool _voiceDirty = false;  ///< Play, stop, pause or a seek waits to reach the device.
    AudioSystem* _system = nullptr;
};

/// Where the game hears from; the audio system takes the most recently enabled one.
class AudioListener final : public Component {
public:
    TL_OWN_FRAME_STEPS(AudioListener)

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
