/*
 * Draws what chests hold and answers questions about them, over rows that point at one another by
 * id. GetRandomChest picks a chest for a player rank; GetChestItems rolls its pack rows and trims
 * the result to the chest's limits. The rank queries go from chests back to tank cards, keep their
 * lists per rank, and feed the shop offers. The game database must be set in the context, while
 * the user database may be null. Choosing a chest draws on the gameplay stream and the other draws
 * here on core, so their order affects the outcome.
 */
#include "data/gamedb/ChestTables.h"

#include "data/core/RandomStream.h"
#include "data/core/TextForm.h"
#include "data/gamedb/DBManager.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace data {
namespace {

// Without a user database or an inventory nothing counts as held.
bool Holds(const DataContext& context, int idItem) {
    return context.user && context.user->userInventory && context.user->userInventory->HasItem(idItem);
}

/// The level whose card price decides whether more cards of the tank are useful: the next one for an owned tank.
const TankUpgradeRecord* RelevantUpgrade(const DataContext& context, int idTank) {
    const DBManager& game = *context.game;
    const TankUpgradeRecord* current = game.tankUpgradeTable->GetCurrentTankUpgradeRecord(idTank);
    if (!current) return nullptr;
    // An owned tank with no further level falls through to its current record, whose card price
    // then decides.
    if (Holds(context, current->idItem))
        if (const TankUpgradeRecord* next = game.tankUpgradeTable->GetNextTankUpgradeRecord(idTank)) return next;
    return current;
}

// Keeps the order of first appearance, which matters because GetRandomShopSlotItem picks from such
// a list by index.
void AddUnique(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

const std::vector<ColumnDef>& ChestRecord::Columns() {
    using C = ChestRecord;
    // Built on the first call and shared from then on. maxDifferentCards has no column: it is
    // filled from the three card limits after loading.
    static const std::vector<ColumnDef> columns = {
        Column("id", &C::id),
        Column("idItem", &C::idItem),
        Column("name", &C::name),
        Column("timeToOpen", &C::timeToOpen),
        Column("prefabName", &C::prefabName),
        Column("weight", &C::weight),
        Column("maxCommonDifferentCards", &C::maxCommonDifferentCards),
        Column("maxRareDifferentCards", &C::maxRareDifferentCards),
        Column("maxEpicDifferentCards", &C::maxEpicDifferentCards),
    };
    return columns;
}

const std::vector<ColumnDef>& ChestPackRecord::Columns() {
    using C = ChestPackRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &C::id),
        Column("idChest", &C::idChest),
        Column("idPack", &C::idPack),
        Column("maxCount", &C::maxCount),
        Column("minCount", &C::minCount),
        Column("idChestPackType", &C::idChestPackType),
    };
    return columns;
}

const std::vector<ColumnDef>& ChestPlayerRankRecord::Columns() {
    using C = ChestPlayerRankRecord;
    static const std::vector<ColumnDef> columns = {Column("id", &C::id), Column("idPlayerRank", &C::idPlayerRank),
                                                   Column("idChest", &C::idChest)};
    return columns;
}

// Gathers the limits into one array that ApplyMaxDifferentCards indexes by the rarity's numeric
// value, so the order here must match ItemRarity. The second place has no column and stays 0,
// which means no limit.
void ChestTable::OnLoadDataFromDiskComplete(bool) {
    for (ChestRecord& chest : Rows())
        chest.maxDifferentCards = {chest.maxCommonDifferentCards, 0, chest.maxRareDifferentCards, chest.maxEpicDifferentCards};
}

ChestRecord* ChestTable::GetRecordByIdItem(int idItem) const {
    for (ChestRecord& chest : Rows())
        if (chest.idItem == idItem) return &chest;
    return nullptr;
}

