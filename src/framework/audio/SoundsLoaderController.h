#pragma once

#include "engine/audio/AudioClip.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"

#include <memory>
#include <vector>

namespace framework {

/// Registers its scene's clips with the sound and music services, and takes them back when the scene goes,
/// unless told to keep them.
class SoundsLoaderController final : public DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(SoundsLoaderController)

    void describe(engine::Fields& fields) override;

    std::vector<std::shared_ptr<engine::AudioClip>> SoundClips;
    std::vector<std::shared_ptr<engine::AudioClip>> MusicClips;
    bool SoundLoadOnce = false;
    bool MusicLoadOnce = false;

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    Inject<ISoundService> _soundService{this};
    Inject<IMusicService> _musicService{this};
};

}  // namespace framework
