/*
 * Fills a tank card and flies it to a target. Every Init variant reduces its source to a card item
 * id, which ShowCard resolves to a tank for the picture, name and CardLook. The count goes
 * separately through ShowCount, except that a tank level blanks it. StartFly then runs three
 * tweens side by side, and by default the end of the move destroys the card, so a holder needs a
 * Ref that it tests before use.
 */
#include "ui/shop/TankItemPurchaseItem.h"

#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/lobby/hangar/TankViews.h"

#include <fmt/format.h>

namespace ui::shop {

TL_COMPONENT(TankItemPurchaseItem);

namespace {
constexpr float kFlyEndScale = 0.5f;
}

void CardLook::describe(engine::Fields& fields) {
    fields.add("_typeMTBIcon", _typeMTBIcon);
    fields.add("_typeLightIcon", _typeLightIcon);
    fields.add("_typeTankDestoroyerIcon", _typeTankDestoroyerIcon);
    fields.add("_rarityLight", _rarityLight);
    fields.add("_commonColor", _commonColor);
    fields.add("_uncommonColor", _uncommonColor);
    fields.add("_rareColor", _rareColor);
    fields.add("_epicColor", _epicColor);
}

void CardLook::Apply(int tankType, data::ItemRarity rarity) {
    engine::Ref<engine::GameObject>* icons[] = {&_typeMTBIcon, &_typeLightIcon, &_typeTankDestoroyerIcon};
    for (auto* icon : icons)
        if (*icon) (*icon)->setActive(false);
    // Classes 0, 1 and 2 pick the icon in array order. With class 3, _typeIcon stays as it was, so
    // the icon hidden just above comes back on.
    if (tankType >= 0 && tankType < 3) _typeIcon = *icons[tankType];
    if (_typeIcon) _typeIcon->setActive(true);
    const engine::Color* tints[] = {&_commonColor, &_uncommonColor, &_rareColor, &_epicColor};
    const auto index = static_cast<int>(rarity);
    // A rarity outside 0 to 3 leaves the tint as it was.
    if (_rarityLight && index >= 0 && index < 4) _rarityLight->setColor(*tints[index]);
}

void TankItemPurchaseItem::describe(engine::Fields& fields) {
    _look.describe(fields);
    fields.add("_iconHolder", _iconHolder);
    fields.add("_nameText", _nameText);
    fields.add("_countText", _countText);
    fields.add("_itemCanvasGroup", _itemCanvasGroup);
    fields.add("RankLabel", _rankLabel);
    fields.add("TankPower", _tankPower);
}

void TankItemPurchaseItem::Init(const data::UserTankShopSlotRecord& record) {
    ShowCard(record.idItem);
    ShowCount(record.count);
}

void TankItemPurchaseItem::InitFromCardId(int cardId, int cardCount) {
    ShowCard(cardId);
    ShowCount(cardCount);
}

void TankItemPurchaseItem::InitTrophy(const data::RaitingRewardRecord& reward) {
    ShowCard(reward.idItem);
    ShowCount(reward.addItemCount);
}

void TankItemPurchaseItem::InitFromUpgradeId(int upgradeId) {
    const data::TankUpgradeRecord* upgrade = _dbDataService->GetTankUpgradeRecordById(upgradeId);
    const data::TankRecord* tank = nullptr;
    if (upgrade)
        for (data::TankRecord* candidate : _dbDataService->GetTankList())
            if (candidate && candidate->id == upgrade->idTank) tank = candidate;
    // An unknown level, or a level whose tank is not in the list, passes card id 0.
    ShowCard(tank ? tank->idItem : 0);
    if (_countText) _countText->setText("");
}

void TankItemPurchaseItem::ShowCard(int cardId) {
    _idItem = cardId;
    _tank = nullptr;
    for (data::TankRecord* candidate : _dbDataService->GetTankList())
        if (candidate && candidate->idItem == cardId) _tank = candidate;
    // The id is kept even when no tank matches; picture, name, class icon and tint then stay as
    // they were.
    if (!_tank) return;
    if (_iconHolder) _iconHolder->setSprite(hangar::TankPicturePath(*_tank));
    if (_nameText) _nameText->setText(_tank->tankName);
    _look.Apply(_tank->idTankType, _dbDataService->GetItemRarityByItemId(cardId));
}

void TankItemPurchaseItem::ShowCount(int count) {
    if (_countText) _countText->setText(fmt::format("x{}", count));
}

void TankItemPurchaseItem::HideCountText() {
    if (_countText) _countText->gameObject().setActive(false);
}

engine::TweenHandle TankItemPurchaseItem::StartFly(engine::vec3 endPosition, float duration, bool global) {
    if (_itemCanvasGroup) {
        // The fade names only its end value, so the opaque start has to be set first.
        _itemCanvasGroup->setAlpha(1);
        engine::tweens::Fade(*_itemCanvasGroup, 0, duration);
    }
    engine::tweens::Scale(gameObject(), engine::vec3(kFlyEndScale), duration);
    engine::TweenHandle move = global ? engine::tweens::Move(gameObject(), endPosition, duration)
                                      : engine::tweens::MoveLocal(gameObject(), endPosition, duration);
    // The handler holds a Ref instead of `this`, so a card destroyed in mid-flight is skipped. It
    // hangs on the move alone, since the fade and the scaling get the same duration.
    move->onComplete([card = engine::Ref<engine::GameObject>(&gameObject())] {
        if (card) card->destroy();
    });
    return move;
}

}  // namespace ui::shop
