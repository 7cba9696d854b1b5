/*
 * Folds one reward list into another, adding counts where keys match, so that repeated rewards
 * from nested packs share one entry.
 */
#include "data/gamedb/Economy.h"

namespace data {

std::vector<ItemData>& ApplyOneListToOther(const std::vector<ItemData>& small, std::vector<ItemData>& main) {
    for (const ItemData& entry : small) {
        ItemData* target = nullptr;
        for (ItemData& candidate : main) {
            // A currency entry matches on currency alone, whatever its idItem; an item entry never
            // matches a currency entry.
            const bool same = entry.moneyType != MoneyType::None
                                  ? candidate.moneyType == entry.moneyType
                                  : candidate.moneyType == MoneyType::None && candidate.idItem == entry.idItem;
            if (same) {
                target = &candidate;
                break;
            }
        }
        if (target)
            target->count += entry.count;
        else
            main.push_back(entry);
    }
    return main;
}

}  // namespace data
