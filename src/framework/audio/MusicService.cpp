#include "framework/audio/MusicService.h"

#include "engine/core/GameObject.h"

namespace framework {

void MusicService::Run() {
    Service::Run();
    _musicSource = &gameObject().addComponent<engine::AudioSource>();
    _mainMusicSource = &gameObject().addComponent<engine::AudioSource>();
    if (_audioSettings) {
        _musicSource->setOutput(_audioSettings->MusicChannel);
        _mainMusicSource->setOutput(_audioSettings->MusicChannel);
    }
}

void MusicService::setEnabled(bool enabled) {
    _isEnabled = enabled;
    for (engine::AudioSource* source : {_musicSource, _mainMusicSource}) {
        if (!source) continue;
        if (enabled)
            source->unPause();
        else
            source->pause();
    }
}

void MusicService::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, bool loop, bool isMain, float volume) {
    startRoutine(Play(clip, loop, isMain, volume), "PlayMusic");
}

void MusicService::PlayMusic(std::string_view musicName, bool loop, bool isMain, float volume) {
    for (const auto& clip : _musicClips)
        if (clip && clip->name() == musicName) return PlayMusic(clip, loop, isMain, volume);
}

void MusicService::StopMusic(bool isMain) {
    if (engine::AudioSource* source = channel(isMain)) startRoutine(FadeOut(source), "StopMusic");
}

engine::Routine MusicService::FadeOut(engine::AudioSource* source) {
    // The fade counts frames, not seconds: the first frame re-applies the current volume.
    for (float volume = source->volume(); volume > 0; volume -= kFadeStep) {
        source->setVolume(volume);
        co_await engine::nextFrame();
    }
    source->stop();
}

engine::Routine MusicService::Play(std::shared_ptr<engine::AudioClip> clip, bool loop, bool isMain, float volume) {
    engine::AudioSource* source = channel(isMain);
    if (!source) co_return;
    co_await FadeOut(source);
    source->setClip(clip);
    source->setLoop(loop);
    source->setVolume(0);
    source->play();
    if (!_isEnabled) source->pause();
    for (int step = 0;; ++step) {
        const float level = static_cast<float>(step) * kFadeStep;
        if (level >= volume) break;
        source->setVolume(level);
        co_await engine::nextFrame();
    }
    source->setVolume(volume);
}

}  // namespace framework
