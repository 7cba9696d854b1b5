/*
 * Adds a loader's sound and music clips to the lists kept by the two audio services once the
 * application is up, and takes them out on destruction unless the matching load-once flag is set.
 * The helpers edit the service's own list through a reference.
 */
#include "framework/audio/SoundsLoaderController.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace framework {

TL_COMPONENT(SoundsLoaderController);

namespace {
void Register(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
              std::vector<std::shared_ptr<engine::AudioClip>>& registry) {
    // Null entries and clips already listed are passed over: {a, null, a} adds a single a to an
    // empty registry.
    for (const auto& clip : clips)
        if (clip && std::find(registry.begin(), registry.end(), clip) == registry.end()) registry.push_back(clip);
}
void Release(std::vector<std::shared_ptr<engine::AudioClip>>& clips, std::vector<std::shared_ptr<engine::AudioClip>>& registry) {
    for (auto& clip : clips)
        if (clip) std::erase(registry, clip);
    // Dropping our references lets the asset cache unload them.
    clips.clear();
}
}  // namespace

void SoundsLoaderController::describe(engine::Fields& fields) {
    fields.add("SoundClips", SoundClips);
    fields.add("MusicClips", MusicClips);
    fields.add("SoundLoadOnce", SoundLoadOnce);
    fields.add("MusicLoadOnce", MusicLoadOnce);
}

void SoundsLoaderController::onAppInitialized() {
    if (_soundService) Register(SoundClips, _soundService->SoundClips());
    if (_musicService) Register(MusicClips, _musicService->MusicClips());
}

void SoundsLoaderController::onDestroy() {
    // With the flag set the service's list keeps its shared pointers, so the clips outlive this
    // component.
    if (!SoundLoadOnce && _soundService) Release(SoundClips, _soundService->SoundClips());
    if (!MusicLoadOnce && _musicService) Release(MusicClips, _musicService->MusicClips());
    DIBehaviour::onDestroy();
}

}  // namespace framework
