#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace ui {

class MiniMap;

/// The arena's minimap as the battle screen finds it: the screen moves `MiniMapUI` into its own corner and
/// registers the tanks here.
class MiniMapPanel final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(MiniMapPanel)

    void describe(engine::Fields& fields) override;

    void SetPlayerTarget(engine::GameObject* player);
    void SetPlayerGunTarget(engine::GameObject* gun);
    void SetEnemyTarget(engine::GameObject* enemy);
    void SetAlliasTarget(engine::GameObject* ally);

    engine::GameObject* MiniMapUIObject() const { return MiniMapUI.getOrNull(); }
    engine::CanvasGroup* MiniMapUIGroup() const { return MiniMapUICanvasGroup.getOrNull(); }
    MiniMap* Widget() const { return _miniMap.getOrNull(); }

protected:
    void onAppInitialized() override;

private:
    engine::Ref<MiniMap> _miniMap;
    engine::Ref<engine::GameObject> MiniMapUI;
    engine::Ref<engine::CanvasGroup> MiniMapUICanvasGroup;
};

}  // namespace ui