ChestRecord* ChestTable::GetRandomChest(int playerRank) const {
    DBManager& game = *_context.game;
    const std::vector<int> all = game.chestPlayerRankTable->GetChestsByPlayerRank(playerRank);
    std::vector<int> ids = all;
    if (_context.user && _context.user->user) {
        const ItemRarity rarity = _context.user->user->GetRandomChestCircleRarity();
        // Drops chests whose item has another rarity than the one the user table gives, and also
        // ids with no chest or item row.
        std::erase_if(ids, [&](int id) {
            const ChestRecord* chest = GetRecordById(id);
            const ItemRecord* item = chest ? game.itemTable->GetRecordById(chest->idItem) : nullptr;
            return !item || item->Rarity() != rarity;
        });
    }
    // When the rank has no chest of that rarity, all its chests compete again, so the filter alone
    // never leaves the player without one.
    if (ids.empty()) ids = all;
    std::vector<ChestRecord*> chests;
    std::vector<int> weights;
    for (int id : ids)
        if (ChestRecord* chest = GetRecordById(id)) {
            // Chest and weight are added together, so that an index drawn from the weights fits
            // both lists; an id without a row adds to neither.
            chests.push_back(chest);
            weights.push_back(chest->weight);
        }
    if (chests.empty()) return nullptr;
    const int index = WeightedPick(weights, [&](int total) { return _context.random->gameplay->Range(0, total); });
    // A negative index from the pick falls back to the first chest.
    return chests[static_cast<std::size_t>(std::max(index, 0))];
}

// Each pack row of the chest is rolled on its own and folded into one list before the limits
// apply, so these count different cards over the whole chest, not per pack. An unknown chest gives
// an empty list.
std::vector<ItemData> ChestTable::GetChestItems(int idChest) const {
    const ChestRecord* chest = GetRecordById(idChest);
    if (!chest) return {};
    std::vector<ItemData> items;
    for (const ChestPackRecord* row : _context.game->chestPackTable->GetChestPackRecords(idChest))
        ApplyOneListToOther(_context.game->chestPackTable->GetItemData(row->id), items);
    return ApplyMaxDifferentCards(items, chest->maxDifferentCards);
}

std::vector<ItemData> ChestTable::ApplyMaxDifferentCards(const std::vector<ItemData>& items,
                                                         const std::array<std::int32_t, 4>& limits) const {
    // Every chest row carries four limits, so the walk always runs: even without a cap it puts money first and
    // drops cards that the tank's next step cannot use.
    DBManager& game = *_context.game;
    std::vector<ItemData> money;
    std::vector<std::pair<ItemRarity, std::vector<ItemData>>> byRarity;
    for (const ItemData& entry : items) {
        // Item id 0 marks money, which has no item row and no rarity; it is set aside and never
        // limited.
        if (entry.idItem == 0) {
            money.push_back(entry);
            continue;
        }
        const ItemRecord* item = game.itemTable->GetRecordById(entry.idItem);
        if (!item) continue;
        if (item->Type() == ItemType::TankCard)
            if (const TankRecord* tank = game.tankTable->GetRecordByItemId(item->id))
                if (const TankUpgradeRecord* upgrade = RelevantUpgrade(_context, tank->id)) {
                    const ItemRecord* upgradeItem = game.itemTable->GetRecordById(upgrade->idItem);
                    // Skips the whole entry, not just this check: the tank's relevant level costs
                    // no cards, so more of them would be of no use.
                    if (upgradeItem && upgradeItem->cardCost == 0) continue;
                }
        // Groups stand in the order in which their rarity first appears, and that order carries
        // over to the result.
        auto it = std::find_if(byRarity.begin(), byRarity.end(), [&](const auto& p) { return p.first == item->Rarity(); });
        if (it == byRarity.end()) it = byRarity.insert(byRarity.end(), {item->Rarity(), {}});
        it->second.push_back(entry);
    }
    std::vector<ItemData> result = money;
    for (auto& [rarity, list] : byRarity) {
        const int limit = limits[static_cast<std::size_t>(rarity)];
        // A limit of 0 leaves the group whole. The limit is on different entries, not on their
        // counts: with limit 2, three entries are cut to two, while two entries of 50 cards each
        // stay.
        if (limit > 0 && static_cast<int>(list.size()) > limit) list = CompressData(list, limit);
        result.insert(result.end(), list.begin(), list.end());
    }
    return result;
}

