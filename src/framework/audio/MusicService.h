#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/audio/AudioSettings.h"
#include "framework/core/Service.h"

#include <memory>
#include <string_view>
#include <vector>

namespace framework {

/// Music and jingles on a main and a secondary channel, each faded out before a new piece fades in.
class IMusicService {
public:
    virtual ~IMusicService() = default;
    virtual bool IsEnabled() const = 0;
    /// Plays (true) or pauses (false) both channels.
    virtual void setEnabled(bool enabled) = 0;
    virtual std::vector<std::shared_ptr<engine::AudioClip>>& MusicClips() = 0;
    virtual void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, bool loop, bool isMain, float volume = 1) = 0;
    virtual void PlayMusic(std::string_view musicName, bool loop, bool isMain, float volume = 1) = 0;
    virtual void StopMusic(bool isMain) = 0;
};

class MusicService final : public Service, public IMusicService {
public:
    TL_OWN_FRAME_STEPS(MusicService)

    TL_INJECTION_ALIAS(IMusicService)

    bool IsEnabled() const override { return _isEnabled; }
    void setEnabled(bool enabled) override;
    std::vector<std::shared_ptr<engine::AudioClip>>& MusicClips() override { return _musicClips; }
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, bool loop, bool isMain, float volume = 1) override;
    void PlayMusic(std::string_view musicName, bool loop, bool isMain, float volume = 1) override;
    void StopMusic(bool isMain) override;

    void Run() override;

    engine::AudioSource* channel(bool isMain) const { return isMain ? _mainMusicSource : _musicSource; }

private:
    /// Volume steps a frame when fading.
    static constexpr float kFadeStep = 0.1f;

    engine::Routine FadeOut(engine::AudioSource* source);
    engine::Routine Play(std::shared_ptr<engine::AudioClip> clip, bool loop, bool isMain, float volume);

    Inject<AudioSettings> _audioSettings{this};
    engine::AudioSource* _musicSource = nullptr;
    engine::AudioSource* _mainMusicSource = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> _musicClips;
    bool _isEnabled = true;
};

}  // namespace framework
