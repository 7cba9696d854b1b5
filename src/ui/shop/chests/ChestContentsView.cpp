/*
 * Writes a chest's contents into labels and shows or hides the holders around them. The owning
 * preview first registers the fields through describe, then calls Show for each chest. Fields a
 * preview does not have stay unset, and the two small helpers skip them, so Show needs no
 * knowledge of which preview it serves.
 */
#include "ui/shop/chests/ChestContentsView.h"

#include "engine/core/GameObject.h"
#include "ui/shop/chests/ChestRewards.h"

#include <fmt/format.h>

namespace ui::chests {

void ChestContentsView::describe(engine::Fields& fields, const char* coinsHolderName, const char* gemsHolderName) {
    fields.add("_moneyAmount", _moneyAmount);
    fields.add(coinsHolderName, _coinsHolder);
    // Without a gems name neither gem field is registered, and Show then passes over both.
    if (gemsHolderName) {
        fields.add("_goldAmount", _goldAmount);
        fields.add(gemsHolderName, _gemsHolder);
    }
    fields.add("_commonCardsAmount", _commonCardsAmount);
    fields.add("_rareCardsAmount", _rareCardsAmount);
    fields.add("_epicCardsAmount", _epicCardsAmount);
    fields.add("_cardsAmount", _cardsAmount);
    fields.add("_commonCardsContainer", _commonCardsContainer);
    fields.add("_rareCardsContainer", _rareCardsContainer);
    fields.add("_epicCardsContainer", _epicCardsContainer);
    fields.add("_guaranteedTitle", _guaranteedTitle);
}

namespace {

void SetText(engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

void SetShown(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

void ChestContentsView::Show(const ChestContents& contents) {
    // Clears what an earlier chest left behind, since zero ranges below write no text.
    // _cardsAmount is not in the list because the last line always overwrites it.
    for (engine::Ref<engine::Label>* label :
         {&_moneyAmount, &_goldAmount, &_commonCardsAmount, &_rareCardsAmount, &_epicCardsAmount})
        SetText(*label, "0");
    SetShown(_coinsHolder, !contents.coins.IsZero());
    if (!contents.coins.IsZero()) SetText(_moneyAmount, RangeText(contents.coins));
    SetShown(_gemsHolder, !contents.gems.IsZero());
    if (!contents.gems.IsZero()) SetText(_goldAmount, RangeText(contents.gems));
    // Hidden first and switched on by any rarity that has cards, so a chest without guaranteed
    // cards shows no title.
    SetShown(_guaranteedTitle, false);
    const std::pair<const data::MinMaxData*, std::pair<engine::Ref<engine::GameObject>*, engine::Ref<engine::Label>*>> rows[] = {
        {&contents.common, {&_commonCardsContainer, &_commonCardsAmount}},
        {&contents.rare, {&_rareCardsContainer, &_rareCardsAmount}},
        {&contents.epic, {&_epicCardsContainer, &_epicCardsAmount}}};
    for (const auto& [range, row] : rows) {
        SetShown(*row.first, !range->IsZero());
        if (range->IsZero()) continue;
        // Cards show the lower bound only, unlike coins and gems: a range of 3 to 5 appears as
        // "3", the number the player is sure to get.
        SetText(*row.second, fmt::format("{}", range->minCount));
        SetShown(_guaranteedTitle, true);
    }
    SetText(_cardsAmount, fmt::format("{}", contents.guaranteedCards()));
}

}  // namespace ui::chests
