/*
 * Runs the timed special offers: it stamps an offer's start, lists those still running and ends
 * the rest. The stamps and flags live in OffersOptions, which is stored as JSON in the player
 * record, while the offers themselves are the settings' own objects. InitOfferOptions must load
 * the stored state before anything starts, lists or saves offers, because a save writes the whole
 * state. Started offers are announced with UpdateOffersView so that views can refresh.
 */
#include "services/offers/OffersService.h"

#include "data/DataContext.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/core/TypeRegistry.h"
#include "framework/util/TimeUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace services {

TL_COMPONENT(OffersService);
TL_SETTINGS(OffersSettings);

// timeFromStart and buyedCount are left out on purpose: they change during the run and are not
// authored values.
void OfferInfo::describe(engine::Fields& fields) {
    fields.add("name", name);
    fields.add("rank", rank);
    fields.add("priority", priority);
    fields.add("cardId", cardId);
    fields.add("cardCount", cardCount);
    fields.add("chestId", chestId);
    fields.add("moneyCount", moneyCount);
    fields.add("goldCount", goldCount);
    fields.add("keyCount", keyCount);
    fields.add("ProductId", ProductId);
    fields.add("timeInHours", timeInHours);
    fields.add("multiplier", multiplier);
    fields.add("shopItemPrefab", shopItemPrefab);
    fields.add("lobbyIconPrefab", lobbyIconPrefab);
    fields.add("ScreenPrefab", ScreenPrefab);
    fields.add("AlternativeScreenPrefab", AlternativeScreenPrefab);
    fields.add("isTurnOn", isTurnOn);
    fields.add("canBuyOnce", canBuyOnce);
}

void OffersSettings::describe(engine::Fields& fields) {
    fields.add("StarterPackOfferInfo", StarterPackOfferInfo);
    fields.add("BegginerStarterPackOfferInfo", BegginerStarterPackOfferInfo);
    fields.add("SuperStarterPackOfferInfo", SuperStarterPackOfferInfo);
    fields.add("RankOffersList", RankOffersList);
}

// The nine keys must match those in FromJson. A key renamed on one side alone makes its value fall
// back to the default on the next load.
std::string OffersOptions::ToJson() const {
    nlohmann::ordered_json json;
    json["starterPackStartTime"] = starterPackStartTime;
    json["beginnerStarterPackStartTime"] = beginnerStarterPackStartTime;
    json["beginnerStarterPackBuyed"] = beginnerStarterPackBuyed;
    json["superStarterPackStartTime"] = superStarterPackStartTime;
    json["superStarterPackBuyed"] = superStarterPackBuyed;
    json["ranksOfferStartTime"] = ranksOfferStartTime;
    json["RefundOrder1"] = RefundOrder1;
    json["RefundOrder2"] = RefundOrder2;
    json["RefundOrder3"] = RefundOrder3;
    return json.dump();
}

OffersOptions OffersOptions::FromJson(const std::string& text) {
    OffersOptions options;
    // With exceptions turned off, broken or empty text yields a discarded value. That is not an
    // object, so the defaults are returned.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return options;
    auto read = [&](const char* key, auto& into) {
        // Each key is read on its own, so one missing or mistyped value does not cost the others.
        const auto it = json.find(key);
        if (it == json.end()) return;
        try {
            it->get_to(into);
        } catch (const nlohmann::json::exception&) {
            // A value of the wrong kind keeps its default.
        }
    };
    read("starterPackStartTime", options.starterPackStartTime);
    read("beginnerStarterPackStartTime", options.beginnerStarterPackStartTime);
    read("beginnerStarterPackBuyed", options.beginnerStarterPackBuyed);
    read("superStarterPackStartTime", options.superStarterPackStartTime);
    read("superStarterPackBuyed", options.superStarterPackBuyed);
    // The stored list may have any length until the resize below: 10 stamps gain three zeros, and
    // 15 lose the last two.
    read("ranksOfferStartTime", options.ranksOfferStartTime);
    read("RefundOrder1", options.RefundOrder1);
    read("RefundOrder2", options.RefundOrder2);
    read("RefundOrder3", options.RefundOrder3);
    // Every rank keeps a slot, whatever an older state held.
    options.ranksOfferStartTime.resize(kRankSlots, 0);
    return options;
}

