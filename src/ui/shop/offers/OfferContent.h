#pragma once

#include "engine/canvas/Label.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/shop/TankItemPurchaseItem.h"

#include <any>
#include <memory>
#include <string>

namespace data {
struct DataContext;
class IDBDataService;
class TankRecord;
class ChestRecord;
}  // namespace data
namespace engine {
class Component;
class Fields;
class GameObject;
}  // namespace engine
namespace framework {
class ILocaleService;
}
namespace services {
struct OfferInfo;
class IStoreService;
}  // namespace services

namespace ui::shop {

/// The offer a dialog of the offers is opened with; null for other data.
std::shared_ptr<services::OfferInfo> OfferOfDialogData(const std::any& data);

/// The services that fill an offer's contents.
struct OfferContentServices {
    data::DataContext* data = nullptr;
    data::IDBDataService* db = nullptr;
    services::IStoreService* store = nullptr;
    framework::ILocaleService* locale = nullptr;
};

/// How a view presents the same contents: the dialog sets its texts once in larger type, a shop tile keeps them
/// in the current language and writes the title in capitals when it names a tank.
struct OfferContentStyle {
    int multiplierLeadSize = 80;
    int multiplierValueSize = 150;
    bool followLanguage = false;
};

/// What an offer holds as its dialog and its shop tile show it: title, tank card, chest, coins and gems,
/// multiplier and price. The fields are the view's own and come from its template.
class OfferContent {
public:
    /// Most cards drawn in the offered card's stack.
    static constexpr int kMaxStackedCards = 9;

    void describe(engine::Fields& fields);

    /// Fills every part from `offer`; the card's stack is dealt by a routine of `owner`.
    void Show(engine::Component& owner, const services::OfferInfo& offer, const OfferContentServices& services,
              const OfferContentStyle& style);
    /// The countdown's label, which the view runs.
    engine::Ref<engine::Label>& timerText() { return _timerText; }
    /// The tank of the offered card; null without one.
    data::TankRecord* tankRecord() const { return _tankRecord; }
    data::ChestRecord* chestRecord() const { return _chestRecord; }

    TankItemPurchaseItem* card() const { return _tankItemPurchasedItem.getOrNull(); }
    /// The rarity of `cardId` in `label`, in its colour.
    void SetRarity(engine::Label& label, int cardId, const OfferContentServices& services) const;
    /// The whole-number power of the player's own level of `tank`.
    static void SetPower(engine::Label& label, const data::TankRecord& tank, const OfferContentServices& services);

private:
    void ShowTitle(const services::OfferInfo& offer, const OfferContentServices& services, const OfferContentStyle& style);
    void ShowChest(const services::OfferInfo& offer, const OfferContentServices& services);
    void ShowResources(const services::OfferInfo& offer);
    void ShowPrice(const services::OfferInfo& offer, const OfferContentServices& services);
    void ShowMultiplier(const services::OfferInfo& offer, const OfferContentServices& services, const OfferContentStyle& style);
    data::TankRecord* FindTank(const services::OfferInfo& offer, const OfferContentServices& services) const;
    void ShowCard(engine::Component& owner, const services::OfferInfo& offer, const OfferContentServices& services);
    /// The offered cards as a fanned stack of copies over the card, one more each frame.
    engine::Routine DrawCardsCoroutine(int cardCount, OfferContentServices services);

    engine::Ref<engine::Label> _titleText;
    engine::Ref<engine::GameObject> _tankRewardHolder;
    engine::Ref<TankItemPurchaseItem> _tankItemPurchasedItem;
    engine::Ref<engine::GameObject> _chestRewardHolder;
    engine::Ref<engine::GameObject> _commonCardsContainer, _rareCardsContainer, _epicCardsContainer;
    engine::Ref<engine::Label> _commonCardsAmount, _rareCardsAmount, _epicCardsAmount;
    engine::Ref<engine::GameObject> _resourcesRewardHolder;
    engine::Ref<engine::GameObject> _moneyHolder, _goldHolder;
    engine::Ref<engine::Label> _moneyAmount, _goldAmount;
    engine::Ref<engine::GameObject> _multiplierHolder;
    engine::Ref<engine::Label> _multiplierText;
    engine::Ref<engine::Label> _timerText;
    engine::Ref<engine::Label> _priceText;
    engine::Color _tankRarityCommonColor, _tankRarityUncommonColor, _tankRarityRareColor, _tankRarityEpicColor;

    data::TankRecord* _tankRecord = nullptr;
    data::ChestRecord* _chestRecord = nullptr;
    int _cardId = 0;
};

}  // namespace ui::shop
