/*
 * Grants compensation entries to one account and remembers which were given. ApplyCompensations
 * finds the entry's list in the offers options, skips an account already in it, grants the
 * currency pack or an offer's contents, then adds the account id and saves. The lists are the only
 * guard against granting twice, so each grant must be followed by its record.
 */
#include "ui/shop/offers/OfferCompensation.h"

#include "data/DataContext.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/core/Fields.h"
#include "services/offers/IOffersService.h"
#include "services/offers/OffersSettings.h"
#include "ui/shop/offers/OfferPurchase.h"

#include <algorithm>

namespace ui::shop {

void CompensationEntry::describe(engine::Fields& fields) {
    fields.add("accountId", accountId);
    fields.add("grant", grant);
    fields.add("rankOffer", rankOffer);
    fields.add("list", list);
    fields.add("times", times);
}

namespace {

// The pointer leads into the options themselves, so an id pushed through it is part of the state
// that is saved. A number outside 1 to 3 gives null, and the entry is then skipped.
std::vector<std::string>* ListOf(services::OffersOptions& options, int list) {
    switch (list) {
        case 1: return &options.RefundOrder1;
        case 2: return &options.RefundOrder2;
        case 3: return &options.RefundOrder3;
        default: return nullptr;
    }
}

services::OfferInfo* OfferOf(const CompensationEntry& entry, services::OffersSettings& settings) {
    switch (entry.grant) {
        case CompensationGrant::RankOffer:
            // With three rank offers the indexes 0 to 2 pass, while -1 and 3 give null.
            if (entry.rankOffer < 0 || entry.rankOffer >= static_cast<int>(settings.RankOffersList.size())) return nullptr;
            return &settings.RankOffersList[static_cast<std::size_t>(entry.rankOffer)];
        case CompensationGrant::SuperStarterPack: return &settings.SuperStarterPackOfferInfo;
        case CompensationGrant::BeginnerStarterPack: return &settings.BegginerStarterPackOfferInfo;
        // A currency pack has no offer record; ApplyCompensations handles it before it asks for
        // one.
        case CompensationGrant::CurrencyPack: break;
    }
    return nullptr;
}

}  // namespace

// The player service must be set, as it is dereferenced at once; the data tables may be missing,
// which leaves out the cards and the chest.
void GiveRefund(services::OfferInfo& offer, const CompensationServices& services) {
    data::IPlayerDataService& player = *services.player;
    const auto reason = data::IncomeMoneyReasons::IapOffer;
    if (offer.moneyCount > 0) player.AddResource(data::MoneyType::Coins, offer.moneyCount, reason);
    if (offer.goldCount > 0) player.AddResource(data::MoneyType::Gems, offer.goldCount, reason);
    if (offer.keyCount > 0) player.AddResource(data::MoneyType::Keys, offer.keyCount, reason);
    data::UserTable* users = services.data && services.data->user ? services.data->user->user.get() : nullptr;
    if (offer.cardId > 0 && offer.cardCount > 0 && users)
        users->AddItemToUser(offer.cardId, offer.cardCount, data::IncomeItemReasons::IapOffer);
    // Counts on the shared settings record, once per call, so an entry with two times raises it by
    // 2.
    ++offer.buyedCount;
    const data::ChestTable* chests = services.data && services.data->game ? services.data->game->chestTable.get() : nullptr;
    const data::ChestRecord* chest = offer.chestId > 0 && chests ? chests->GetRecordById(offer.chestId) : nullptr;
    // The chest is first taken as an item at a price of 0, and its contents follow only if that
    // succeeds. The chests table is known to be set here, since the chest record came from it.
    if (chest && users && users->BuyItem(chest->idItem, 0, 0, data::MoneyType::None, 1, data::OutcomeMoneyReasons::None))
        GrantChestItems(chests->GetChestItems(offer.chestId), player);
    player.UpdatePlayerData(true);
}

void ApplyCompensations(const std::vector<CompensationEntry>& entries, const std::string& accountId,
                        const CompensationServices& services) {
    if (accountId.empty() || !services.player || !services.offers || !services.settings) return;
    auto* options = dynamic_cast<services::OffersOptions*>(&services.offers->OffersOptionsObject());
    if (!options) return;
    for (const CompensationEntry& entry : entries) {
        std::vector<std::string>* list = ListOf(*options, entry.list);
        // Two entries for one account that name the same list give only the first, because its id
        // is already in the list when the second is reached.
        if (entry.accountId != accountId || !list || std::ranges::find(*list, accountId) != list->end()) continue;
        if (entry.grant == CompensationGrant::CurrencyPack) {
            const std::optional<CompensationPack> pack = services.pack ? services.pack() : std::nullopt;
            // Skipping here bypasses the record below, so the entry stays open for a later call
            // that does find the pack.
            if (!pack) continue;
            for (int i = 0; i < entry.times; ++i) {
                // A pack of 1200 adds 1200 + 300 = 1500 each round, so two times give 3000.
                services.player->AddResource(pack->moneyType, pack->count + kCompensationPackBonus,
                                             data::IncomeMoneyReasons::IapShop);
                services.player->UpdatePlayerData(true);
            }
        } else if (services::OfferInfo* offer = OfferOf(entry, *services.settings)) {
            for (int i = 0; i < entry.times; ++i) GiveRefund(*offer, services);
        }
        list->push_back(accountId);
        services.offers->SaveOptions();
    }
}

}  // namespace ui::shop
