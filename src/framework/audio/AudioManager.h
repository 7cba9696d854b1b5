#pragma once

#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "framework/core/DIBehaviour.h"
#include "framework/startup/ILevelLoaderService.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace framework {

enum class MusicType : std::int32_t { None = 0, MainMenu = 1, Gameplay = 2 };
constexpr auto EnumTable(MusicType) {
    return std::array{std::pair{MusicType::None, "None"}, std::pair{MusicType::MainMenu, "MainMenu"},
                      std::pair{MusicType::Gameplay, "Gameplay"}};
}

/// The tracks of one kind of scene, named and separated by ";".
struct MusicParams {
    MusicType musicType = MusicType::None;
    std::string trackList;
    void describe(engine::Fields& fields) {
        fields.add("musicType", musicType);
        fields.add("trackList", trackList);
    }
};

/// Plays shuffled background tracks chosen by the kind of the active scene, and owns the master, music and effects
/// volumes of the mixer with timed fades. The first one of a run is the instance; later ones stay inert.
class AudioManager final : public DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(AudioManager)

    static AudioManager* Instance() { return _instance; }

    void describe(engine::Fields& fields) override;

    /// max(20 log10(volume), -80).
    static float VolumeToDecibels(float volume);
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    void UnMuteAudio() { SetMasterVolume(1); }
    static void ActivateGameMusic(bool isActive);
    void FadeIn(float fadeDuration, float delay);
    void FadeOut(float fadeDuration, float delay);
    void SetOutdoor(bool isOutdoor, float timeToChange);
    /// A new instance of the sound template "Audio/Sound/" + path, cached until the next scene load.
    engine::GameObject* GetAudioPrefab(const std::string& path);
    void PlayRandomTrack();

    /// The kind of music the scene now active wants.
    MusicType CurrentMusicType() const;

    std::shared_ptr<engine::AudioMixer> masterAudioMixer;
    engine::AudioMixerSnapshot indoorSnapshot;
    engine::AudioMixerSnapshot outdoorSnapshot;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<MusicParams> musicTracks;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine Fade(float fadeDuration, float delay, bool fadeIn);
    engine::Routine FullVolumeNextFrame();

    static inline AudioManager* _instance = nullptr;

    Inject<ILevelLoaderService> _levelLoaderService{this};
    std::map<MusicType, std::vector<std::string>> _musicNamesDict;
    MusicType _lastLoadedMusicType = MusicType::None;
    std::vector<int> _playedTracks;
    std::map<std::string, std::shared_ptr<const engine::Template>> _audioClipDict;
    engine::RoutineHandle _fade;
    int _sceneLoadedListener = 0;
    bool _isInitialized = false;
};

}  // namespace framework