// Picks `count` entries at random and spreads the counts of the rest over them, so the total stays
// the same. With counts 5, 3, 4, 2 and two picks, say 5 and 4, the rest is 5: each pick gains 2
// and the first also the remainder 1, giving 8 and 6, again 14 in all.
std::vector<ItemData> ChestTable::CompressData(std::vector<ItemData> items, int count) const {
    std::vector<ItemData> picked;
    for (int i = 0; i < count && !items.empty(); ++i) {
        const int index = _context.random->core->Range(0, static_cast<int>(items.size()));
        picked.push_back(items[static_cast<std::size_t>(index)]);
        // Removing the pick keeps it from being drawn twice and leaves in `items` just the entries
        // whose counts are to be shared out. The list is a by-value copy, so the caller's is
        // untouched.
        items.erase(items.begin() + index);
    }
    // Without this return, a count of 0 or an empty list would divide by zero below.
    if (picked.empty()) return picked;
    int rest = 0;
    for (const ItemData& entry : items) rest += entry.count;
    const int share = rest / static_cast<int>(picked.size());
    const int remainder = rest % static_cast<int>(picked.size());
    for (ItemData& entry : picked) entry.count += share;
    picked.front().count += remainder;
    return picked;
}

MinMaxData ChestTable::GetMinMaxDataFromChest(int idChest, ChestPackTypes type, MoneyType moneyType) const {
    // Starts inverted, with the minimum far above the maximum, so that the first real candidate
    // sets both ends.
    MinMaxData range{100000000, 0};
    for (const ChestPackRecord* row : _context.game->chestPackTable->GetChestPackRecords(idChest))
        if (row->ChestPackType() == type) range = row->ApplyMinMaxData(range, row->idPack, moneyType);
    // Still inverted means that no row gave a usable amount, and the caller gets a default range.
    if (range.maxCount < range.minCount) return {};
    return range;
}

// Widens `range` by what one chest row can give from `pack`, going down into nested packs. The
// counts of this chest row apply at every depth; those of the row that holds a nested pack are not
// multiplied in.
MinMaxData ChestPackRecord::ApplyMinMaxData(MinMaxData range, int pack, MoneyType moneyType, int depth) const {
    const DataContext& context = *static_cast<const ChestPackTable*>(parentTable())->Context();
    DBManager& game = *context.game;
    // Packs are free of cycles in the shipped data; the depth bound keeps a broken file from recursing for ever.
    if (depth > 16) return range;
    for (const ItemPackRecord* row : game.itemPackTable->GetAllRecordsFromPack(pack, true)) {
        MinMaxData candidate;
        const ItemRecord* item = row->idItem != 0 ? game.itemTable->GetRecordById(row->idItem) : nullptr;
        if (item && item->Type() == ItemType::Pack) {
            const PackRecord* nested = game.packTable->GetRecordByIdItem(item->id);
            if (!nested) continue;
            candidate = ApplyMinMaxData(range, nested->id, moneyType, depth + 1);
        } else if (row->idItem != 0 || row->Money() == moneyType) {
            // The chest row says how often the pack is rolled and the pack row how much a roll
            // gives: 2 to 3 rolls of 10 to 15 make 20 to 45.
            candidate = {minCount * row->minCount, maxCount * row->maxCount};
        } else {
            // Money of another kind must not shape the range. With minCount 1 this offers 1000000
            // to 0: the maximum raises nothing, and the minimum gives way to any smaller real one.
            candidate = {minCount * 1000000, 0};
        }
        range.minCount = std::min(range.minCount, candidate.minCount);
        range.maxCount = std::max(range.maxCount, candidate.maxCount);
    }
    return range;
}

void ChestTable::GetChestCost(int idChest, MoneyType& moneyType, int& cost) const {
    // Both outputs are set before the lookups, so an unknown chest reads as no currency and cost
    // 0.
    moneyType = MoneyType::None;
    cost = 0;
    const ChestRecord* chest = GetRecordById(idChest);
    const ItemRecord* item = chest ? _context.game->itemTable->GetRecordById(chest->idItem) : nullptr;
    if (!item) return;
    moneyType = item->Money();
    cost = item->cost;
}

