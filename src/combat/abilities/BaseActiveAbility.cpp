/*
 * Runs the life cycle shared by abilities: setup, activation, active time, reload and ready again.
 * Both timers are worked out from one activation time, so nothing is counted down per frame.
 * Activation starts a routine that watches these timers and calls the deactivate and ready hooks.
 * `InitSettings` has to come first, as activation is refused without it.
 */
#include "combat/abilities/BaseActiveAbility.h"

#include "combat/damage/TankDamageHandler.h"
#include "combat/effects/ManagerFX.h"
#include "combat/tank/PathTankController.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/core/DIRelayBehaviour.h"
#include "match/GameController.h"
#include "match/GameService.h"
#include "services/analytics/AnalyticState.h"

namespace combat {

// The settings must not be null, since they are read at once.
void BaseActiveAbility::InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) {
    _settings = std::move(settings);
    SkillSums reload;
    const auto* view = platform::relay::RelayNetworkView::Of(gameObject());
    if (view && view->gameObject().getComponentInParent<PathTankController>())
        reload = SkillParam::CalcValue(TankDamageHandler::SkillsFromSpawnData(view->instantiationData()),
                                       SkillType::DecAbilityReloadTime);
    // The skill's sum is taken off before the division: 10 seconds with an add of 1 and a mul of
    // 1.5 become 6.
    reloadTime = (_settings->reloadTime - reload.add) / reload.mul;
    abilityType = _settings->abilityType;
    durationTime = _settings->durationTime;
    _inited = true;
}

void BaseActiveAbility::PlayActivationSound() {
    engine::Assets* assets = engine::Assets::current();
    if (!_soundService || !assets || !_settings) return;
    if (auto clip = assets->load<engine::AudioClip>("Audio/Sounds/Ability" + _settings->code))
        _soundService->PlaySound(Tank(), clip, false);
}

double BaseActiveAbility::Now() const { return world().time().time(); }

bool BaseActiveAbility::IsPlaying() const {
    // With no game service or no controller there is no phase to wait for, so it counts as
    // playing.
    if (!_gameService) return true;
    const match::GameController* controller = _gameService->gameController();
    return !controller || controller->phase() == match::GamePhase::Playing;
}

bool BaseActiveAbility::CanActivateAbility() const { return IsPlaying(); }

bool BaseActiveAbility::ActivateAbility() {
    if (!_inited || GetReloadingProgress() < 1 || !CanActivateAbility()) return false;
    auto& uses = services::AnalyticState::TankAnalyticState::abilityUses;
    // An index outside the counters is left uncounted, but the ability still activates.
    if (index >= 0 && static_cast<std::size_t>(index) < uses.size()) uses[static_cast<std::size_t>(index)] += 1;
    // The time and flag are set before the hook, so code in `OnAbilityActivate` already sees the
    // ability as running.
    _activateTime = Now();
    _activated = true;
    OnAbilityActivate();
    PlayActivationSound();
    startRoutine(WaitForEnd(), "Ability");
    return true;
}

// Deactivation always precedes ready, even when the reload is shorter than the duration, because
// the second wait begins after the first.
engine::Routine BaseActiveAbility::WaitForEnd() {
    while (GetRemainedTime() > 0) co_await engine::nextFrame();
    OnAbilityDeactivate();
    while (GetReloadingProgress() < 1) co_await engine::nextFrame();
    OnAbilityReady();
}

float BaseActiveAbility::GetRemainedTime() const {
    if (!_activated) return 0;
    const double end = _activateTime + durationTime;
    const double now = Now();
    return now < end ? static_cast<float>(end - now) : 0;
}

float BaseActiveAbility::GetReloadingProgress() const {
    if (!_activated) return 1;
    const double now = Now();
    // Runs from 0 to 1: 4 seconds into a reload of 10 gives 0.4. A reload time of zero takes the
    // other branch, so there is no division by it.
    return now < _activateTime + reloadTime ? static_cast<float>((now - _activateTime) / reloadTime) : 1;
}

float BaseActiveAbility::GetReloadingRemainedTime() const {
    if (!_activated) return 0;
    const double end = _activateTime + reloadTime;
    const double now = Now();
    return now < end ? static_cast<float>(end - now) : 0;
}

// Moves the activation time back and leaves the deactivate hook to the routine. The reload moves
// too: with a duration of 10 and a reload of 30, stopping after 4 seconds leaves 20 to wait, not
// 26.
void BaseActiveAbility::StopAbility() {
    if (GetRemainedTime() > 0) _activateTime = Now() - durationTime;
}

std::int32_t BaseActiveAbility::TankViewId() const {
    const auto* view = platform::relay::RelayNetworkView::Of(gameObject());
    return view ? view->viewId() : 0;
}

int BaseActiveAbility::PlayTankEffect(EffectTypes effect) const {
    ManagerFX* effects = ManagerFX::Instance();
    if (!effects) return -1;
    return effects->PlayEffect(effect, transform().position(), transform().eulerAngles(), TankViewId(), false, true);
}

// The index is reset through the reference, so stopping twice is harmless; -1 is also what
// `PlayTankEffect` gives when there is no effects manager.
void BaseActiveAbility::StopTankEffect(int& index, float delay) {
    if (index == -1) return;
    if (ManagerFX* effects = ManagerFX::Instance()) effects->StopEffect(index, delay);
    index = -1;
}

void BaseActiveAbility::onDestroy() {
    // An ability destroyed while active still gets its deactivate hook, which for the turret
    // ability removes the placed turret.
    if (GetRemainedTime() > 0) OnAbilityDeactivate();
    DIBehaviour::onDestroy();
}

}  // namespace combat
