#include "framework/audio/AudioManager.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "framework/startup/IRelayConnection.h"
#include "framework/util/MyRandom.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace framework {

TL_COMPONENT(AudioManager);

namespace {
constexpr float kMutedDecibels = -80.0f;

std::vector<std::string> SplitTracks(const std::string& list) {
    std::vector<std::string> names;
    std::stringstream in(list);
    std::string name;
    while (std::getline(in, name, ';'))
        if (!name.empty()) names.push_back(name);
    return names;
}
}  // namespace

void AudioManager::describe(engine::Fields& fields) {
    fields.add("masterAudioMixer", masterAudioMixer);
    fields.add("indoorSnapshot", indoorSnapshot);
    fields.add("outdoorSnapshot", outdoorSnapshot);
    fields.add("audioSource", audioSource);
    fields.add("musicTracks", musicTracks);
}

float AudioManager::VolumeToDecibels(float volume) {
    if (volume <= 0) return kMutedDecibels;
    return std::max(20.0f * std::log10(volume), kMutedDecibels);
}

void AudioManager::SetMasterVolume(float volume) {
    if (masterAudioMixer) masterAudioMixer->setFloat("MasterVolume", VolumeToDecibels(volume));
}
void AudioManager::SetMusicVolume(float volume) {
    if (masterAudioMixer) masterAudioMixer->setFloat("MusicVolume", VolumeToDecibels(volume));
}
void AudioManager::SetSFXVolume(float volume) {
    if (masterAudioMixer) masterAudioMixer->setFloat("SFXVolume", VolumeToDecibels(volume));
}

void AudioManager::ActivateGameMusic(bool isActive) {
    if (_instance) _instance->SetMasterVolume(isActive ? 1.0f : 0.0f);
}

void AudioManager::awake() {
    if (_instance) return;  // a second manager stays inert
    DIBehaviour::awake();
    if (auto* scenes = world().system<engine::SceneManager>())
        _sceneLoadedListener = scenes->addLoadedListener([this](int) { _audioClipDict.clear(); });
    for (const MusicParams& params : musicTracks) _musicNamesDict[params.musicType] = SplitTracks(params.trackList);
    if (!IRelayConnection::loadFromPreloader && masterAudioMixer) {
        masterAudioMixer->clearFloat("MasterVolume");
        invoke(1.0, [this] { UnMuteAudio(); });
    }
    if (masterAudioMixer) {
        masterAudioMixer->clearFloat("MusicVolume");
        masterAudioMixer->clearFloat("SFXVolume");
    }
    _isInitialized = true;
    _instance = this;
}

void AudioManager::start() {
    if (_instance == this) startRoutine(FullVolumeNextFrame(), "FullVolumeNextFrame");
}

engine::Routine AudioManager::FullVolumeNextFrame() {
    co_await engine::nextFrame();
    SetMusicVolume(1);
    SetSFXVolume(1);
}

void AudioManager::onDestroy() {
    if (_isInitialized) {
        if (auto* scenes = world().system<engine::SceneManager>()) scenes->removeLoadedListener(_sceneLoadedListener);
        if (_instance == this) _instance = nullptr;
    }
    DIBehaviour::onDestroy();
}

MusicType AudioManager::CurrentMusicType() const {
    const int scene = world().activeScene();
    if (scene <= Scenes::Boot) return MusicType::None;
    const int levelForLoad = _levelLoaderService ? _levelLoaderService->LevelForLoad() : Scenes::MainMenu;
    if (scene == Scenes::MainMenu || (scene == Scenes::Loader && levelForLoad != Scenes::MainMenu)) return MusicType::MainMenu;
    return MusicType::Gameplay;
}

void AudioManager::update() {
    if (_instance != this || world().frameCount() % 2 == 0) return;
    const MusicType type = CurrentMusicType();
    if (type != _lastLoadedMusicType) {
        _lastLoadedMusicType = type;
        if (type == MusicType::None) {
            if (audioSource && audioSource->isPlaying()) audioSource->stop();
            return;
        }
        _playedTracks.clear();
        PlayRandomTrack();
    } else if (type != MusicType::None && audioSource && !audioSource->isPlaying()) {
        PlayRandomTrack();
    }
}

void AudioManager::PlayRandomTrack() {
    const auto names = _musicNamesDict.find(_lastLoadedMusicType);
    if (names == _musicNamesDict.end() || names->second.empty() || !audioSource) return;
    const auto& tracks = names->second;
    std::string name = tracks.front();
    if (tracks.size() > 1) {
        const int count = static_cast<int>(tracks.size());
        int index = 0;
        do {
            if (static_cast<int>(_playedTracks.size()) >= count) _playedTracks.clear();
            index = URandom::visual().Range(0, count);
        } while (std::find(_playedTracks.begin(), _playedTracks.end(), index) != _playedTracks.end());
        _playedTracks.push_back(index);
        name = tracks[static_cast<std::size_t>(index)];
    }
    engine::Assets* assets = engine::Assets::current();
    auto clip = assets ? assets->load<engine::AudioClip>("Audio/Music/" + name) : nullptr;
    if (!clip) return;
    engine::Log::info("New Track: {}", name);
    audioSource->setClip(clip);
    audioSource->setVolume(1);
    audioSource->setLoop(tracks.size() == 1);
    audioSource->play();
}

void AudioManager::FadeIn(float fadeDuration, float delay) {
    _fade.stop();
    _fade = startRoutine(Fade(fadeDuration, delay, true), "FadeIn");
}

void AudioManager::FadeOut(float fadeDuration, float delay) {
    _fade.stop();
    _fade = startRoutine(Fade(fadeDuration, delay, false), "FadeOut");
}

engine::Routine AudioManager::Fade(float fadeDuration, float delay, bool fadeIn) {
    for (float wait = delay; wait > 0; wait -= world().time().deltaTime()) co_await engine::nextFrame();
    if (fadeDuration <= 0) {
        SetMasterVolume(fadeIn ? 1.0f : 0.0f);
        co_return;
    }
    for (float left = fadeDuration; left > 0;) {
        left -= world().time().deltaTime();
        const float remaining = std::clamp(left / fadeDuration, 0.0f, 1.0f);
        SetMasterVolume(fadeIn ? 1.0f - remaining : remaining);
        if (left > 0) co_await engine::nextFrame();
    }
    SetMasterVolume(fadeIn ? 1.0f : 0.0f);
}

void AudioManager::SetOutdoor(bool isOutdoor, float timeToChange) {
    (isOutdoor ? outdoorSnapshot : indoorSnapshot).transitionTo(timeToChange);
}

engine::GameObject* AudioManager::GetAudioPrefab(const std::string& path) {
    auto cached = _audioClipDict.find(path);
    if (cached == _audioClipDict.end()) {
        engine::Assets* assets = engine::Assets::current();
        auto loaded = assets ? assets->load<engine::Template>("Audio/Sound/" + path) : nullptr;
        if (!loaded) {
            engine::Log::error("AudioPrefab {} not found!", path);
            return nullptr;
        }
        cached = _audioClipDict.emplace(path, loaded).first;
    }
    return &cached->second->instantiate(world());
}

}  // namespace framework
