#include "ui/battle/hud/BattleCamera.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace ui {

combat::Bulwark_MainCamera* BattleCamera(const engine::World& world) {
    // Kept for the last world asked: another world's, or a camera that ended or went inactive, is looked for anew.
    thread_local const engine::World* keptFor = nullptr;
    thread_local engine::Ref<combat::Bulwark_MainCamera> kept;
    if (keptFor != &world || !kept || !kept->gameObject().activeInHierarchy()) {
        kept = world.findObjectOfType<combat::Bulwark_MainCamera>();
        keptFor = &world;
    }
    return kept.getOrNull();
}

}  // namespace ui
