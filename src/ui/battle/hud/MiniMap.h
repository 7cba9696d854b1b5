#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace ui {

class MiniMapIcon;

/// What the minimap needs to add an item that follows something in the scene.
struct MiniMapItemDescription {
    engine::GameObject* target = nullptr;
    float size = 15;  ///< in the minimap's own units
    engine::Color color{1, 1, 1, 1};
};

/// A top-down map of the arena, centred on its target and turning with it so that the target's forward is up. It
/// shows an icon for every minimap item of the scene and for the tanks and the view it is given. Once the target is
/// gone (the own tank destroyed, the player watching allies) it follows the view instead. The ground under the
/// picture runs on in the arena's own colour, so that the window never shows a hole beyond the picture's edge.
class MiniMap final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(MiniMap)

    enum class ItemKind { Enemy, Ally, Gun };

    void describe(engine::Fields& fields) override;

    void SetTarget(engine::GameObject* target) { _target = target; }
    engine::GameObject* Target() const { return _target.getOrNull(); }
    MiniMapIcon* AddItem(ItemKind kind, const MiniMapItemDescription& description);
    const std::vector<engine::Ref<MiniMapIcon>>& Icons() const { return _icons; }

    /// A scene position on the map, in the map picture's own units (its centre at 0).
    engine::vec2 MapPoint(engine::vec3 world) const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    void CreateSceneIcons();
    void PlaceIcon(MiniMapIcon& icon) const;
    /// The target, or the view once the target is gone.
    engine::GameObject* Followed() const;

    engine::Ref<engine::RectTransform> _rotator;  ///< turns with the target
    engine::Ref<engine::RectTransform> _map;      ///< the picture; moves so that the target is at the centre
    engine::Ref<engine::RectTransform> _ground;   ///< under the picture, larger than it; moves with it
    engine::Ref<engine::GameObject> _self;        ///< the target's arrow in the middle, shown while it is followed
    engine::Ref<engine::GameObject> _icons_root;
    engine::Ref<engine::GameObject> _enemyIcon, _allyIcon, _gunIcon;  ///< inactive templates
    engine::vec2 _worldCentre{0};                                     ///< scene x and z at the picture's centre
    float _worldSize = 200;                                           ///< metres across the picture
    float _itemScale = 1;                                             ///< icon units per description unit

    engine::Ref<engine::GameObject> _target;
    engine::Ref<MiniMapIcon> _view;  ///< the item that follows the battle camera
    std::vector<engine::Ref<MiniMapIcon>> _icons;
    std::optional<float> _turn;  ///< the rotator's last turn, degrees
};

}  // namespace ui
