#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <optional>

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

    /// What the map last drew the icon for: its target's turn, and the icon's own turn in the scene that its upright
    /// part was levelled against. While they stay, the map leaves the icon as it is.
    struct Drawn {
        std::optional<engine::quat> heading, levelledUnder;
    };
    Drawn& drawn() { return _drawn; }

private:
    engine::Ref<engine::GameObject> _target;
    bool _hadTarget = false;
    bool _turnsWithTarget = false;
    engine::Ref<engine::GameObject> _upright;
    Drawn _drawn;
};

}  // namespace ui