namespace {
/// A pointer to an offer of the settings, which live for the whole run.
std::shared_ptr<OfferInfo> Share(OfferInfo& offer) { return std::shared_ptr<OfferInfo>(std::shared_ptr<void>(), &offer); }
}  // namespace

void OffersService::registerInjection(framework::InjectionMap& map) {
    // Both interfaces lead to this one object, so framework code and game code share the same
    // offers state.
    map.bind<framework::IOffersService>(this);
    map.bind<IOffersService>(this);
}

// A clock set in _now replaces the system time. It must count in seconds, since Ended compares
// with hours times 3600.
std::int64_t OffersService::now() const { return _now ? _now() : framework::TimeUtils::GetTimestamp("s"); }

OffersOptions& OffersService::options() {
    // Creates default state on first use. If this happens before InitOfferOptions, the next
    // SaveOptions overwrites the stored state with those defaults.
    if (!_offersOptions) _offersOptions.emplace();
    return *_offersOptions;
}

void OffersService::InitOfferOptions() {
    data::UserRecord* record = _data && _data->user && _data->user->user ? &_data->user->user->Current() : nullptr;
    const std::string stored = record ? record->offerOptions.value_or(std::string()) : std::string();
    // A missing record, an unset field and an empty text all count as a first run. The defaults
    // are saved at once when there is a record to hold them.
    if (stored.empty()) {
        _offersOptions = OffersOptions();
        SaveOptions();
        return;
    }
    _offersOptions = OffersOptions::FromJson(stored);
}

void OffersService::SaveOptions() {
    // Without a player record the state stays in memory only.
    if (!_data || !_data->user || !_data->user->user) return;
    data::UserRecord& record = _data->user->user->Current();
    record.offerOptions = options().ToJson();
    record.Save();
}

// False means refused: a once-only offer that was already bought. An offer that is turned off
// still returns true without being stamped, so callers carry on. `startTime` and `bought` must
// refer to fields of options(), because SaveOptions writes that object.
bool OffersService::startOffer(OfferInfo& offer, std::int64_t& startTime, bool* bought) {
    if (offer.buyedCount > 0 && offer.canBuyOnce) return false;
    if (offer.isTurnOn) {
        // The flag is cleared along with the new stamp, since GetCurrentOffers skips a pack whose
        // flag is set.
        if (bought) *bought = false;
        startTime = now();
        // Share's pointer owns nothing and has a use count of 0, so a weak_ptr made from it is
        // expired from the start. Changes made through it reach the settings object itself.
        _lastOffer = Share(offer);
        SaveOptions();
    }
    return true;
}

void OffersService::StartStarterPackOffer() {
    if (!_offersSettings) return;
    if (!startOffer(_offersSettings->StarterPackOfferInfo, options().starterPackStartTime, nullptr)) return;
    notify(framework::NotificationType::UpdateOffersView);
}

void OffersService::StartDoubleStarterPackOffer() {
    if (!_offersSettings) return;
    OffersOptions& o = options();
    // The super pack is tried only if the beginner pack was not refused. When both are turned on,
    // the super pack ends up as the last offer.
    if (!startOffer(_offersSettings->BegginerStarterPackOfferInfo, o.beginnerStarterPackStartTime, &o.beginnerStarterPackBuyed))
        return;
    if (!startOffer(_offersSettings->SuperStarterPackOfferInfo, o.superStarterPackStartTime, &o.superStarterPackBuyed)) return;
    notify(framework::NotificationType::UpdateOffersView);
}