void ChestTable::GetChestCostInSlot(int slot, MoneyType& moneyType, int& cost) const {
    moneyType = MoneyType::None;
    cost = 0;
    UserTable* user = _context.user ? _context.user->user.get() : nullptr;
    if (!user) return;
    const int idChest = user->GetChestInSlot(slot);
    const ChestRecord* chest = idChest > 0 ? GetRecordById(idChest) : nullptr;
    if (!chest) return;
    int itemCost = 0;
    GetChestCost(idChest, moneyType, itemCost);
    const float remaining = static_cast<float>(user->GetChestTimerInSlot(slot));
    if (remaining > 0) {
        // The price falls in proportion to the time left: with cost 120 and 3600 seconds to open,
        // 900 seconds left cost 30.
        const float scaled = remaining * static_cast<float>(itemCost) / chest->timeToOpen;
        // Rounding could bring the last seconds down to 0, so skipping a running timer costs at
        // least 1.
        cost = std::max(1, RoundToInt(scaled));
    } else {
        // No time left has two meanings: a chest that is ready opens for nothing, one that is not
        // ready costs its full price.
        cost = user->IsChestReadyInSlot(slot) ? 0 : itemCost;
    }
}

// Lists the item ids of tank cards that the chest's packs can hold, each once. Money is skipped by
// its id 0, and ids without an item row are left out.
std::vector<int> ChestRecord::GetTankCards(bool excludeZeroCardCost) const {
    const auto& table = *static_cast<const ChestTable*>(parentTable());
    const DataContext& context = *table.Context();
    DBManager& game = *context.game;
    std::vector<ItemData> all;
    for (const ChestPackRecord* row : game.chestPackTable->GetChestPackRecords(id))
        ApplyOneListToOther(game.chestPackTable->GetAllItemData(row->id, excludeZeroCardCost), all);
    std::vector<int> cards;
    for (const ItemData& entry : all) {
        if (entry.idItem == 0) continue;
        const ItemRecord* item = game.itemTable->GetRecordById(entry.idItem);
        if (item && item->Type() == ItemType::TankCard) AddUnique(cards, entry.idItem);
    }
    return cards;
}

// The pointers lead to the table's own rows, not to copies, so a change made through one changes
// the table.
std::vector<ChestPackRecord*> ChestPackTable::GetChestPackRecords(int idChest) const {
    std::vector<ChestPackRecord*> out;
    for (ChestPackRecord& row : Rows())
        if (row.idChest == idChest) out.push_back(&row);
    return out;
}

std::vector<ItemData> ChestPackTable::GetItemData(int idChestPack) const {
    const ChestPackRecord* row = GetRecordById(idChestPack);
    if (!row) return {};
    std::vector<ItemData> result;
    // The upper end is exclusive, hence the + 1: counts 1 to 3 give one, two or three rolls. Each
    // roll draws from the pack afresh, so the rolls can differ.
    const int repeats = _context.random->core->Range(row->minCount, row->maxCount + 1);
    for (int i = 0; i < repeats; ++i) ApplyOneListToOther(_context.game->packTable->GetRandomItemData(row->idPack), result);
    return result;
}

std::vector<ItemData> ChestPackTable::GetAllItemData(int idChestPack, bool excludeZeroCardCost) const {
    const ChestPackRecord* row = GetRecordById(idChestPack);
    if (!row) return {};
    std::vector<ItemData> result;
    // Even this listing draws its number of repeats, so calling it moves the core stream and
    // shifts the draws that follow.
    const int repeats = _context.random->core->Range(row->minCount, row->maxCount + 1);
    for (int i = 0; i < repeats; ++i)
        ApplyOneListToOther(_context.game->packTable->GetAllItemData(row->idPack, excludeZeroCardCost), result);
    return result;
}

