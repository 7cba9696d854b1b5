#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <string>

namespace ui::chests {

struct ChestContents;

/// The part of a chest preview that tells what the chest holds: coins (and gems), the guaranteed cards of each
/// rarity with the title over them, and the total of cards. Both previews carry one and list its fields as theirs.
struct ChestContentsView {
    engine::Ref<engine::Label> _moneyAmount, _goldAmount;
    engine::Ref<engine::GameObject> _coinsHolder, _gemsHolder;
    engine::Ref<engine::Label> _commonCardsAmount, _rareCardsAmount, _epicCardsAmount, _cardsAmount;
    engine::Ref<engine::GameObject> _commonCardsContainer, _rareCardsContainer, _epicCardsContainer;
    engine::Ref<engine::GameObject> _guaranteedTitle;

    /// The fields under the names of the preview that holds them; without a gems name there is no gem row.
    void describe(engine::Fields& fields, const char* coinsHolderName, const char* gemsHolderName);
    void Show(const ChestContents& contents);
};

}  // namespace ui::chests