void OffersService::StartRankOffer(int rank) {
    if (!_offersSettings) return;
    OffersOptions& o = options();
    // Ranks beyond the stamps or the authored offers have no offer.
    if (rank < 0 || rank >= static_cast<int>(o.ranksOfferStartTime.size()) ||
        rank >= static_cast<int>(_offersSettings->RankOffersList.size()))
        return;
    // The rank is a 0-based index into both lists. With 13 stamps and 10 authored offers, rank 9
    // is the last that can start.
    if (!startOffer(_offersSettings->RankOffersList[static_cast<std::size_t>(rank)],
               o.ranksOfferStartTime[static_cast<std::size_t>(rank)], nullptr))
        return;
    notify(framework::NotificationType::UpdateOffersView);
}

bool OffersService::Ended(const OfferInfo& offer, std::int64_t elapsed) {
    // The end is exclusive: a 24-hour offer runs at 86399 elapsed seconds and has ended at 86400.
    // With 0 hours it ends at once. The cast comes before the multiplication so that large hour
    // counts do not overflow int.
    return (offer.buyedCount > 0 && offer.canBuyOnce) || elapsed >= static_cast<std::int64_t>(offer.timeInHours) * 3600;
}

// Not a plain query: it clears the stamps of ended offers, sets their flags and saves the record.
std::vector<std::shared_ptr<OfferInfo>> OffersService::GetCurrentOffers() {
    std::vector<std::shared_ptr<OfferInfo>> list;
    if (!_offersSettings) return list;
    OffersOptions& o = options();
    auto consider = [&](OfferInfo& offer, std::int64_t& startTime, bool* bought) {
        // A stamp of 0 means that the offer is not running.
        if (startTime <= 0 || !offer.isTurnOn) return;
        const std::int64_t elapsed = now() - startTime;
        // The clock was set back behind the start. The offer is hidden but keeps its stamp, so it
        // returns when the clock catches up.
        if (elapsed < 0) return;
        if (Ended(offer, elapsed)) {
            startTime = 0;
            // Set when the time runs out as well as after a purchase, so for these packs the flag
            // means "finished". startOffer clears it again.
            if (bought) *bought = true;
            return;
        }
        // Holds the start stamp itself, not the seconds that have passed.
        offer.timeFromStart = startTime;
        list.push_back(Share(offer));
    };
    OffersSettings& settings = *_offersSettings;
    consider(settings.StarterPackOfferInfo, o.starterPackStartTime, nullptr);
    if (!o.beginnerStarterPackBuyed)
        consider(settings.BegginerStarterPackOfferInfo, o.beginnerStarterPackStartTime, &o.beginnerStarterPackBuyed);
    if (!o.superStarterPackBuyed)
        consider(settings.SuperStarterPackOfferInfo, o.superStarterPackStartTime, &o.superStarterPackBuyed);
    // Stops at the shorter list, so stamps without an authored offer are left alone.
    for (std::size_t i = 0; i < o.ranksOfferStartTime.size() && i < settings.RankOffersList.size(); ++i)
        consider(settings.RankOffersList[i], o.ranksOfferStartTime[i], nullptr);
    // Saves on each call that has settings, even if no offer ended.
    SaveOptions();
    // The stable sort keeps the order above for equal priorities: starter, beginner, super, then
    // ranks upwards. Priorities 1, 5, 5 list the beginner pack, the super pack, then the starter
    // pack.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->priority > b->priority; });
    return list;
}

std::optional<std::vector<framework::NotificationType>> OffersService::observedNotifications() const {
    return std::vector{framework::NotificationType::SaveOffersOptions};
}

void OffersService::onNotification(framework::NotificationType type, const framework::NotificationParams&) {
    // Lets other code that changed the options have them saved without calling this service.
    if (type == framework::NotificationType::SaveOffersOptions) SaveOptions();
}

}  // namespace services
