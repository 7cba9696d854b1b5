#pragma once

#include "combat/abilities/ActiveAbilitySettings.h"
#include "combat/effects/EffectTypes.h"

#include "engine/core/GameObject.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/core/Injection.h"
#include "match/GameService.h"

#include <memory>

namespace combat {

/// The activation rules and timers of one ability on a tank, on every client's copy. Only the client that owns
/// the local player's tank activates it; the kinds make what others must see travel through the relay. Timers run
/// on local game time.
class BaseActiveAbility : public framework::DIBehaviour {
public:
    /// Applies a settings asset: kind, duration and the reload shortened by the tank's reload skill. The asset is
    /// shared by every tank that has the ability; the ability keeps it.
    virtual void InitSettings(std::shared_ptr<ActiveAbilitySettings> settings);

    /// Activates when set up, reloaded and allowed; true when it did.
    bool ActivateAbility();
    virtual bool CanActivateAbility() const;
    /// Active seconds left; 0 when not active.
    float GetRemainedTime() const;
    /// 0 to 1; 1 when ready.
    virtual float GetReloadingProgress() const;
    /// Reload seconds left; 0 when ready.
    float GetReloadingRemainedTime() const;
    /// Ends the active time now; the reload ends as much earlier.
    void StopAbility();

    bool Inited() const { return _inited; }

    /// Position in the tank's ability list: the button number.
    int index = 0;
    AbilityTypes abilityType = AbilityTypes::ThroughShot;
    float reloadTime = 10;
    float durationTime = 10;

protected:
    virtual void OnAbilityActivate() {}
    virtual void OnAbilityDeactivate() {}
    virtual void OnAbilityReady() {}

    void onDestroy() override;
    double Now() const;
    bool IsPlaying() const;
    /// Shows a looping effect on the tank for every client; returns its index, -1 without an effects manager.
    int PlayTankEffect(EffectTypes effect) const;
    /// Stops the effect under `index` (after `delay` seconds) and clears the index.
    static void StopTankEffect(int& index, float delay = 0);
    /// The tank's view id, 0 for a tank with no view.
    std::int32_t TankViewId() const;

    /// The tank's root object: the ability hangs below the tank's ability controller.
    engine::GameObject& Tank() const { return gameObject().root(); }

    /// The ability's settings as their kind, or none.
    template <class T>
    T* SettingsAs() const {
        return dynamic_cast<T*>(_settings.get());
    }

    /// Game time of the latest activation.
    double _activateTime = 0;
    /// Set at the first activation. The time alone cannot tell: an early stop moves it back, below 0 in a game
    /// that started less than a duration ago.
    bool _activated = false;
    bool _inited = false;
    std::shared_ptr<ActiveAbilitySettings> _settings;
    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<framework::ISoundService> _soundService{this};

private:
    engine::Routine WaitForEnd();
    /// The ability's own sound, "Audio/Sounds/Ability<code>", at the tank; nothing when there is none.
    void PlayActivationSound();
};

}  // namespace combat
