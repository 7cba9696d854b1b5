/*
 * After each late update the mixer and the sources are moved on by the frame's step, then each
 * source's state is copied to an OpenAL voice, made when first needed. The sources' own time leads
 * and the device follows: a voice is restarted only when its source is marked dirty. Sources that
 * share a clip share one uploaded buffer. Sources and listeners are held as raw pointers, so they
 * must be removed before they are destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace engine {
namespace {
ALCdevice* Device(void* device) { return static_cast<ALCdevice*>(device); }
ALCcontext* Context(void* context) { return static_cast<ALCcontext*>(context); }
}  // namespace

AudioSystem::AudioSystem(World& world, bool useDevice) : _world(world) {
    if (!useDevice) return;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::info("No sound device: the game plays silently");
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::info("The sound device cannot be used: the game plays silently");
        return;
    }
    // Set only once the context is current, so a non-null `_device` means that OpenAL calls can be
    // made.
    _device = device;
    _context = context;
    // Distance is applied by the sources themselves, the same with or without a device.
    alDistanceModel(AL_NONE);
}

AudioSystem::~AudioSystem() { shutdown(); }

void AudioSystem::shutdown() {
    for (AudioSource* source : _sources) {
        // Voices go before buffers, because OpenAL refuses to delete a buffer still attached to a
        // source. A second shutdown, as from the destructor, finds empty lists and no device.
        release(*source);
        source->_system = nullptr;
    }
    _sources.clear();
    _listeners.clear();
    if (!_device) return;
    for (auto& [clip, entry] : _buffers) alDeleteBuffers(1, &entry.second);
    _buffers.clear();
    // A context must not be current when it is destroyed, and must be gone before its device
    // closes.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(_context));
    alcCloseDevice(Device(_device));
    _device = _context = nullptr;
}

void AudioSystem::remove(AudioSource& source) {
    release(source);
    std::erase(_sources, &source);
}

void AudioSystem::addListener(AudioListener& listener) {
    // Erasing first moves a known listener to the back without a duplicate. When the last one is
    // disabled, the one enabled before it takes over.
    std::erase(_listeners, &listener);
    _listeners.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) { std::erase(_listeners, &listener); }

AudioListener* AudioSystem::listener() const { return _listeners.empty() ? nullptr : _listeners.back(); }

float AudioSystem::listenerDistance(const AudioSource& source) const {
    const vec3 from = listener() ? listener()->transform().position() : vec3(0);
    return glm::length(source.transform().position() - from);
}

void AudioSystem::setPaused(bool paused) { _paused = paused; }

bool AudioSystem::silencedNow() {
    // The application's own pause (minimised) holds the sound too.
    const bool silenced = _paused || _world.paused();
    if (silenced != _silenced) {
        _silenced = silenced;
        // updateVoice pauses or starts only dirty voices, so a change of silence has to mark them
        // all.
        for (AudioSource* source : _sources) source->_voiceDirty = true;
    }
    return silenced;
}

void AudioSystem::afterLateUpdate() {
    const float step = silencedNow() ? 0.0f : _world.time().unscaledDeltaTime();
    AudioMixer::AdvanceAll(step);
    // Advancing comes before the voices are updated, so a sound that ends in this frame also stops
    // on the device in this frame.
    for (AudioSource* source : _sources) source->advance(step);
    if (!_device) return;
    for (AudioSource* source : _sources) updateVoice(*source);
}

void AudioSystem::release(AudioSource& source) {
    if (!_device || source._voice == 0) return;
    ALuint voice = source._voice;
    alSourceStop(voice);
    alDeleteSources(1, &voice);
    source._voice = 0;
}

unsigned AudioSystem::buffer(const std::shared_ptr<AudioClip>& clip) {
    auto it = _buffers.find(clip.get());
    // A new clip can be allocated at the address of a dead one. The expired weak pointer reveals
    // this, and the old samples are replaced instead of played.
    if (it != _buffers.end() && !it->second.first.expired()) return it->second.second;
    if (it != _buffers.end()) {
        alDeleteBuffers(1, &it->second.second);
        _buffers.erase(it);
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    const auto bytes = static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t));
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples().data(), bytes,
                 clip->sampleRate());
    _buffers[clip.get()] = {clip, id};
    return id;
}

void AudioSystem::updateVoice(AudioSource& source) {
    if (source._voice == 0) {
        if (!source._playing) return;
        ALuint voice = 0;
        alGenSources(1, &voice);
        // With no voice to be had, `_voice` stays 0 and the next frame tries again, while the
        // source's time runs on.
        if (alGetError() != AL_NO_ERROR) return;
        source._voice = voice;
        // A new voice has no buffer yet; the flag makes the code below attach one and start at the
        // source's present time, not at the beginning.
        source._voiceDirty = true;
    }
    const ALuint voice = source._voice;
    // The listener's space, converted from the engine's left-handed axes to the device's right-handed ones.
    vec3 offset{0};
    if (source.spatialBlend() > 0) {
        const AudioListener* ear = listener();
        const vec3 from = ear ? ear->transform().position() : vec3(0);
        const quat facing = ear ? ear->transform().rotation() : quat(1, 0, 0, 0);
        const vec3 local = glm::inverse(facing) * (source.transform().position() - from);
        // The blend draws the voice towards the listener: a local (2, 0, 4) at blend 0.5 becomes
        // (1, 0, -2).
        offset = vec3(local.x, local.y, -local.z) * source.spatialBlend();
    }
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice, AL_POSITION, offset.x, offset.y, offset.z);
    alSourcef(voice, AL_GAIN, source.audibleGain(listenerDistance(source)));
    // OpenAL accepts only a pitch above 0.
    alSourcef(voice, AL_PITCH, std::max(source.pitch(), 0.01f));
    alSourcei(voice, AL_LOOPING, source.loop() ? AL_TRUE : AL_FALSE);
    if (!source._voiceDirty) return;
    source._voiceDirty = false;
    // OpenAL does not let the buffer of a playing or paused source be changed, so the voice stops
    // first.
    alSourceStop(voice);
    if (!source._playing || !source.clip()) {
        alSourcei(voice, AL_BUFFER, 0);
        return;
    }
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer(source.clip())));
    alSourcef(voice, AL_SEC_OFFSET, source.time());
    // Resuming raises the flag again, so the voice is then set up anew from the source's time.
    if (source._paused || _silenced)
        alSourcePause(voice);
    else
        alSourcePlay(voice);
}

}  // namespace engine
