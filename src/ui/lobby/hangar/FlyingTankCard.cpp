/*
 * Fills a card with a tank's picture, rarity colour and count, then animates it away.
 * InitFromCardId prepares the content and StartFly runs fade, scale and move side by side over one
 * duration. The move alone carries the completion step, so the card's lifetime follows that tween.
 */
#include "ui/lobby/hangar/FlyingTankCard.h"

#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "ui/lobby/hangar/TankViews.h"

#include <fmt/format.h>

namespace ui::hangar {

TL_COMPONENT(FlyingTankCard);

namespace {
constexpr float kEndScale = 0.5f;
}

void FlyingTankCard::describe(engine::Fields& fields) {
    fields.add("_iconHolder", _iconHolder);
    fields.add("_rarityImage", _rarityImage);
    fields.add("_countText", _countText);
    fields.add("_itemCanvasGroup", _itemCanvasGroup);
    fields.add("_rarityColours", _rarityColours);
}

void FlyingTankCard::InitFromCardId(int cardId, int cardCount) {
    // Injected here because the lookups below need the data service at once; without it the card
    // shows just the count.
    framework::App::inject(*this);
    if (_countText) _countText->setText(fmt::format("x{}", cardCount));
    if (!_dbDataService) return;
    const data::ItemRecord* item = _dbDataService->GetItemRecordByItemId(cardId);
    for (data::TankRecord* tank : _dbDataService->GetTankList())
        if (tank && tank->idItem == cardId && _iconHolder) _iconHolder->setSprite(TankPicturePath(*tank));
    // An item not found counts as rarity 0, and a rarity beyond the configured colours leaves the
    // image's colour alone.
    const auto rarity = static_cast<std::size_t>(item ? item->rarity : 0);
    if (_rarityImage && rarity < _rarityColours.size()) _rarityImage->setColor(_rarityColours[rarity]);
}

void FlyingTankCard::HideCountText() {
    if (_countText) _countText->gameObject().setActive(false);
}

engine::TweenHandle FlyingTankCard::StartFly(engine::vec3 endPosition, float duration, bool global) {
    if (_itemCanvasGroup) {
        _itemCanvasGroup->setAlpha(1);
        engine::tweens::Fade(*_itemCanvasGroup, 0, duration);
    }
    engine::tweens::Scale(gameObject(), engine::vec3(kEndScale), duration);
    engine::TweenHandle move = global ? engine::tweens::Move(gameObject(), endPosition, duration)
                                      : engine::tweens::MoveLocal(gameObject(), endPosition, duration);
    // The callback holds a Ref instead of a plain reference, so a card destroyed during its flight
    // is not destroyed a second time.
    move->onComplete([card = engine::Ref<engine::GameObject>(&gameObject())] {
        if (card) card->destroy();
    });
    return move;
}

}  // namespace ui::hangar
