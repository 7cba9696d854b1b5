/*
 * Places icons on a map picture that is shifted and turned under a followed object. Icons come
 * from the scene's items once at start and from AddItem later; both ways end in the one list that
 * lateUpdate walks. Each late update first drops dead icons, then moves the map, then places the
 * icons that remain. MapPoint is the single conversion from scene to picture, shared by the map's
 * shift and the icons, so the two stay in step.
 */
#include "ui/battle/hud/MiniMap.h"

#include "engine/assets/Template.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "ui/battle/hud/MiniMapIcon.h"
#include "ui/battle/hud/MiniMapItem.h"

#include <algorithm>

namespace ui {

TL_COMPONENT(MiniMap);

void MiniMap::describe(engine::Fields& fields) {
    fields.add("rotator", _rotator);
    fields.add("map", _map);
    fields.add("ground", _ground);
    fields.add("self", _self);
    fields.add("iconsRoot", _icons_root);
    fields.add("enemyIcon", _enemyIcon);
    fields.add("allyIcon", _allyIcon);
    fields.add("gunIcon", _gunIcon);
    fields.add("worldCentre", _worldCentre);
    fields.add("worldSize", _worldSize);
    fields.add("itemScale", _itemScale);
}

void MiniMap::start() { CreateSceneIcons(); }

void MiniMap::CreateSceneIcons() {
    if (!_icons_root) return;
    // The search runs once, from start, so an item that appears in the scene later gets no icon
    // this way.
    for (MiniMapItem* item : world().findObjectsOfType<MiniMapItem>()) {
        if (!item->iconTemplate()) continue;
        engine::GameObject& icon = item->iconTemplate()->instantiate(world(), _icons_root.getOrNull());
        auto* mapIcon = icon.getComponent<MiniMapIcon>();
        if (!mapIcon) mapIcon = &icon.addComponent<MiniMapIcon>();
        mapIcon->SetTarget(&item->gameObject());
        _icons.emplace_back(mapIcon);
        // The icon is placed before the item's hook runs, so the hook already finds it at its map
        // position.
        PlaceIcon(*mapIcon);
        item->OnIconCreated(icon);
    }
}

MiniMapIcon* MiniMap::AddItem(ItemKind kind, const MiniMapItemDescription& description) {
    engine::GameObject* source = kind == ItemKind::Enemy  ? _enemyIcon.getOrNull()
                                 : kind == ItemKind::Ally ? _allyIcon.getOrNull()
                                                          : _gunIcon.getOrNull();
    // Gives null when the kind has no template, there is no root to hang the icon on, or there is
    // nothing to follow.
    if (!source || !_icons_root || !description.target) return nullptr;
    engine::GameObject& icon = engine::Clone(*source, _icons_root.getOrNull());
    if (auto* rect = icon.getComponent<engine::RectTransform>()) rect->setSizeDelta(engine::vec2(description.size * _itemScale));
    // The colour multiplies the template's own, so white leaves the template as it was drawn.
    if (auto* image = icon.getComponent<engine::Image>()) image->setColor(image->color() * description.color);
    auto* mapIcon = icon.getComponent<MiniMapIcon>();
    if (!mapIcon) mapIcon = &icon.addComponent<MiniMapIcon>();
    mapIcon->SetTarget(description.target);
    icon.setActive(true);
    _icons.emplace_back(mapIcon);
    // A later gun item replaces the earlier one as the view to fall back on.
    if (kind == ItemKind::Gun) _view = mapIcon;
    PlaceIcon(*mapIcon);
    return mapIcon;
}

// The y of `_worldCentre` holds a scene z. With a centre of 0, a world size of 200 and a 400 by
// 400 picture, the scene point x = 50, z = 20 lands at (100, -40). Without a picture the result is
// a fraction of the world size.
engine::vec2 MiniMap::MapPoint(engine::vec3 world) const {
    const engine::vec2 size = _map ? _map->sizeDelta() : engine::vec2(1);
    // The picture looks straight down with +x to the right and +z to the bottom.
    return {(world.x - _worldCentre.x) / _worldSize * size.x, -(world.z - _worldCentre.y) / _worldSize * size.y};
}

void MiniMap::PlaceIcon(MiniMapIcon& icon) const {
    engine::GameObject* target = icon.Target();
    if (!target) return;
    // Most icons stand still on a map that stands still, the points' always: what is already so is not redone.
    MiniMapIcon::Drawn& drawn = icon.drawn();
    if (auto* rect = icon.gameObject().getComponent<engine::RectTransform>()) {
        const engine::vec2 at = MapPoint(target->transform().position());
        if (rect->anchoredPosition() != at) rect->setAnchoredPosition(at);
    }
    // A heading h points along (h - 90) degrees on the picture; an icon drawn pointing up turns by h - 180.
    if (icon.TurnsWithTarget()) {
        const engine::quat heading = target->transform().rotation();
        // The stored heading starts empty, which differs from any rotation, so the first pass
        // always turns the icon. A yaw of 90 points right on the picture, and the turn of -90
        // brings an upward icon there.
        if (drawn.heading != heading) {
            icon.transform().setLocalRotation(engine::RollRotation(engine::EulerYaw(heading) - 180));
            drawn.heading = heading;
        }
    }
    // The map turns under its letters: they stay level with the screen.
    if (engine::GameObject* upright = icon.Upright()) {
        // This is the icon's turn in the scene, not its local one, so it also changes when a
        // parent turns while the icon keeps its own angle.
        const engine::quat under = icon.transform().rotation();
        if (drawn.levelledUnder != under) {
            upright->transform().setRotation(engine::quat(1, 0, 0, 0));
            drawn.levelledUnder = under;
        }
    }
}

// The arrow `_self` is tied to `_target` alone, so it stays hidden while the view is followed.
engine::GameObject* MiniMap::Followed() const {
    if (engine::GameObject* target = _target.getOrNull()) return target;
    MiniMapIcon* view = _view.getOrNull();
    return view ? view->Target() : nullptr;
}

void MiniMap::lateUpdate() {
    // The loop at the end of lateUpdate dereferences every ref unchecked and relies on this pass.
    // HadTarget tells an icon whose target has gone, which is destroyed, from one that was never
    // given a target, which stays.
    std::erase_if(_icons, [](const engine::Ref<MiniMapIcon>& icon) {
        if (!icon) return true;
        if (icon->HadTarget() && !icon->Target()) {
            icon->gameObject().destroy();
            return true;
        }
        return false;
    });
    // The map turns first, so that the icons' upright parts are levelled against this frame's turn.
    if (_self && _self->activeSelf() != (_target.getOrNull() != nullptr)) _self->setActive(_target.getOrNull() != nullptr);
    engine::GameObject* target = Followed();
    if (target && _map && _rotator) {
        // The picture moves opposite to the target: a target at (100, -40) puts the map at (-100,
        // 40), which brings that point to the centre.
        const engine::vec2 at = -MapPoint(target->transform().position());
        if (_map->anchoredPosition() != at) _map->setAnchoredPosition(at);
        // This is the exact opposite of the h - 180 turn an icon gets, so the two cancel and the
        // followed heading points up.
        const float turn = 180 - engine::EulerYaw(target->transform().rotation());
        if (_turn != turn) {
            _rotator->transform().setLocalRotation(engine::RollRotation(turn));
            _turn = turn;
        }
    }
    if (_ground && _map && _ground->anchoredPosition() != _map->anchoredPosition())
        _ground->setAnchoredPosition(_map->anchoredPosition());
    for (const auto& icon : _icons) PlaceIcon(*icon);
}

}  // namespace ui