std::vector<int> ChestPlayerRankTable::GetChestsByPlayerRank(int playerRank) const {
    std::vector<int> out;
    for (const ChestPlayerRankRecord& row : Rows())
        if (row.idPlayerRank == playerRank) AddUnique(out, row.idChest);
    return out;
}

// Takes in the chests of every lower rank as well, so the card lists built on it grow with the
// rank; a chest listed at several ranks comes once.
std::vector<int> ChestPlayerRankTable::GetChestsEqualOrLowerPlayerRank(int playerRank) const {
    std::vector<int> out;
    for (const ChestPlayerRankRecord& row : Rows())
        if (row.idPlayerRank <= playerRank) AddUnique(out, row.idChest);
    return out;
}

// The first row that names the chest wins; a chest that no row names is looked up in the player
// rank table instead.
int ChestPlayerRankTable::GetPlayerRankByChest(int idChest) const {
    for (const ChestPlayerRankRecord& row : Rows())
        if (row.idChest == idChest) return row.idPlayerRank;
    return _context.game->playerRankTable->GetPlayerRankByChest(idChest);
}

std::vector<int> ChestPlayerRankTable::GetAllTankCardsOnPlayerRank(int playerRank, bool excludeZeroCardCost) {
    if (auto it = allTankOnPlayerRank.find(playerRank); it != allTankOnPlayerRank.end()) return it->second;
    std::vector<int> cards;
    for (int idChest : GetChestsEqualOrLowerPlayerRank(playerRank))
        if (const ChestRecord* chest = _context.game->chestTable->GetRecordById(idChest))
            for (int card : chest->GetTankCards(excludeZeroCardCost)) AddUnique(cards, card);
    // Kept because GetNewTankCardsOnPlayerRank asks for the list of every lower rank again, and
    // each one walks through chests, packs and items.
    allTankOnPlayerRank[playerRank] = cards;
    return cards;
}

// A card is new at the first rank whose chests can hold it. If rank 1 offers cards 7 and 8 and
// rank 2 offers 7, 8 and 9, only 9 is new at rank 2. The returned reference leads to the list kept
// in newTankOnPlayerRank.
const std::vector<int>& ChestPlayerRankTable::GetNewTankCardsOnPlayerRank(int playerRank, bool excludeZeroCardCost) {
    if (auto it = newTankOnPlayerRank.find(playerRank); it != newTankOnPlayerRank.end()) return it->second;
    std::vector<int> cards = GetAllTankCardsOnPlayerRank(playerRank, excludeZeroCardCost);
    // Starts at rank 0, so a card already offered there is new at no later rank.
    for (int r = 0; r < playerRank; ++r) {
        const std::vector<int> lower = GetAllTankCardsOnPlayerRank(r, excludeZeroCardCost);
        std::erase_if(cards, [&](int card) { return std::find(lower.begin(), lower.end(), card) != lower.end(); });
    }
    return newTankOnPlayerRank[playerRank] = std::move(cards);
}

// Both ends count, and a minimum above the maximum gives an empty list. No check for duplicates is
// needed, since a card is new at one rank only.
std::vector<int> ChestPlayerRankTable::GetTankCardsInRankRange(int minPlayerRank, int maxPlayerRank) {
    std::vector<int> out;
    for (int r = minPlayerRank; r <= maxPlayerRank; ++r) {
        const auto& cards = GetNewTankCardsOnPlayerRank(r, false);
        out.insert(out.end(), cards.begin(), cards.end());
    }
    return out;
}

// Gives the lowest rank from 1 up at which the tank's card turns up in a chest, or 0 for an
// unknown tank and for a card that is new at none of these ranks. The card and the tank share one
// item id, so comparing with tank->idItem is enough.
int ChestPlayerRankTable::GetPlayerRankForTank(int idTank, bool excludeZeroCardCost) {
    const TankRecord* tank = _context.game->tankTable->GetRecordById(idTank);
    if (!tank) return 0;
    const int rankCount = _context.game->playerRankTable->Count();
    // Counts ranks from 1 to the number of rows in the rank table, so it relies on ranks being
    // numbered without gaps.
    for (int rank = 1; rank <= rankCount; ++rank) {
        const auto& cards = GetNewTankCardsOnPlayerRank(rank, excludeZeroCardCost);
        if (std::find(cards.begin(), cards.end(), tank->idItem) != cards.end()) return rank;
    }
    return 0;
}

