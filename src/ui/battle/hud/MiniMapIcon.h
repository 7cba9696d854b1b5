#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace ui {

/// One icon on the minimap: it stands where its target stands and, when asked, turns with it. An icon whose
/// target is destroyed goes with it. Its `upright` part, a letter say, keeps reading the right way up however the
/// map turns.
class MiniMapIcon final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(MiniMapIcon)

    void describe(engine::Fields& fields) override;

    engine::GameObject* Target() const { return _target.getOrNull(); }
    bool HadTarget() const { return _hadTarget; }
    void SetTarget(engine::GameObject* target);
    bool TurnsWithTarget() const { return _turnsWithTarget; }
    engine::GameObject* Upright() const { return _upright.getOrNull(); }

private:
    engine::Ref<engine::GameObject> _target;
    bool _hadTarget = false;
    bool _turnsWithTarget = false;
    engine::Ref<engine::GameObject> _upright;
};

}  // namespace ui
