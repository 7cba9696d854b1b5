/*
 * Passes the battle screen's tanks on to the minimap, doing nothing when no minimap is set.
 */
#include "ui/battle/hud/MiniMapPanel.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/battle/hud/MiniMap.h"

namespace ui {

TL_COMPONENT(MiniMapPanel);

namespace {
// One size for all three kinds; the minimap multiplies it by its own item scale.
constexpr float kItemSize = 15;
}

void MiniMapPanel::describe(engine::Fields& fields) {
    fields.add("_miniMap", _miniMap);
    fields.add("MiniMapUI", MiniMapUI);
    fields.add("MiniMapUICanvasGroup", MiniMapUICanvasGroup);
}

void MiniMapPanel::onAppInitialized() {
    // The map starts fully transparent; the screen can reach this group through MiniMapUIGroup.
    if (MiniMapUICanvasGroup) MiniMapUICanvasGroup->setAlpha(0);
}

void MiniMapPanel::SetPlayerTarget(engine::GameObject* player) {
    if (_miniMap) _miniMap->SetTarget(player);
}

void MiniMapPanel::SetPlayerGunTarget(engine::GameObject* gun) {
    // The gun item also becomes the view the map follows once the player's tank is gone.
    if (_miniMap) _miniMap->AddItem(MiniMap::ItemKind::Gun, {gun, kItemSize, {1, 1, 1, 1}});
}

void MiniMapPanel::SetEnemyTarget(engine::GameObject* enemy) {
    if (_miniMap) _miniMap->AddItem(MiniMap::ItemKind::Enemy, {enemy, kItemSize, {1, 1, 1, 1}});
}

void MiniMapPanel::SetAlliasTarget(engine::GameObject* ally) {
    if (_miniMap) _miniMap->AddItem(MiniMap::ItemKind::Ally, {ally, kItemSize, {1, 1, 1, 1}});
}

}  // namespace ui
