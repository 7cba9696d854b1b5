#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/audio/AudioSettings.h"
#include "framework/core/Service.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace framework {

/// Interface sounds from a pool of reusable sources, and positional battle sounds; clips are found by name in the
/// registry that the scenes' sounds loaders fill.
class ISoundService {
public:
    virtual ~ISoundService() = default;
    virtual float LowPitchRange() const = 0;
    virtual float HighPitchRange() const = 0;
    virtual std::vector<std::shared_ptr<engine::AudioClip>>& SoundClips() = 0;
    virtual bool IsEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;

    virtual engine::AudioSource* GetSource(const std::shared_ptr<engine::AudioClip>& clip) = 0;
    virtual void FreeSource(engine::AudioSource* source) = 0;
    virtual engine::AudioSource* PlaySound(std::string_view soundName, bool loop = false, bool randomPitch = false) = 0;
    virtual engine::AudioSource* PlaySound(engine::GameObject& target, std::string_view soundName, bool randomPitch = false) = 0;
    virtual engine::AudioSource* PlaySound(engine::GameObject& target, const std::shared_ptr<engine::AudioClip>& clip,
                                           bool randomPitch = false) = 0;
    virtual engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop = false,
                                           bool randomPitch = false) = 0;
    virtual void StopSound(engine::AudioSource* source) = 0;
    virtual void StopLoop(engine::AudioSource* source) = 0;
};

class SoundService final : public Service, public ISoundService {
public:
    TL_OWN_FRAME_STEPS(SoundService)

    TL_INJECTION_ALIAS(ISoundService)

    float LowPitchRange() const override { return kLowPitch; }
    float HighPitchRange() const override { return kHighPitch; }
    std::vector<std::shared_ptr<engine::AudioClip>>& SoundClips() override { return _soundClips; }
    bool IsEnabled() const override { return _isEnabled; }
    void setEnabled(bool enabled) override { _isEnabled = enabled; }

    engine::AudioSource* GetSource(const std::shared_ptr<engine::AudioClip>& clip) override;
    void FreeSource(engine::AudioSource* source) override;
    engine::AudioSource* PlaySound(std::string_view soundName, bool loop = false, bool randomPitch = false) override;
    engine::AudioSource* PlaySound(engine::GameObject& target, std::string_view soundName, bool randomPitch = false) override;
    engine::AudioSource* PlaySound(engine::GameObject& target, const std::shared_ptr<engine::AudioClip>& clip,
                                   bool randomPitch = false) override;
    engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop = false,
                                   bool randomPitch = false) override;
    void StopSound(engine::AudioSource* source) override;
    void StopLoop(engine::AudioSource* source) override;

    void Run() override;

    const std::vector<engine::AudioSource*>& freeSources() const { return _free; }
    const std::vector<engine::AudioSource*>& busySources() const { return _busy; }

private:
    static constexpr float kLowPitch = 0.9f;
    static constexpr float kHighPitch = 1.1f;
    static constexpr float kMinDistance = 5;
    static constexpr float kMaxDistance = 300;

    std::shared_ptr<engine::AudioClip> findClip(std::string_view name) const;
    engine::AudioSource& takePooled();
    void giveBack(engine::AudioSource* source);
    float randomPitch() const;
    engine::Routine ReturnAfter(engine::AudioSource* source, double seconds);
    /// A source's timed return to the pool, at most one at a time.
    void scheduleReturn(engine::AudioSource* source, double seconds);
    void cancelReturn(engine::AudioSource* source);

    Inject<AudioSettings> _audioSettings{this};
    std::vector<engine::AudioSource*> _free;
    std::vector<engine::AudioSource*> _busy;
    std::map<engine::AudioSource*, engine::RoutineHandle> _returns;
    std::vector<std::shared_ptr<engine::AudioClip>> _soundClips;
    bool _isEnabled = true;
};

}  // namespace framework
