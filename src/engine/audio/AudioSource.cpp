/*
 * Playback state is kept here as flags and a time, without touching the device. Calls that start,
 * stop, pause or seek raise `_voiceDirty`, and the audio system later reads it to bring the
 * device's voice in line. That system also moves the time on through advance and takes the
 * loudness from audibleGain. A source registers in awake and leaves in onDestroy, so while
 * disabled it stays listed, only stopped.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/AssetFields.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

TL_COMPONENT(AudioSource);
TL_COMPONENT(AudioListener);

void AudioSource::describe(Fields& fields) {
    fields.add("clip", _clip);
    fields.add("output", _output);
    fields.add("playOnAwake", _playOnAwake);
    fields.add("loop", _loop);
    fields.add("volume", _volume);
    fields.add("pitch", _pitch);
    fields.add("spatialBlend", _spatialBlend);
    fields.add("minDistance", _minDistance);
    fields.add("maxDistance", _maxDistance);
    fields.add("rolloff", _rolloff);
}

void AudioSource::awake() {
    _system = world().system<AudioSystem>();
    if (_system) _system->add(*this);
}

void AudioSource::onEnable() {
    if (_playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    // `_system` is already null when the system shut down first, as shutdown clears it.
    if (_system) _system->remove(*this);
    _system = nullptr;
}

void AudioSource::play() {
    if (!_clip) return;
    _playing = true;
    _paused = false;
    _time = 0;
    _voiceDirty = true;
}

void AudioSource::stop() {
    // A seek on a stopped source leaves a time above 0, which still has to be reset.
    if (!_playing && _time == 0) return;
    _playing = false;
    _paused = false;
    _time = 0;
    _voiceDirty = true;
}

void AudioSource::pause() {
    if (!_playing || _paused) return;
    _paused = true;
    _voiceDirty = true;
}

void AudioSource::unPause() {
    if (!_paused) return;
    _paused = false;
    _voiceDirty = true;
}

void AudioSource::setTime(float seconds) {
    const float length = _clip ? _clip->length() : 0.0f;
    _time = std::clamp(seconds, 0.0f, length);
    _voiceDirty = true;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    // Stopping resets the time, so a position in the old clip is not carried into the new one,
    // which waits for play.
    stop();
    _clip = std::move(clip);
    _voiceDirty = true;
}

void AudioSource::setVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::setSpatialBlend(float blend) { _spatialBlend = std::clamp(blend, 0.0f, 1.0f); }

void AudioSource::setDistances(float minimum, float maximum) {
    _minDistance = std::max(minimum, 0.0f);
    // The maximum is kept at or above the minimum, as distanceGain expects.
    _maxDistance = std::max(maximum, _minDistance);
}

float AudioSource::distanceGain(float distance) const {
    if (distance <= _minDistance) return 1.0f;
    if (_rolloff == AudioRolloff::Linear) {
        if (distance >= _maxDistance) return 0.0f;
        // Here the distance lies strictly between the two limits, so the divisor is above 0.
        // Limits 1 and 5 at distance 2 give 1 - 1/4 = 0.75.
        return 1.0f - (distance - _minDistance) / (_maxDistance - _minDistance);
    }
    // Logarithmic: the level halves with each doubling of distance, and stops falling at the maximum distance.
    return _minDistance / std::min(distance, _maxDistance);
}

float AudioSource::audibleGain(float listenerDistance) const {
    const float spatial = distanceGain(listenerDistance);
    // Blend 0.5 with a spatial gain of 0.2 gives 0.5 + 0.1 = 0.6.
    return _volume * _output.gain() * ((1.0f - _spatialBlend) + _spatialBlend * spatial);
}

void AudioSource::advance(float seconds) {
    if (!isPlaying() || !_clip) return;
    const float length = _clip->length();
    _time += seconds * std::max(_pitch, 0.0f);
    if (_time < length) return;
    if (_loop && length > 0) {
        // The overshoot is kept: 2.3 s into a 2 s clip becomes 0.3. The flag stays down, since the
        // device loops by itself and raising it would restart the voice.
        _time = std::fmod(_time, length);
    } else {
        _playing = false;
        _time = 0;
        _voiceDirty = true;
    }
}

void AudioListener::onEnable() {
    if (auto* system = world().system<AudioSystem>()) system->addListener(*this);
}

void AudioListener::onDisable() {
    if (auto* system = world().system<AudioSystem>()) system->removeListener(*this);
}

}  // namespace engine
