#pragma once

#include "data/services/DBDataService.h"
#include "engine/animation/Tween.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

namespace data {
class RaitingRewardRecord;
class TankRecord;
class UserTankShopSlotRecord;
}  // namespace data

namespace ui::shop {

/// The class icon and rarity tint that a tank card and a shop slot's tile share; its fields sit among its owner's.
struct CardLook {
    void describe(engine::Fields& fields);
    /// Shows the icon of class `tankType` (another value keeps the one shown last) and tints by `rarity`.
    void Apply(int tankType, data::ItemRarity rarity);

    engine::Ref<engine::GameObject> _typeMTBIcon, _typeLightIcon, _typeTankDestoroyerIcon;
    engine::Ref<engine::GameObject> _typeIcon;
    engine::Ref<engine::Image> _rarityLight;
    engine::Color _commonColor, _uncommonColor, _rareColor, _epicColor;
};

/// A tank card: the tank's picture and name, its class and rarity, and how many cards; it can fly, fading and
/// shrinking, to where the cards are counted, and is gone when it arrives.
class TankItemPurchaseItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(TankItemPurchaseItem)

    void describe(engine::Fields& fields) override;

    /// The card of a shop slot, "x{count}".
    void Init(const data::UserTankShopSlotRecord& record);
    void InitFromCardId(int cardId, int cardCount);
    void InitTrophy(const data::RaitingRewardRecord& reward);
    /// The card of the tank of this tank level, without a count.
    void InitFromUpgradeId(int upgradeId);
    void HideCountText();
    /// Over `duration`: from opaque to clear, to half size, and to `endPosition` (a scene position when `global`,
    /// else one in the parent's space). The move is returned; when it ends the card destroys itself, unless the
    /// caller gives the move another completion.
    engine::TweenHandle StartFly(engine::vec3 endPosition, float duration, bool global);

    engine::CanvasGroup* ItemCanvasGroup() const { return _itemCanvasGroup.getOrNull(); }
    /// Filled by the offers, never by the card itself.
    engine::Label* RankLabel() const { return _rankLabel.getOrNull(); }
    engine::Label* TankPower() const { return _tankPower.getOrNull(); }
    int idItem() const { return _idItem; }
    const data::TankRecord* tank() const { return _tank; }

private:
    /// Picture, name, class icon and rarity tint of the tank whose card item is `cardId`.
    void ShowCard(int cardId);
    void ShowCount(int count);

    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};

    CardLook _look;
    engine::Ref<engine::Image> _iconHolder;
    engine::Ref<engine::Label> _nameText;
    engine::Ref<engine::Label> _countText;
    engine::Ref<engine::CanvasGroup> _itemCanvasGroup;
    engine::Ref<engine::Label> _rankLabel;
    engine::Ref<engine::Label> _tankPower;

    int _idItem = 0;
    const data::TankRecord* _tank = nullptr;
};

}  // namespace ui::shop
