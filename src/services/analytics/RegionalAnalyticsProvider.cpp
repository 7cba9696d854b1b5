/*
 * Sends each game event to the regional client together with a fresh set of player parameters.
 * Event methods build their own properties and pass them to report, which first reports the
 * profile, then the event. Currency changes go through income or outcome, which add the reason,
 * the current window and an item id. Much of the detail comes from the shared AnalyticState
 * records, so game code has to fill those before it raises the event. A routine started at
 * initialization supplies the profile id once the player has one.
 */
#include "services/analytics/RegionalAnalyticsProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "services/analytics/AnalyticState.h"

#include <fmt/format.h>
#include <cmath>

namespace services {

using platform::AnalyticsProperties;
using platform::AnalyticsValue;
using I = std::int64_t;

namespace {
// Copies the enum's name into an owned string, so the property doesn't depend on the lifetime of
// the name that EnumName returns.
std::string Name(auto value) { return std::string(engine::EnumName(value)); }

// Builds an id from the last recorded item: with prefix "item/", a type printing as 2 and the code
// "abc", the result is "item/2/abc". With no item recorded the result is empty and the prefix is
// dropped too.
std::string RecordedItem(const std::string& prefix) {
    const auto& item = AnalyticState::BuyItemAnalyticState::ItemRecord;
    if (!item) return {};
    return fmt::format("{}{}/{}", prefix, item->idItemType, item->code);
}
}  // namespace

// Returns at once; the wait goes on in the routine, over later frames.
void RegionalAnalyticsProvider::initialize() { (void)startRoutine(WaitForActivation(), "WaitForActivation"); }

// Checks once per frame until the profile id can be set, sets it and ends. Events don't wait for
// this routine.
engine::Routine RegionalAnalyticsProvider::WaitForActivation() {
    for (;;) {
        // The order matters: the player is tested before it is called, and its id is read only
        // after its record has loaded. An empty id keeps the routine waiting, so the client isn't
        // given a blank profile.
        if (_applicationSettings && _player && _player->IsPlayerRecordLoaded() && !_player->backendId().empty()) {
            _client->setProfileId(_player->backendId());
            co_return;
        }
        co_await engine::nextFrame();
    }
}

// Reads the player afresh on each call, so an event shows the values of its own moment. It needs
// _player to be resolved, while a missing backend service just counts as not social. A paid total
// of 0 gives payer false; any positive total gives true.
AnalyticsProperties RegionalAnalyticsProvider::GenerateDefaultDict() {
    const IRegionalAnalyticsPlayer& p = *_player;
    const double paid = WireAmount(p.paidTotal());
    const bool payer = paid > 0;
    const bool social = _backendService && _backendService->IsLoggedInSocial();
    AnalyticsProperties parameters{{"level", I{p.playerLevel()}},
                                   {"profileID", p.backendId()},
                                   {"battles", I{p.battleCount()}},
                                   {"paid_total", paid},
                                   {"region", p.relayNetworkRegion()},
                                   {"social", std::string(social ? "social" : "")},
                                   {"clan_status", false},
                                   {"payer", payer},
                                   {"rating", I{p.playerRating()}},
                                   {"league", I{p.playerRank()}}};
    // Calling this function therefore has an effect beyond its result: a profile report goes out.
    // Numbers are passed as doubles here, while the event parameters keep level, battles, rating
    // and league as integers.
    _client->reportProfile({{"paid_total", paid},
                            {"level", double(p.playerLevel())},
                            {"battles", double(p.battleCount())},
                            {"hard_currency_blance", double(p.gems())},
                            {"soft_currency_blance", double(p.coins())},
                            {"upgrade_currency_blance", double(p.skillPoints())},
                            {"rating", double(p.playerRating())},
                            {"league", double(p.playerRank())},
                            {"payer", payer}});
    return parameters;
}

// Puts the player's parameters first and appends the event's own. Nothing merges equal keys, so an
// event's own key must not repeat a default one such as "level" or "rating".
void RegionalAnalyticsProvider::report(const std::string& event, const AnalyticsProperties& own) {
    AnalyticsProperties parameters = GenerateDefaultDict();
    parameters.insert(parameters.end(), own.begin(), own.end());
    _client->reportEvent(event, parameters);
}

// Reads the item recorded at the time of the call, so the item must be recorded before the
// currency is added. A level-up uses the player's current level instead: level 7 gives
// "user_level_up/7".
std::string RegionalAnalyticsProvider::GetItemIdFromIncomeMoneyReasons(IncomeMoneyReasons reason) const {
    using R = IncomeMoneyReasons;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a newly added reason.
    switch (reason) {
        case R::LevelUp: return "user_level_up/" + std::to_string(_player->playerLevel());
        case R::TankUpgrade:
        case R::ConvertHardToSoft:
        case R::DailyMission:
        case R::LobbyChestOpen:
        case R::ShopChest:
        case R::LobbyChestUnlockNow:
        case R::ShopFreeChest: return RecordedItem("item/");
        case R::IapShop:
        case R::IapOffer: return "iap/" + AnalyticState::IapAnalyticState::productId;
        case R::MatchEnd:
        case R::MatchEndAdv:
        case R::TrophyRoad: return {};
    }
    // Reached only by a value that no case lists; it is treated like a reason without an item.
    return {};
}

// The prefix here is the recorded category instead of the fixed "item/": category "tank", type 1
// and code "abc" give "tank/1/abc". Category and item must therefore be recorded together, before
// the spending is reported. Reasons not listed give an empty id.
std::string RegionalAnalyticsProvider::GetItemIdFromOutcomeMoneyReasons(OutcomeMoneyReasons reason) {
    using R = OutcomeMoneyReasons;
    switch (reason) {
        case R::LobbyChestUnlockNow:
        case R::ShopChestUnlockNow:
        case R::FastConvertHardToSoft:
        case R::ShopSlotTank:
        case R::SkillUpgrade:
        case R::ConvertHardToSoft:
        case R::TankUpgrade: return RecordedItem(AnalyticState::BuyItemAnalyticState::category + "/");
        default: return {};
    }
}

// A gain of zero or less sends nothing at all, not even the profile report that goes with an
// event.
void RegionalAnalyticsProvider::income(const char* event, int count, IncomeMoneyReasons reason) {
    if (count <= 0) return;
    report(event, {{"value", I{count}},
                   {"category", Name(reason)},
                   {"screen", AnalyticState::WindowAnalyticState::WindowName()},
                   {"item_id", GetItemIdFromIncomeMoneyReasons(reason)}});
}

// Spending shares its event names with gains and differs by sign: a delta of 50 is sent as -50, so
// adding up the values gives the net change. The check for positive input also keeps the negation
// from overflowing.
void RegionalAnalyticsProvider::outcome(const char* event, int deltaCount, OutcomeMoneyReasons reason) {
    if (deltaCount <= 0) return;
    report(event, {{"value", I{-deltaCount}},
                   {"category", Name(reason)},
                   {"screen", AnalyticState::WindowAnalyticState::WindowName()},
                   {"item_id", GetItemIdFromOutcomeMoneyReasons(reason)}});
}

void RegionalAnalyticsProvider::AddCoins(int count, IncomeMoneyReasons reason) { income("soft_currency", count, reason); }
void RegionalAnalyticsProvider::AddGems(int count, IncomeMoneyReasons reason) { income("hard_currency", count, reason); }
void RegionalAnalyticsProvider::AddSkillPoints(int count, IncomeMoneyReasons reason) {
    income("upgrade_currency", count, reason);
}
// The first number is ignored; the delta alone decides whether and what to report.
void RegionalAnalyticsProvider::SpentCoins(int, int deltaCount, OutcomeMoneyReasons reason) {
    outcome("soft_currency", deltaCount, reason);
}
void RegionalAnalyticsProvider::SpentGems(int, int deltaCount, OutcomeMoneyReasons reason) {
    outcome("hard_currency", deltaCount, reason);
}
void RegionalAnalyticsProvider::SpentSkillPoints(int, int deltaCount, OutcomeMoneyReasons reason) {
    outcome("upgrade_currency", deltaCount, reason);
}

namespace {
// An unset mode is sent as a null value, so the game_mode key is still present and can be told
// apart from an empty name.
AnalyticsValue GameMode() {
    const auto& mode = AnalyticState::GameAnalyticState::gameMode;
    return mode ? AnalyticsValue(*mode) : AnalyticsValue(nullptr);
}
}  // namespace

// Marks the battle's start at the first spawn; rank and tank name are not passed on.
void RegionalAnalyticsProvider::AddMatchFirstSpawn(const std::string& arena, bool withBot, int, const std::string&) {
    report("player_battle_start", {{"map", arena}, {"game_mode", GameMode()}, {"vs_bot", withBot}});
}

// Pads the index to two digits, so step 3 named "aim" becomes "03_aim" and steps up to 99 sort in
// order as text. The frame rate is not sent.
void RegionalAnalyticsProvider::TutorialStep(const std::string& stepName, int stepIndex, int) {
    report("tutorial", {{"step", fmt::format("{:02}_{}", stepIndex, stepName)}});
}

// Uses the same event name as the steps, with "finish" in place of a numbered step.
void RegionalAnalyticsProvider::TutorialFinish() { report("tutorial", {{"step", std::string("finish")}}); }

void RegionalAnalyticsProvider::Matchmaking(int waitTime, MatchMakingResult result) {
    report("matchmaking", {{"wait_time", I{waitTime}}, {"game_mode", GameMode()}, {"result", Name(result)}});
}

// Reads the battle's totals from the shared game state and resets none of them. Call it after they
// are final and before the next battle overwrites them.
void RegionalAnalyticsProvider::PlayerBattleFinish() {
    using G = AnalyticState::GameAnalyticState;
    report("player_battle_finish", {{"damage", I{G::damage}},
                                    {"incoming_damage", I{G::incomingDamage}},
                                    {"tank_spawns", I{G::tankSpawns}},
                                    {"slots", I{G::tankSlots}},
                                    {"duration", I{G::battleDuration}},
                                    {"finish_reason", Name(G::userBattleFinishReason)},
                                    {"game_mode", GameMode()},
                                    {"kills", I{G::kills}},
                                    {"map", G::mapName},
                                    {"map_side", I{G::mapSide}},
                                    {"player_result", G::victory},
                                    {"soft_reward", I{G::softReward}},
                                    {"end_type", Name(G::gameEndType)},
                                    {"vs_bot", G::withBot},
                                    {"rating_reward", I{G::raitingReward}}});
}

// Reports the tank's figures up to this call, so it belongs at the end of the tank's life, before
// the state is reused for another.
void RegionalAnalyticsProvider::SendTankInfo() {
    using T = AnalyticState::TankAnalyticState;
    // startLifeTime must come from this same world clock, or the difference means nothing.
    const double lifetime = gameObject().world().time().time() - T::startLifeTime;
    // Ability keys count from 1 while the array counts from 0. The lifetime is rounded to a whole
    // number; in the default rounding mode halves go to the even neighbour, so 12.5 becomes 12 and
    // 13.5 becomes 14.
    report("tank_spawn", {{"damage", I{T::damage}},
                          {"incoming_damage", I{T::incomingDamage}},
                          {"ability1_uses", I{T::abilityUses[0]}},
                          {"ability2_uses", I{T::abilityUses[1]}},
                          {"ability3_uses", I{T::abilityUses[2]}},
                          {"tank_name", T::tankName},
                          {"tank_level", I{T::tankLevel}},
                          {"lifetime", static_cast<I>(std::nearbyint(lifetime))},
                          {"shots_fired", I{T::shotsFired}},
                          {"shots_hit", I{T::shotsHit}}});
}

// The source is the window current at the call, and the free slots are counted at that moment, so
// calling before or after the chest is stored can change the number.
void RegionalAnalyticsProvider::GetChest(const std::string& chestName) {
    report("chest_get", {{"source", AnalyticState::WindowAnalyticState::WindowName()},
                         {"chest_slots", I{_player->GetFreeChestSlotCount()}},
                         {"type", chestName}});
}

void RegionalAnalyticsProvider::OpenChest(const std::string& chestName) { report("chest_open", {{"type", chestName}}); }

// Here the caller names the source; the current window is not consulted.
void RegionalAnalyticsProvider::GetCards(const std::string& tankName, int count, const std::string& source) {
    report("cards_get", {{"tank_name", tankName}, {"cards_count", I{count}}, {"source", source}});
}

// The source argument is sent under the key "placement".
void RegionalAnalyticsProvider::VideoAdsWatch(const std::string& source, const std::string& result) {
    report("video_ads_watch", {{"result", result}, {"placement", source}});
}

// The branch goes out as the tree and the skill as the name, the reverse of the argument order.
void RegionalAnalyticsProvider::SkillTreeUpgrade(const std::string& skillName, const std::string& branchName, int level) {
    report("mastery_upgrade", {{"mastery_tree", branchName}, {"mastery_name", skillName}, {"mastery_level", I{level}}});
}

void RegionalAnalyticsProvider::Transaction(const std::string& productId, const std::string& currency, float price) {
    report("transaction", {{"inapp_id", productId}, {"currency", currency}, {"price", WireAmount(price)}});
}

}  // namespace services
