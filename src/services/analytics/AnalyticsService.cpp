/*
 * Passes each analytics event to the providers and feeds the shared AnalyticState. Events arrive
 * in two ways: game code calls the interface methods, or a player table raises a change event that
 * bindTableEvents has tied to one of those same methods. Nearly all the methods then hand their
 * arguments on through fanOut, while a few also read or reset AnalyticState. Run has to come
 * first, since the provider list is empty before it, and onDestroy unties the table events.
 */
#include "services/analytics/AnalyticsService.h"

#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "services/analytics/AnalyticState.h"
#include "services/analytics/AttributionProvider.h"
#include "services/analytics/ProductAnalyticsProvider.h"
#include "services/analytics/RegionalAnalyticsProvider.h"

#include <cmath>
#include <numeric>

namespace services {

TL_COMPONENT(AnalyticsService);

// Binds one object under both interfaces, so window reports and game events reach the same
// service.
void AnalyticsService::registerInjection(framework::InjectionMap& map) {
    map.bind<IAnalyticsService>(this);
    map.bind<framework::IWindowAnalytics>(this);
}

// The order matters: providers are created and initialized before bindTableEvents, because a table
// event may call fanOut as soon as it is bound.
void AnalyticsService::Run() {
    Service::Run();
    // fanOut walks this list from front to back, so the order here is the order in which providers
    // receive each event.
    _providers = {&gameObject().addComponent<AttributionProvider>(), &gameObject().addComponent<ProductAnalyticsProvider>(),
                  &gameObject().addComponent<RegionalAnalyticsProvider>()};
    for (IAnalyticsProvider* provider : _providers) provider->initialize();
    // BuyItem calls this finder for each recorded purchase. With no database or an unknown id it
    // returns nothing, and the category then stays "Item".
    AnalyticState::BuyItemAnalyticState::FindItem = [this](int itemId) -> std::optional<AnalyticItem> {
        const data::ItemRecord* item = _dbData ? _dbData->GetItemRecordByItemId(itemId) : nullptr;
        if (!item) return std::nullopt;
        AnalyticItem found{item->idItemType, item->code, std::nullopt};
        // Only tank upgrades get a level; UpdateCategory needs it to tell a new tank from an
        // upgrade.
        if (item->Type() == data::ItemType::TankUpgrade)
            if (const data::TankUpgradeRecord* upgrade = _dbData->GetTankUpgradeRecordByItemId(itemId))
                found.upgradeLevel = upgrade->upgradeLevel;
        return found;
    };
    bindTableEvents();
}

namespace {
// Adds the handler and stores a closure that can remove it again. The closure keeps a reference to
// the event, so the event must still exist when onDestroy runs the closure.
template <class... Args, class Handler>
void BindTo(data::Event<Args...>& event, Handler&& handler, std::vector<std::function<void()>>& unbind) {
    const int handle = event.Add(std::forward<Handler>(handler));
    unbind.push_back([&event, handle] { event.Remove(handle); });
}
}  // namespace

void AnalyticsService::onDestroy() {
    // The tables outlive the service only when the application goes down or a test ends.
    for (const auto& remove : _unbind) remove();
    // Cleared so that no handle can be removed twice.
    _unbind.clear();
    Service::onDestroy();
}

// Meant to run once per service: a second call would add every handler again and report each
// change twice. Game code that changes a table should not also call the matching method, for the
// same reason.
void AnalyticsService::bindTableEvents() {
    // Sends every binding through BindTo, so each handler added here gets its removal entry in
    // `_unbind`. An event added directly would keep a handler that captures `this` after the
    // service is gone.
    auto bind = [this](auto& event, auto&& handler) { BindTo(event, std::forward<decltype(handler)>(handler), _unbind); };
    using data::UserInventoryTable;
    using data::UserTable;
    // Added beside whatever else listens, for the whole run.
    bind(UserInventoryTable::onNewTankAdd, [this](const std::string& tank) { GetNewTank(tank); });
    bind(UserTable::onTankUpgrade, [this](const std::string& tank, int level) { UpgradeTank(tank, level); });
    bind(UserTable::onFirstLogin, [this] { SetUserFirstLoginDate(); });
    bind(UserTable::onLastLogin, [this] { SetUserLastLoginDate(); });
    bind(UserTable::onSetUserCoins, [this](int count) { SetCoins(count); });
    bind(UserTable::onSpentUserCoins, [this](int count, int delta, OutcomeMoneyReasons r) { SpentCoins(count, delta, r); });
    bind(UserTable::onSetUserGems, [this](int count) { SetGems(count); });
    bind(UserTable::onSpentUserGems, [this](int count, int delta, OutcomeMoneyReasons r) { SpentGems(count, delta, r); });
    bind(UserTable::onAddUserCoins, [this](int count, IncomeMoneyReasons r) { AddCoins(count, r); });
    bind(UserTable::onAddUserGems, [this](int count, IncomeMoneyReasons r) { AddGems(count, r); });
    bind(UserTable::onAddUserSkillPoint, [this](int count, IncomeMoneyReasons r) { AddSkillPoints(count, r); });
    bind(UserTable::onSetUserExp, [this](int exp) { SetUserExp(exp); });
    bind(UserTable::onSetUserLevel, [this](int level) { SetUserLevel(level); });
    bind(UserTable::onSetUserRaiting, [this](int rating) { SetUserRaiting(rating); });
    bind(UserTable::onSetUserRank, [this](int rank) { SetUserRank(rank); });
    bind(UserInventoryTable::onAddTankCard,
         [this](const std::string& tank, int count, const std::string& source) { GetCards(tank, count, source); });
    bind(UserInventoryTable::onAddSkill,
         [this](const std::string& skill, const std::string& branch, int level) { SkillTreeUpgrade(skill, branch, level); });
    // Every purchase and grant fills the item holder that the income and spending events read right after.
    bind(UserTable::onBuyItemRecorded, [](int itemId, int cost, int cardCost, data::MoneyType money, int count) {
        // Touches only static state, so the handler needs no `this`. Nothing is sent to the
        // providers here.
        AnalyticState::BuyItemAnalyticState::BuyItem(itemId, cost, cardCost, money, count);
    });
    // Stored without being sent; GameAnalyticState::Clear sets it back to 0 for the next battle.
    bind(UserTable::onRaitingRewardSettled, [](int income) { AnalyticState::GameAnalyticState::raitingReward = income; });
}

void AnalyticsService::update() {
    // The index moves before the write, so the first frame lands in slot 1. After slot 99 it wraps
    // to 0, and from then on each frame overwrites the oldest one.
    if (++_deltaTimeHistoryIndex == kDeltaTimeHistoryLength) _deltaTimeHistoryIndex = 0;
    _deltaTimeHistory[static_cast<std::size_t>(_deltaTimeHistoryIndex)] = world().time().deltaTime();
}

// Divides the frame count by the total time instead of averaging the rates of single frames, so
// long frames weigh more. A full history adding up to 2 s gives 100 / 2 = 50; one of 1.6 s gives
// 62.5, which rounds to the even 62.
int AnalyticsService::GetAverageFPS() const {
    const float sum = std::accumulate(_deltaTimeHistory.begin(), _deltaTimeHistory.end(), 0.0f);
    // No frame seen yet: nothing to average.
    if (sum <= 0) return 0;
    return static_cast<int>(engine::RoundHalfEven(static_cast<float>(kDeltaTimeHistoryLength) / sum));
}

// Uses the latest frame alone: 0.04 s gives 25. A frame time of 0 returns 0 and avoids the
// division.
int AnalyticsService::GetCurrentFPS() const {
    const float frame = world().time().deltaTime();
    return frame > 0 ? static_cast<int>(engine::RoundHalfEven(1.0f / frame)) : 0;
}

void AnalyticsService::TutorialStep(const std::string& stepName, int stepIndex) {
    // Worked out once before the fan-out, so all providers report the same figure.
    const int fps = GetAverageFPS();
    fanOut([&](IAnalyticsProvider& p) { p.TutorialStep(stepName, stepIndex, fps); });
}

void AnalyticsService::PlayerBattleFinish() {
    fanOut([&](IAnalyticsProvider& p) { p.PlayerBattleFinish(); });
    // Set after the fan-out, so providers still see the earlier value while they handle this
    // event. GameAnalyticState::Clear resets it.
    AnalyticState::GameAnalyticState::finished = true;
}

void AnalyticsService::SendTankInfo() {
    // An empty name means there is no tank life to report. Since Clear empties the name, a second
    // call does nothing until a new name is written.
    if (AnalyticState::TankAnalyticState::tankName.empty()) return;
    fanOut([&](IAnalyticsProvider& p) { p.SendTankInfo(); });
    // Must follow the fan-out: SendTankInfo takes no arguments, so the providers can only find the
    // tank's figures in the state that this wipes. It also starts the next life at the current
    // game time.
    AnalyticState::TankAnalyticState::Clear(world().time().time());
}

// Window changes are not events of their own: they only update the list in AnalyticState. The full
// object name is passed on, and the part from the first underscore is cut off there.
void AnalyticsService::SetWindowName(const std::string& objectName) {
    AnalyticState::WindowAnalyticState::SetWindowName(objectName);
}

void AnalyticsService::RemoveWindowName(const std::string& objectName) {
    AnalyticState::WindowAnalyticState::RemoveWindowName(objectName);
}

// The lambda may capture the arguments by reference because fanOut calls it before returning. The
// forwarding methods below rely on the same thing.
void AnalyticsService::BuyChestInShop(const std::string& chestName) {
    fanOut([&](IAnalyticsProvider& p) { p.BuyChestInShop(chestName); });
}

void AnalyticsService::Revenue(const std::string& productId, int count, float cost) {
    fanOut([&](IAnalyticsProvider& p) { p.Revenue(productId, count, cost); });
}

// Also reached from UserInventoryTable::onNewTankAdd, so adding a tank to the inventory reports it
// without a separate call.
void AnalyticsService::GetNewTank(const std::string& tankName) {
    fanOut([&](IAnalyticsProvider& p) { p.GetNewTank(tankName); });
}

void AnalyticsService::UpgradeTank(const std::string& tankName, int levelUpgrade) {
    fanOut([&](IAnalyticsProvider& p) { p.UpgradeTank(tankName, levelUpgrade); });
}

void AnalyticsService::SetUserFirstLoginDate() {
    fanOut([&](IAnalyticsProvider& p) { p.SetUserFirstLoginDate(); });
}

void AnalyticsService::SetUserLastLoginDate() {
    fanOut([&](IAnalyticsProvider& p) { p.SetUserLastLoginDate(); });
}

// Runs on UserTable::onSetUserLevel; experience, rating and rank below follow their own table
// events in the same way.
void AnalyticsService::SetUserLevel(int level) {
    fanOut([&](IAnalyticsProvider& p) { p.SetUserLevel(level); });
}

void AnalyticsService::SetUserExp(int exp) {
    fanOut([&](IAnalyticsProvider& p) { p.SetUserExp(exp); });
}

void AnalyticsService::SetUserRaiting(int raiting) {
    fanOut([&](IAnalyticsProvider& p) { p.SetUserRaiting(raiting); });
}

void AnalyticsService::SetUserRank(int rank) {
    fanOut([&](IAnalyticsProvider& p) { p.SetUserRank(rank); });
}

// No table event is bound to the match, arena and spawn methods from here to AddVictoryTank, so
// the code running the battle has to call them.
void AnalyticsService::AddMatchResult(const std::string& arena, bool withBot, int rank) {
    fanOut([&](IAnalyticsProvider& p) { p.AddMatchResult(arena, withBot, rank); });
}

void AnalyticsService::AddMatchEnter(const std::string& arena, bool withBot, int rank) {
    fanOut([&](IAnalyticsProvider& p) { p.AddMatchEnter(arena, withBot, rank); });
}

void AnalyticsService::AddMatchFirstSpawn(const std::string& arena, bool withBot, int rank, const std::string& tankName) {
    fanOut([&](IAnalyticsProvider& p) { p.AddMatchFirstSpawn(arena, withBot, rank, tankName); });
}

void AnalyticsService::AddVictoryArena(const std::string& arena, int side, bool withBot, int rank) {
    fanOut([&](IAnalyticsProvider& p) { p.AddVictoryArena(arena, side, withBot, rank); });
}

void AnalyticsService::AddSpawnTank(const std::string& tankName, int upgradeLevel, int side, bool withBot, int rank) {
    fanOut([&](IAnalyticsProvider& p) { p.AddSpawnTank(tankName, upgradeLevel, side, withBot, rank); });
}

void AnalyticsService::AddVictoryTank(const std::string& tankName, int upgradeLevel, int side, bool withBot, int rank) {
    fanOut([&](IAnalyticsProvider& p) { p.AddVictoryTank(tankName, upgradeLevel, side, withBot, rank); });
}

// Takes the value that UserTable::onSetUserCoins raises. Income and spending arrive through
// separate events, which carry a reason as well.
void AnalyticsService::SetCoins(int count) {
    fanOut([&](IAnalyticsProvider& p) { p.SetCoins(count); });
}

void AnalyticsService::SetGems(int count) {
    fanOut([&](IAnalyticsProvider& p) { p.SetGems(count); });
}

// The reason is the only context passed along; the item behind the income, if there is one, is
// held in BuyItemAnalyticState.
void AnalyticsService::AddCoins(int count, IncomeMoneyReasons reason) {
    fanOut([&](IAnalyticsProvider& p) { p.AddCoins(count, reason); });
}

void AnalyticsService::AddGems(int count, IncomeMoneyReasons reason) {
    fanOut([&](IAnalyticsProvider& p) { p.AddGems(count, reason); });
}

void AnalyticsService::AddSkillPoints(int count, IncomeMoneyReasons reason) {
    fanOut([&](IAnalyticsProvider& p) { p.AddSkillPoints(count, reason); });
}

void AnalyticsService::SpentCoins(int count, int deltaCount, OutcomeMoneyReasons reason) {
    fanOut([&](IAnalyticsProvider& p) { p.SpentCoins(count, deltaCount, reason); });
}

void AnalyticsService::SpentGems(int count, int deltaCount, OutcomeMoneyReasons reason) {
    fanOut([&](IAnalyticsProvider& p) { p.SpentGems(count, deltaCount, reason); });
}

// Unlike SpentCoins and SpentGems, this is not bound to a table event and runs only when called
// directly.
void AnalyticsService::SpentSkillPoints(int count, int deltaCount, OutcomeMoneyReasons reason) {
    fanOut([&](IAnalyticsProvider& p) { p.SpentSkillPoints(count, deltaCount, reason); });
}

void AnalyticsService::EnterNameStep() {
    fanOut([&](IAnalyticsProvider& p) { p.EnterNameStep(); });
}

void AnalyticsService::GameLoader(int step) {
    fanOut([&](IAnalyticsProvider& p) { p.GameLoader(step); });
}

void AnalyticsService::GameLoaderMessage(const std::string& message) {
    fanOut([&](IAnalyticsProvider& p) { p.GameLoaderMessage(message); });
}

void AnalyticsService::TutorialFinish() {
    fanOut([&](IAnalyticsProvider& p) { p.TutorialFinish(); });
}

void AnalyticsService::Matchmaking(int waitTime, MatchMakingResult result) {
    fanOut([&](IAnalyticsProvider& p) { p.Matchmaking(waitTime, result); });
}

void AnalyticsService::GetChest(const std::string& chestName) {
    fanOut([&](IAnalyticsProvider& p) { p.GetChest(chestName); });
}

void AnalyticsService::OpenChest(const std::string& chestName) {
    fanOut([&](IAnalyticsProvider& p) { p.OpenChest(chestName); });
}

// Bound to UserInventoryTable::onAddTankCard, which supplies the source text along with the tank
// and count.
void AnalyticsService::GetCards(const std::string& tankName, int count, const std::string& source) {
    fanOut([&](IAnalyticsProvider& p) { p.GetCards(tankName, count, source); });
}

// AdvertisementService calls this for each answer from the ads client, with the placement's name
// as the source. Failed and skipped videos are therefore reported too, told apart by `result`.
void AnalyticsService::VideoAdsWatch(const std::string& source, const std::string& result) {
    fanOut([&](IAnalyticsProvider& p) { p.VideoAdsWatch(source, result); });
}

void AnalyticsService::SkillTreeUpgrade(const std::string& skillName, const std::string& branchName, int level) {
    fanOut([&](IAnalyticsProvider& p) { p.SkillTreeUpgrade(skillName, branchName, level); });
}

// Called directly, like Revenue, as no table event leads here. It carries a currency where Revenue
// carries a count.
void AnalyticsService::Transaction(const std::string& productId, const std::string& currency, float price) {
    fanOut([&](IAnalyticsProvider& p) { p.Transaction(productId, currency, price); });
}

}  // namespace services
