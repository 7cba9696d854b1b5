#include "framework/audio/SoundService.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/util/MyRandom.h"

#include <algorithm>

namespace framework {

void SoundService::Run() {
    Service::Run();
    for (int i = 0; i < 2; ++i) _free.push_back(&gameObject().addComponent<engine::AudioSource>());
}

std::shared_ptr<engine::AudioClip> SoundService::findClip(std::string_view name) const {
    for (const auto& clip : _soundClips)
        if (clip && clip->name() == name) return clip;
    return nullptr;
}

float SoundService::randomPitch() const { return URandom::audio().Range(kLowPitch, kHighPitch); }

engine::AudioSource& SoundService::takePooled() {
    engine::AudioSource* source = nullptr;
    if (_free.empty()) {
        source = &gameObject().addComponent<engine::AudioSource>();
    } else {
        source = _free.front();
        _free.erase(_free.begin());
    }
    if (std::find(_busy.begin(), _busy.end(), source) == _busy.end()) _busy.push_back(source);
    return *source;
}

void SoundService::giveBack(engine::AudioSource* source) {
    cancelReturn(source);
    if (std::find(_free.begin(), _free.end(), source) == _free.end()) _free.push_back(source);
    std::erase(_busy, source);
}

engine::AudioSource* SoundService::GetSource(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource& source = takePooled();
    source.setClip(clip);
    source.setVolume(1);
    source.setPitch(1);
    return &source;
}

void SoundService::FreeSource(engine::AudioSource* source) { giveBack(source); }

engine::AudioSource* SoundService::PlaySound(std::string_view soundName, bool loop, bool randomPitch) {
    return PlaySound(findClip(soundName), loop, randomPitch);
}

engine::AudioSource* SoundService::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop, bool randomPitch) {
    if (!clip) return nullptr;
    engine::AudioSource& source = takePooled();
    source.setLoop(loop);
    source.setVolume(1);
    source.setClip(clip);
    if (_audioSettings) source.setOutput(_audioSettings->UIChannel);
    source.setPitch(randomPitch ? this->randomPitch() : 1.0f);
    source.play();
    if (!loop) scheduleReturn(&source, clip->length());
    return &source;
}

engine::AudioSource* SoundService::PlaySound(engine::GameObject& target, std::string_view soundName, bool randomPitch) {
    return PlaySound(target, findClip(soundName), randomPitch);
}

engine::AudioSource* SoundService::PlaySound(engine::GameObject& target, const std::shared_ptr<engine::AudioClip>& clip,
                                             bool randomPitch) {
    if (!clip) return nullptr;
    engine::GameObject& holder = world().createObject("AudioSource");
    holder.transform().setPositionAndRotation(target.transform().position(), target.transform().rotation());
    auto& source = holder.addComponent<engine::AudioSource>();
    source.setLoop(false);
    source.setVolume(1);
    source.setClip(clip);
    source.setSpatialBlend(1);
    source.setDistances(kMinDistance, kMaxDistance);
    source.setRolloff(engine::AudioRolloff::Linear);
    if (_audioSettings) source.setOutput(_audioSettings->BattleChannel);
    if (randomPitch) source.setPitch(this->randomPitch());
    engine::Ref<engine::GameObject> doomed = &holder;
    invoke(clip->length(), [doomed] {
        if (doomed) doomed->destroy();
    });
    source.play();
    return &source;
}

void SoundService::StopSound(engine::AudioSource* source) {
    if (!source) return;
    source->stop();
    giveBack(source);
}

void SoundService::StopLoop(engine::AudioSource* source) {
    if (!source) return;
    source->setLoop(false);
    const double length = source->clip() ? source->clip()->length() : 0.0;
    scheduleReturn(source, length);
}

void SoundService::scheduleReturn(engine::AudioSource* source, double seconds) {
    cancelReturn(source);
    _returns[source] = startRoutine(ReturnAfter(source, seconds), "ReturnAfter");
}

void SoundService::cancelReturn(engine::AudioSource* source) {
    // A source stopped early may already play the next sound when its old return would have come.
    const auto pending = _returns.find(source);
    if (pending == _returns.end()) return;
    engine::RoutineHandle handle = pending->second;
    _returns.erase(pending);
    handle.stop();
}

engine::Routine SoundService::ReturnAfter(engine::AudioSource* source, double seconds) {
    co_await engine::seconds(seconds);
    _returns.erase(source);
    giveBack(source);
}

}  // namespace framework
