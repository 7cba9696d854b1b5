#pragma once

#include "combat/effects/EffectTypes.h"
#include "combat/effects/GamePoolManager.h"
#include "engine/assets/AssetFields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/DIRelayBehaviour.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Template;
}

namespace combat {

/// Pool settings that an effect template may carry for its instances.
class ManagerFXPoolSettings final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(ManagerFXPoolSettings)

    void describe(engine::Fields& fields) override { fields.add("gamePoolSettings", *gamePoolSettings); }

    std::shared_ptr<GamePoolSettings> gamePoolSettings = std::make_shared<GamePoolSettings>();
};

/// Shows the battle's effects on every client from the pool "FX". An effect is known by an index that is the same
/// on every client when it was sent over the relay, so that its stop reaches the same instance everywhere. The one
/// manager of a battle scene has a scene view of its own; callers reach it through Instance(), which is empty
/// outside a battle and while the scene unloads.
class ManagerFX final : public framework::DIRelayBehaviour {
public:
    TL_OWN_FRAME_STEPS(ManagerFX)

    static constexpr int DefaultAverageCount = 6;

    void describe(engine::Fields& fields) override;

    /// The manager of the battle, or none.
    static ManagerFX* Instance();

    /// Shows effect `effectType` at `position`, turned by the Euler angles `direction`, following the view `value`
    /// (0: none) and facing the view `targetViewId` (0: none). Here only when offline or `playLocal`, else on
    /// every client. Returns the effect's index.
    int PlayEffect(int effectType, engine::vec3 position, engine::vec3 direction, int value = 0, bool playLocal = false,
                   bool forceLoop = false, int targetViewId = 0, bool muteSound = false);
    int PlayEffect(EffectTypes effectType, engine::vec3 position, engine::vec3 direction, int value = 0, bool playLocal = false,
                   bool forceLoop = false, int targetViewId = 0, bool muteSound = false) {
        return PlayEffect(static_cast<int>(effectType), position, direction, value, playLocal, forceLoop, targetViewId,
                          muteSound);
    }
    /// Ends the effect with that index, after `stopDelay` seconds in which its looping particles die down.
    void StopEffect(int index, float stopDelay = 0);
    /// Lets the effect stay where it is instead of following its object.
    void ClearTarget(int index);
    void StopSyncEffect(int index, float delay);
    /// Returns the instance under `index` to its pool and forgets the index.
    void Stop(int index);

    /// The instance now shown under `index`, or none.
    engine::GameObject* EffectObject(int index) const;
    std::size_t ShownCount() const { return _currentEffectDict.size(); }

    // The local halves of the remote calls.
    void PlayEffectRPC(int index, int effectType, engine::vec3 position, engine::vec3 direction, int value, bool forceLoop,
                       int targetViewId, bool muteSound);
    void StopEffectRPC(int index, float stopDelay);
    void StopSyncEffectRPC(int index, float delay);
    void ClearTargetRPC(int index);

    std::vector<std::shared_ptr<engine::Template>> effectList;

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

private:
    int GetUniqueIndex() const;
    void RegisterRpcs();
    void WarmUp();
    engine::Routine EndWarmUp(std::vector<int> indexes);

    std::map<int, engine::Ref<engine::GameObject>> _currentEffectDict;
};

}  // namespace combat