// Decides whether a shop slot may offer this item. One that is no tank passes; a tank must be
// owned and have a next level whose card price is not 0, or its cards would have no use.
bool ChestPlayerRankTable::CheckCorrectTankInShopSlot(int idItem) const {
    DBManager& game = *_context.game;
    const TankRecord* tank = game.tankTable->GetRecordByItemId(idItem);
    if (!tank) return true;
    const TankUpgradeRecord* current = game.tankUpgradeTable->GetCurrentTankUpgradeRecord(tank->id);
    if (!current || !Holds(_context, current->idItem)) return false;
    const TankUpgradeRecord* next = game.tankUpgradeTable->GetNextTankUpgradeRecord(tank->id);
    const ItemRecord* nextItem = next ? game.itemTable->GetRecordById(next->idItem) : nullptr;
    return nextItem && nextItem->cardCost != 0;
}

ItemRarity ChestPlayerRankTable::GetRandomRarityInSlot(const ShopTankSlotSetting& slot) const {
    const auto& entries = slot.shopTankSlotItemSettings;
    // Without entries there is nothing to weigh, and the slot counts as common.
    if (entries.empty()) return ItemRarity::Common;
    std::vector<int> weights;
    for (const auto& entry : entries) weights.push_back(entry.weight);
    const int index = WeightedPick(weights, [&](int total) { return _context.random->core->Range(0, total); });
    return entries[static_cast<std::size_t>(std::max(index, 0))].itemRarity;
}

std::optional<ShopSlotContainer> ChestPlayerRankTable::GetRandomShopSlotItem(
    const std::vector<ShopTankGenerationSetting>& generation, const ShopTankSlotSetting& slot, int playerRank,
    const std::vector<int>& dublicateItems) {
    DBManager& game = *_context.game;
    const std::vector<int> cards = GetAllTankCardsOnPlayerRank(playerRank, true);
    // Drawn once, before the search: if no card of this rarity fits, the slot stays empty rather
    // than trying another.
    const ItemRarity rarity = GetRandomRarityInSlot(slot);
    const int count = static_cast<int>(cards.size());
    const int start = _context.random->core->Range(0, count);
    for (int step = 0; step < count; ++step) {
        // Walks once round the list from a random start, so each card is tried at most once: with
        // 5 cards and start 3 the order is 3, 4, 0, 1, 2. An empty list never enters the loop, so
        // the remainder by 0 is not reached.
        const int card = cards[static_cast<std::size_t>((start + step) % count)];
        const ItemRecord* item = game.itemTable->GetRecordById(card);
        if (!item) {
            engine::Log::error("Wrong item in GetRandomShopSlotItem. idItem = {}", card);
            continue;
        }
        if (item->Rarity() != rarity) continue;
        // Cards passed in as already taken are left out, so the slot does not repeat them.
        if (std::find(dublicateItems.begin(), dublicateItems.end(), card) != dublicateItems.end()) continue;
        if (!CheckCorrectTankInShopSlot(card)) continue;
        auto setting = std::find_if(generation.begin(), generation.end(), [&](const auto& g) { return g.itemRarity == rarity; });
        if (setting == generation.end()) continue;
        const int n = _context.random->core->Range(setting->minCount, setting->maxCount + 1);
        ShopSlotContainer offer;
        offer.idItem = card;
        // Cards are sold in multiples: a draw of 3 with mulCount 10 offers 30 cards, and at
        // priceForOne 2 the offer costs 60.
        offer.count = n * setting->mulCount;
        offer.totalPrice = offer.count * setting->priceForOne;
        offer.moneyType = setting->moneyType;
        return offer;
    }
    // No card passed every test, so the caller must cope with an empty slot.
    return std::nullopt;
}

}  // namespace data
