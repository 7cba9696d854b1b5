/*
 * Shows pooled effects and ends them again by index, on this client alone or through the relay. A
 * public call either runs its RPC method directly or sends it to all clients, where the handlers
 * set up by RegisterRpcs check the arguments and call the same method. _currentEffectDict links
 * the two halves of an effect's life: PlayEffectRPC enters the instance under its index, and the
 * stopping methods look it up there. Stop removes an entry at once, while update clears out those
 * whose instance ended in another way.
 */
#include "combat/effects/ManagerFX.h"

#include "combat/effects/SyncObjectToRelayView.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/util/MyRandom.h"

#include <cmath>
#include <utility>

namespace combat {

TL_COMPONENT(ManagerFX);
TL_COMPONENT(ManagerFXPoolSettings);

using platform::relay::RpcInfo;
using platform::relay::RpcTarget;
using protocol::Value;
using protocol::ValueList;
using protocol::Vector3;

namespace {
constexpr int kIndexCount = 100'000;
ManagerFX* g_instance = nullptr;

Vector3 ToWire(engine::vec3 v) { return {v.x, v.y, v.z}; }
engine::vec3 FromWire(const Vector3& v) { return {v.x, v.y, v.z}; }

bool Finite(engine::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Gives null past the end of the list, so a handler can fetch all its arguments first and test the
// pointers together before it reads through them.
template <class T>
const T* At(const ValueList& arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index].get<T>() : nullptr;
}
}  // namespace

void ManagerFX::describe(engine::Fields& fields) { fields.add("effectList", effectList); }

ManagerFX* ManagerFX::Instance() { return g_instance; }

void ManagerFX::awake() {
    g_instance = this;
    // The manager takes no part in injection: DIRelayBehaviour's wake step is not run.
    RegisterRpcs();
    // The pool must exist before WarmUp, which adds the templates to it and plays each one from
    // it.
    GamePoolManager::CreatePool(GamePoolKeys::Fx);
    WarmUp();
}

void ManagerFX::onDestroy() {
    // Cleared only while it still points here, so a manager that woke later is not unregistered by
    // the end of an earlier one.
    if (g_instance == this) g_instance = nullptr;
    _currentEffectDict.clear();
    DIRelayBehaviour::onDestroy();
}

void ManagerFX::RegisterRpcs() {
    addRpc("PlayEffectRPC", [this](const ValueList& a, const RpcInfo&) {
        const auto* index = At<std::int32_t>(a, 0);
        const auto* kind = At<std::int32_t>(a, 1);
        const auto* position = At<Vector3>(a, 2);
        const auto* direction = At<Vector3>(a, 3);
        const auto* value = At<std::int32_t>(a, 4);
        const auto* loop = At<bool>(a, 5);
        const auto* target = At<std::int32_t>(a, 6);
        const auto* mute = At<bool>(a, 7);
        // The null tests come before Finite because it reads through the pointers. The size must
        // be exactly 8, so a call with extra arguments is dropped too, and a NaN or infinite
        // vector never reaches the instance's transform.
        if (a.size() != 8 || !index || !kind || !position || !direction || !value || !loop || !target || !mute ||
            !Finite(FromWire(*position)) || !Finite(FromWire(*direction))) {
            engine::Log::warn("ManagerFX: a malformed effect call dropped");
            return;
        }
        PlayEffectRPC(*index, *kind, FromWire(*position), FromWire(*direction), *value, *loop, *target, *mute);
    });
    addRpc("StopEffectRPC", [this](const ValueList& a, const RpcInfo&) {
        const auto* index = At<std::int32_t>(a, 0);
        const auto* delay = At<float>(a, 1);
        // A NaN delay would fail the `stopDelay <= 0` test in StopEffectRPC and be passed on to
        // invoke as a time, so only finite delays get through.
        if (a.size() == 2 && index && delay && std::isfinite(*delay)) StopEffectRPC(*index, *delay);
    });
    addRpc("StopSyncEffectRPC", [this](const ValueList& a, const RpcInfo&) {
        const auto* index = At<std::int32_t>(a, 0);
        const auto* delay = At<float>(a, 1);
        if (a.size() == 2 && index && delay && std::isfinite(*delay)) StopSyncEffectRPC(*index, *delay);
    });
    addRpc("ClearTargetRPC", [this](const ValueList& a, const RpcInfo&) {
        if (const auto* index = At<std::int32_t>(a, 0); a.size() == 1 && index) ClearTargetRPC(*index);
    });
}

void ManagerFX::WarmUp() {
    // Each kind is made and shown once before play, muted and far under the ground. The battle camera follows its
    // tank smoothly, so it is left where it is rather than moved away for a frame.
    const engine::vec3 outOfSight{0, -1000, 0};
    std::vector<int> warmed;
    // Empty slots and templates already in the pool are skipped but still counted, because `i` is
    // also the effect type given to PlayEffect.
    for (std::size_t i = 0; i < effectList.size(); ++i) {
        const auto& prefab = effectList[i];
        if (!prefab || GamePoolManager::ContainsGameObjectInPool(GamePoolKeys::Fx, prefab.get())) continue;
        std::shared_ptr<GamePoolSettings> settings;
        if (const auto* own = prefab->root().fieldsOf("ManagerFXPoolSettings"); own && !own->isNull()) {
            // The template's own settings are read from a built copy, which knows the field's types.
            auto probe = prefab->build(world());
            // Sharing ownership keeps the settings valid whatever becomes of the probe.
            if (auto* fx = probe->getComponent<ManagerFXPoolSettings>()) settings = fx->gamePoolSettings;
        }
        if (!settings) settings = std::make_shared<GamePoolSettings>(GamePoolSettings{true, DefaultAverageCount});
        GamePoolManager::AddGameObjectToPool(GamePoolKeys::Fx, prefab, DefaultAverageCount, settings);
        // `playLocal` is true, so the warm-up is never sent to other clients. An index is returned
        // even if no instance could be shown; stopping such an index later does nothing.
        warmed.push_back(PlayEffect(static_cast<int>(i), outOfSight, engine::vec3(0), 0, true, false, 0, true));
    }
    // Lasting kinds have no timer to send them back.
    startRoutine(EndWarmUp(std::move(warmed)));
}

// The list is taken by value so that it lives in the coroutine across the wait. StopEffectRPC is
// called directly, since StopEffect could send these purely local indexes over the relay.
engine::Routine ManagerFX::EndWarmUp(std::vector<int> indexes) {
    co_await engine::nextFrame();
    for (int index : indexes) StopEffectRPC(index, 0);
}

// Starts at a random index and steps upward past those in use, wrapping at the end: if 99999 is
// taken, the next one tried is (99999 + 1) % 100000 = 0. Coming back to the start ends the search,
// so it cannot loop forever.
int ManagerFX::GetUniqueIndex() const {
    const int start = framework::URandom::visual().Range(0, kIndexCount);
    int index = start;
    while (_currentEffectDict.contains(index)) {
        index = (index + 1) % kIndexCount;
        if (index == start) break;
    }
    return index;
}

int ManagerFX::PlayEffect(int effectType, engine::vec3 position, engine::vec3 direction, int value, bool playLocal,
                          bool forceLoop, int targetViewId, bool muteSound) {
    // The index is chosen before the call is sent and travels with it, which is how all clients
    // file the effect under the same number. The caller gets it back at once, without waiting for
    // the effect to appear.
    const int index = GetUniqueIndex();
    if (!platform::relay::RelayNetworkView::Online() || playLocal || !relayView())
        PlayEffectRPC(index, effectType, position, direction, value, forceLoop, targetViewId, muteSound);
    else
        rpc("PlayEffectRPC", RpcTarget::All,
            {index, effectType, ToWire(position), ToWire(direction), value, forceLoop, targetViewId, muteSound});
    return index;
}

void ManagerFX::PlayEffectRPC(int index, int effectType, engine::vec3 position, engine::vec3 direction, int value, bool forceLoop,
                              int targetViewId, bool muteSound) {
    // The effect type may come from another client, so it is checked against this client's list
    // before it is used as a subscript.
    if (effectType < 0 || effectType >= static_cast<int>(effectList.size()) || !effectList[static_cast<std::size_t>(effectType)])
        return;
    engine::GameObject* instance =
        GamePoolManager::GetGameObjectFromPool(GamePoolKeys::Fx, effectList[static_cast<std::size_t>(effectType)].get());
    if (!instance) return;
    instance->setParent(nullptr);
    instance->transform().setPosition(position);
    instance->transform().setRotation(engine::EulerRotation(direction));
    // Set both ways on each play, because a reused instance may still have its sources disabled
    // from an earlier muted one, such as the warm-up.
    for (engine::AudioSource* source : instance->getComponentsInChildren<engine::AudioSource>(true))
        source->setEnabled(!muteSound);
    // Position and rotation are set before this, so the effect does not start at the place of its
    // last use. The pair holds the followed view first and the faced view second;
    // SyncObjectToRelayView reads exactly std::pair<int, int>, so another type here would leave
    // the effect unattached.
    GamePoolManager::ActivateGameObjectWithParticles(*instance, std::pair<int, int>{value, targetViewId}, forceLoop);
    _currentEffectDict[index] = *instance;
}

void ManagerFX::StopEffect(int index, float stopDelay) {
    if (!platform::relay::RelayNetworkView::Online() || !relayView())
        StopEffectRPC(index, stopDelay);
    else
        rpc("StopEffectRPC", RpcTarget::All, {index, stopDelay});
}

void ManagerFX::ClearTarget(int index) {
    if (!platform::relay::RelayNetworkView::Online() || !relayView())
        ClearTargetRPC(index);
    else
        rpc("ClearTargetRPC", RpcTarget::All, {index});
}

void ManagerFX::StopSyncEffect(int index, float delay) {
    if (!platform::relay::RelayNetworkView::Online() || !relayView())
        StopSyncEffectRPC(index, delay);
    else
        rpc("StopSyncEffectRPC", RpcTarget::All, {index, delay});
}

void ManagerFX::Stop(int index) {
    const auto found = _currentEffectDict.find(index);
    if (found == _currentEffectDict.end()) return;
    // The reference is copied out because erasing the entry invalidates `found`. An unknown or
    // already stopped index returns above, so a repeated stop does not return the instance twice.
    engine::Ref<engine::GameObject> instance = found->second;
    _currentEffectDict.erase(found);
    if (instance) GamePoolManager::ReturnGameObjectToPool(instance.getOrNull(), false);
}

// Null covers both an unknown index and an entry whose instance has since been destroyed.
engine::GameObject* ManagerFX::EffectObject(int index) const {
    const auto found = _currentEffectDict.find(index);
    return found == _currentEffectDict.end() ? nullptr : found->second.getOrNull();
}

// Without a delay the effect goes back to the pool in this call. With one, it stays under its
// index while its particles die down, and the callback finishes the job.
void ManagerFX::StopEffectRPC(int index, float stopDelay) {
    engine::GameObject* instance = EffectObject(index);
    if (!instance) return;
    if (stopDelay <= 0) {
        GamePoolManager::StopTrailPath(*instance);
        Stop(index);
        return;
    }
    GamePoolManager::StopLoopParticles(*instance);
    engine::Ref<engine::GameObject> shown(instance);
    invoke(stopDelay, [this, index, shown] {
        // During the delay the effect may end by itself and its index may be given to a new one.
        // Comparing the instances keeps this late callback from stopping the newcomer.
        if (!shown || EffectObject(index) != shown.getOrNull()) return;
        GamePoolManager::StopTrailPath(*shown);
        Stop(index);
    });
}

void ManagerFX::StopSyncEffectRPC(int index, float delay) {
    // The instance is looked up when the release runs, not when it is scheduled, so an effect that
    // has ended by then is simply skipped. So is one without a follower component.
    auto release = [this, index] {
        if (engine::GameObject* instance = EffectObject(index))
            if (auto* follower = instance->getComponent<SyncObjectToRelayView>()) follower->ClearTarget();
    };
    if (delay <= 0)
        release();
    else
        invoke(delay, release);
}

void ManagerFX::ClearTargetRPC(int index) { StopSyncEffectRPC(index, 0); }

void ManagerFX::update() {
    // Effects that end without Stop, for instance by a timer of their own, leave their entry
    // behind. Dropping it here frees the index and keeps ShownCount to instances that are still
    // active.
    std::erase_if(_currentEffectDict, [](const auto& entry) { return !entry.second || !entry.second->activeInHierarchy(); });
}

}  // namespace combat
