/*
 * Turns an offer record into the texts, colours and visible parts of a dialog or shop tile. Show
 * first resolves the offered card to a tank, because the title and the card both depend on it, and
 * then fills each part on its own. A part whose data is absent is hidden or left blank, and the
 * card's stack of copies is dealt over later frames by a routine. In the style that follows the
 * language, title and multiplier are handed to the locale service as functions that build the
 * text, rather than as finished strings.
 */
#include "ui/shop/offers/OfferContent.h"

#include "data/DataContext.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "data/services/DBDataService.h"
#include "engine/assets/Template.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "framework/locale/ILocaleService.h"
#include "services/offers/IOffersService.h"
#include "services/store/IStoreService.h"
#include "ui/shop/chests/ChestRewards.h"

#include <fmt/format.h>

namespace ui::shop {

namespace {
// Views need not have every part, so an unset reference is passed over, here and in SetText.
void SetActive(engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}
void SetText(engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->setText(std::move(text));
}
/// The localised `id` used as a format whose {0} is `argument`; the bare text when it is no valid format.
std::string FormatText(const std::string& format, const std::string& argument) {
    // The format is a translation known only at run time, so its errors arrive as exceptions. With
    // the argument Tiger, "{0} pack" becomes "Tiger pack"; a text without a placeholder comes back
    // unchanged, and one with an unmatched brace is shown as it stands.
    try {
        return fmt::format(fmt::runtime(format), argument);
    } catch (const fmt::format_error&) {
        return format;
    }
}
}  // namespace

std::shared_ptr<services::OfferInfo> OfferOfDialogData(const std::any& data) {
    // The pointer form of any_cast gives null instead of throwing. It matches the exact stored
    // type, so the dialog data must hold a shared pointer to a const framework offer; even a
    // shared pointer to the derived offer would not be found.
    const auto* shown = std::any_cast<std::shared_ptr<const framework::OfferInfo>>(&data);
    if (!shown) return nullptr;
    // The offers are the settings' own records, which a purchase counts on, handed read-only through the dialogs.
    return std::const_pointer_cast<services::OfferInfo>(std::dynamic_pointer_cast<const services::OfferInfo>(*shown));
}

void OfferContent::describe(engine::Fields& fields) {
    fields.add("_titleText", _titleText);
    fields.add("_tankRewardHolder", _tankRewardHolder);
    fields.add("_tankItemPurchasedItem", _tankItemPurchasedItem);
    fields.add("_chestRewardHolder", _chestRewardHolder);
    fields.add("_commonCardsContainer", _commonCardsContainer);
    fields.add("_rareCardsContainer", _rareCardsContainer);
    fields.add("_epicCardsContainer", _epicCardsContainer);
    fields.add("_commonCardsAmount", _commonCardsAmount);
    fields.add("_rareCardsAmount", _rareCardsAmount);
    fields.add("_epicCardsAmount", _epicCardsAmount);
    fields.add("_resourcesRewardHolder", _resourcesRewardHolder);
    fields.add("_moneyHolder", _moneyHolder);
    fields.add("_moneyAmount", _moneyAmount);
    fields.add("_goldHolder", _goldHolder);
    fields.add("_goldAmount", _goldAmount);
    fields.add("_multiplierHolder", _multiplierHolder);
    fields.add("_multiplierText", _multiplierText);
    fields.add("_timerText", _timerText);
    fields.add("_priceText", _priceText);
    fields.add("_tankRarityCommonColor", _tankRarityCommonColor);
    fields.add("_tankRarityUncommonColor", _tankRarityUncommonColor);
    fields.add("_tankRarityRareColor", _tankRarityRareColor);
    fields.add("_tankRarityEpicColor", _tankRarityEpicColor);
}

void OfferContent::Show(engine::Component& owner, const services::OfferInfo& offer, const OfferContentServices& services,
                        const OfferContentStyle& style) {
    // This must come before the other steps, and it runs on each call so that a tank from an
    // earlier offer does not linger.
    _tankRecord = FindTank(offer, services);
    ShowTitle(offer, services, style);
    ShowChest(offer, services);
    ShowResources(offer);
    ShowCard(owner, offer, services);
    ShowPrice(offer, services);
    ShowMultiplier(offer, services, style);
}

// An offer can name a tank in two ways: by the item of its card, which the tank table finds
// directly, or by the item of an upgrade, which leads through the upgrade record to its tank.
// Other item types give null, and the view then shows no card.
data::TankRecord* OfferContent::FindTank(const services::OfferInfo& offer, const OfferContentServices& services) const {
    // Both the id and the count must be positive, so a card id with a count of 0 counts as no
    // card.
    if (offer.cardId <= 0 || offer.cardCount <= 0 || !services.db || !services.data || !services.data->game) return nullptr;
    const data::ItemRecord* item = services.db->GetItemRecordByItemId(offer.cardId);
    if (!item) return nullptr;
    if (item->Type() == data::ItemType::TankCard) return services.data->game->tankTable->GetRecordByItemId(offer.cardId);
    if (item->Type() == data::ItemType::TankUpgrade) {
        const data::TankUpgradeRecord* upgrade = services.db->GetTankUpgradeRecordByItemId(offer.cardId);
        return upgrade ? services.db->GetTankRecordByUpgradeId(upgrade->id) : nullptr;
    }
    return nullptr;
}

void OfferContent::ShowCard(engine::Component& owner, const services::OfferInfo& offer, const OfferContentServices& services) {
    SetActive(_tankRewardHolder, _tankRecord != nullptr);
    if (!_tankRecord || !_tankItemPurchasedItem || !services.db) return;
    TankItemPurchaseItem& card = *_tankItemPurchasedItem;
    // Kept in a member because the stack routine is given only the count, yet needs the id to set
    // the rarity on its copies.
    _cardId = offer.cardId;
    const data::ItemRecord* item = services.db->GetItemRecordByItemId(offer.cardId);
    if (item && item->Type() == data::ItemType::TankCard) {
        card.InitFromCardId(offer.cardId, offer.cardCount);
        // Only tank cards are stacked; an upgrade shows the single card. The routine belongs to
        // the owner because this class is no component itself.
        owner.startRoutine(DrawCardsCoroutine(offer.cardCount, services), "DrawCardsCoroutine");
    } else if (const data::TankUpgradeRecord* upgrade = services.db->GetTankUpgradeRecordByItemId(offer.cardId)) {
        card.InitFromUpgradeId(upgrade->id);
    }
    if (card.RankLabel()) SetRarity(*card.RankLabel(), offer.cardId, services);
    if (card.TankPower()) SetPower(*card.TankPower(), *_tankRecord, services);
}

// The services are taken by value so that the routine keeps its own copy; a reference could dangle
// once the caller has returned. The members are still read through this object, which must
// therefore outlive the routine.
engine::Routine OfferContent::DrawCardsCoroutine(int cardCount, OfferContentServices services) {
    // Waiting before the first copy lets ShowCard finish writing the rarity and power on the
    // original.
    co_await engine::nextFrame();
    // An offer of 4 cards makes 4 copies, one of 25 makes 9.
    const int count = std::min(cardCount, kMaxStackedCards);
    for (int i = 0; i < count; ++i) {
        // Checked on each pass, because the card may have gone or another offer may have been
        // shown during the wait.
        if (!_tankItemPurchasedItem || !_tankRecord) co_return;
        engine::GameObject& original = _tankItemPurchasedItem->gameObject();
        engine::GameObject& copy = engine::Clone(original, original.parent());
        // Rarity and power are written to the copy's own labels, using the same helpers as for the
        // original.
        if (auto* card = copy.getComponent<TankItemPurchaseItem>()) {
            if (card->RankLabel()) SetRarity(*card->RankLabel(), _cardId, services);
            if (card->TankPower()) SetPower(*card->TankPower(), *_tankRecord, services);
        }
        // Offsets are measured from the original, not from the previous copy: the first lies
        // exactly on it, the second at (10, -7) and the ninth at (80, -56).
        if (auto* rect = copy.getComponent<engine::RectTransform>())
            rect->setAnchoredPosition(original.getComponent<engine::RectTransform>()->anchoredPosition() +
                                      engine::vec2(10.0f * static_cast<float>(i), -7.0f * static_cast<float>(i)));
        co_await engine::nextFrame();
    }
}

void OfferContent::ShowTitle(const services::OfferInfo& offer, const OfferContentServices& services,
                             const OfferContentStyle& style) {
    if (!_titleText || !services.locale) return;
    framework::ILocaleService* locale = services.locale;
    const std::string id = offer.name;
    const std::string tank = _tankRecord ? _tankRecord->tankName : std::string();
    const bool withTank = _tankRecord != nullptr;
    // The function may run again after this call has returned, so it captures copies of the id and
    // tank name and refers to neither the offer nor this object. The locale pointer is captured as
    // it is and must stay valid as long as the function is in use.
    auto text = [locale, id, tank, withTank] {
        return withTank ? FormatText(locale->GetString(id), tank) : locale->GetString(id);
    };
    if (style.followLanguage) {
        if (withTank) _titleText->setCapitals(true);
        locale->AddLoacalizedFieldAction(*_titleText, text);
    } else {
        _titleText->setText(text());
    }
}

void OfferContent::ShowChest(const services::OfferInfo& offer, const OfferContentServices& services) {
    // Cleared first, so that chestRecord() does not return the chest of an earlier offer.
    _chestRecord = nullptr;
    const data::DBManager* game = services.data ? services.data->game : nullptr;
    if (offer.chestId > 0 && game) _chestRecord = game->chestTable->GetRecordById(offer.chestId);
    if (!_chestRecord) {
        SetActive(_chestRewardHolder, false);
        return;
    }
    SetActive(_chestRewardHolder, true);
    const chests::ChestContents contents = chests::ReadChestContents(*game->chestTable, offer.chestId);
    // The lines only refer to the ranges, so the contents are kept in a named local that lives
    // through the loop.
    struct Line {
        const data::MinMaxData& range;
        engine::Ref<engine::GameObject>& container;
        engine::Ref<engine::Label>& amount;
    };
    for (Line line : {Line{contents.common, _commonCardsContainer, _commonCardsAmount},
                      Line{contents.rare, _rareCardsContainer, _rareCardsAmount},
                      Line{contents.epic, _epicCardsContainer, _epicCardsAmount}}) {
        // The amount is the lower bound of the range: 3 to 5 cards show as 3. A zero range hides
        // its container and leaves 0 in the label.
        SetText(line.amount, "0");
        SetActive(line.container, !line.range.IsZero());
        if (!line.range.IsZero()) SetText(line.amount, fmt::format("{}", line.range.minCount));
    }
}

void OfferContent::ShowResources(const services::OfferInfo& offer) {
    // The common holder goes only when both amounts are missing. With 500 coins and no gems it
    // stays, the coins read +500 and the gem part is hidden.
    if (offer.moneyCount <= 0 && offer.goldCount <= 0) {
        SetActive(_resourcesRewardHolder, false);
        return;
    }
    SetActive(_resourcesRewardHolder, true);
    SetActive(_moneyHolder, offer.moneyCount > 0);
    if (offer.moneyCount > 0) SetText(_moneyAmount, fmt::format("+{}", offer.moneyCount));
    SetActive(_goldHolder, offer.goldCount > 0);
    if (offer.goldCount > 0) SetText(_goldAmount, fmt::format("+{}", offer.goldCount));
}

void OfferContent::ShowPrice(const services::OfferInfo& offer, const OfferContentServices& services) {
    // Before the store is up, or for a product it does not know, the price stays empty; buying then shows the
    // purchase error.
    const auto product = services.store ? services.store->GetProductById(offer.ProductId) : std::nullopt;
    SetText(_priceText, product ? product->localizedPriceString : std::string());
}

void OfferContent::ShowMultiplier(const services::OfferInfo& offer, const OfferContentServices& services,
                                  const OfferContentStyle& style) {
    if (!_multiplierHolder) return;
    // Hidden up front, so each early return below leaves no multiplier from an earlier offer on
    // view.
    _multiplierHolder->setActive(false);
    if (offer.multiplier <= 0 || !_multiplierText || !services.locale) return;
    _multiplierHolder->setActive(true);
    framework::ILocaleService* locale = services.locale;
    // Built once outside the function, as it holds no translated text; a multiplier of 5 gives x5
    // at the style's value size.
    const std::string value =
        fmt::format("<size={}><color=#FFFFFF>x{}</color></size>\n", style.multiplierValueSize, offer.multiplier);
    const int lead = style.multiplierLeadSize;
    // Formatting takes two passes. The first wraps the translation in size and colour, and since
    // inserted text is not scanned again, a {0} in the translation survives it. The second pass
    // then puts the value there.
    auto text = [locale, value, lead] {
        return FormatText(fmt::format("<size={}><color=#F5B85E>{}</color></size>", lead, locale->GetString("ids_x_value")),
                          value);
    };
    if (style.followLanguage)
        locale->AddLoacalizedFieldAction(*_multiplierText, text);
    else
        _multiplierText->setText(text());
}

void OfferContent::SetRarity(engine::Label& label, int cardId, const OfferContentServices& services) const {
    if (!services.db || !services.locale) return;
    // A rarity that matches no case leaves the switch and reaches the last line, which keeps the
    // label's text and turns it opaque black.
    switch (services.db->GetItemRarityByItemId(cardId)) {
        case data::ItemRarity::Common:
            label.setText(services.locale->GetString("ids_common_tank"));
            // Alpha is forced to 1, so only the red, green and blue of the template's colour
            // matter.
            label.setColor(_tankRarityCommonColor.withAlpha(1));
            return;
        case data::ItemRarity::Uncommon:
            label.setText("UNCOMMON TANK");
            label.setColor(_tankRarityUncommonColor.withAlpha(1));
            return;
        case data::ItemRarity::Rare:
            label.setText(services.locale->GetString("ids_rare_tank"));
            label.setColor(_tankRarityRareColor.withAlpha(1));
            return;
        case data::ItemRarity::Epic:
            label.setText(services.locale->GetString("ids_epic_tank"));
            label.setColor(_tankRarityEpicColor.withAlpha(1));
            return;
    }
    label.setColor(engine::Color(0, 0, 0, 1));
}

// Goes from the tank to the player's current upgrade and on to that upgrade's weapon, as the power
// needs all three. If a link is missing, the label keeps the text it had.
void OfferContent::SetPower(engine::Label& label, const data::TankRecord& tank, const OfferContentServices& services) {
    if (!services.db) return;
    const data::TankUpgradeRecord* upgrade = services.db->GetCurrentTankUpgradeByTankId(tank.id);
    const data::WeaponRecord* weapon = upgrade ? services.db->GetWeaponRecordByUpgradeId(upgrade->id) : nullptr;
    if (upgrade && weapon) label.setText(fmt::format("{}", services.db->GetTankPower(*upgrade, *weapon, tank)));
}

}  // namespace ui::shop
