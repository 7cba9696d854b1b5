/*
 * Turns game events into named events, user properties and revenue records on one
 * product-analytics client. Initialization fetches that client and stores a plain pointer to it,
 * which the event methods then use without a null check, so it has to come first. Many methods
 * both log an event, which describes the moment, and update a user property, which describes the
 * player from then on. The class keeps no counters: it passes on the numbers it is given.
 */
#include "services/analytics/ProductAnalyticsProvider.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace services {

using platform::AnalyticsProperties;
using I = std::int64_t;

// Configures logging and session events before the API key is handed over, so both settings are in
// place when the client itself is initialized.
void ProductAnalyticsProvider::initialize() {
    _productAnalytics = _client.get();
    _productAnalytics->setLogging(true);
    _productAnalytics->setSessionEvents(true);
    _productAnalytics->initialize(_applicationSettings->productAnalyticsApiKey);
}

// Passes 1 for each purchase and not a total, since no tally is held here.
void ProductAnalyticsProvider::BuyChestInShop(const std::string& chestName) {
    _productAnalytics->logEvent("buy_chest_in_shop", AnalyticsProperties{{"Chest", chestName}});
    _productAnalytics->addUserProperty("buy_chest_in_shop_count", 1);
}

// WireAmount keeps the price as written: 0.99f widened directly to double would be
// 0.9900000095..., while this sends 0.99. The property name is built from the product id, so each
// product has its own property, fed with the purchased count.
void ProductAnalyticsProvider::Revenue(const std::string& productId, int count, float cost) {
    _productAnalytics->logRevenue(productId, count, WireAmount(cost));
    _productAnalytics->addUserProperty("user_product_" + productId, count);
    _productAnalytics->logEvent("inapp_product", AnalyticsProperties{{"ProductId", productId}});
}

// The list entry joins name and level: tank "Fox" raised to 3 appends "FoxUp3". Changing this form
// would make new entries differ from those already recorded.
void ProductAnalyticsProvider::UpgradeTank(const std::string& tankName, int levelUpgrade) {
    _productAnalytics->logEvent("upgrade_tank", AnalyticsProperties{{"Tank", tankName}, {"Upgrade", I{levelUpgrade}}});
    _productAnalytics->addUserProperty("user_upgrade_tank_count", 1);
    _productAnalytics->appendUserProperty("user_upgrade_list", {tankName + "Up" + std::to_string(levelUpgrade)});
}

// Sends the date in two forms from a single clock reading. The property uses local time and the
// event uses UTC, so near midnight they can name different days: at 01:00 on the 5th in a UTC+3
// zone, the property holds the 5th and the event the 4th.
void ProductAnalyticsProvider::SetUserFirstLoginDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[32];
    // The zeros are literal text, so the time of day is dropped and the value stands for the start
    // of the local day.
    std::strftime(today, sizeof today, "%m/%d/%Y 00:00:00", &local);
    _productAnalytics->setOnceUserProperty("first_login_date", today);

    std::tm utc{};
    gmtime_r(&now, &utc);
    std::ostringstream shortDate;
    shortDate.imbue(std::locale());
    // %x writes the date in the form of the stream's locale, so the event text changes with the
    // global C++ locale.
    shortDate << std::put_time(&utc, "%x");
    _productAnalytics->logEvent("first_login_date", AnalyticsProperties{{"Date", shortDate.str()}});
}

void ProductAnalyticsProvider::SetUserLevel(int level) {
    _productAnalytics->setUserProperty("user_level", I{level});
    _productAnalytics->logEvent("user_level", AnalyticsProperties{{"Level", I{level}}});
}

void ProductAnalyticsProvider::SetUserRank(int rank) {
    _productAnalytics->setUserProperty("user_rank", I{rank});
    _productAnalytics->logEvent("user_rank", AnalyticsProperties{{"Rank", I{rank}}});
}

void ProductAnalyticsProvider::AddMatchResult(const std::string& arena, bool withBot, int rank) {
    _productAnalytics->logEvent("user_match_result",
                                AnalyticsProperties{{"Arena", arena}, {"WithBot", withBot}, {"PlayerRank", I{rank}}});
}

void ProductAnalyticsProvider::AddMatchEnter(const std::string& arena, bool withBot, int rank) {
    _productAnalytics->logEvent("user_match_enter",
                                AnalyticsProperties{{"Arena", arena}, {"WithBot", withBot}, {"PlayerRank", I{rank}}});
}

void ProductAnalyticsProvider::AddMatchFirstSpawn(const std::string& arena, bool withBot, int rank, const std::string& tankName) {
    _productAnalytics->logEvent(
        "user_match_first_spawn",
        AnalyticsProperties{{"Arena", arena}, {"WithBot", withBot}, {"PlayerRank", I{rank}}, {"TankName", tankName}});
}

// Stores the count it is given and ignores the delta and the reason; no event is logged.
void ProductAnalyticsProvider::SpentCoins(int count, int, OutcomeMoneyReasons) {
    _productAnalytics->setUserProperty("user_spent_coins", I{count});
}

void ProductAnalyticsProvider::SpentGems(int count, int, OutcomeMoneyReasons) {
    _productAnalytics->setUserProperty("user_spent_gems", I{count});
}

// Step name and index become user properties before the event is logged; the frame rate goes with
// the event alone.
void ProductAnalyticsProvider::TutorialStep(const std::string& stepName, int stepIndex, int fps) {
    _productAnalytics->setUserProperty("tutorial_step", stepName);
    _productAnalytics->setUserProperty("tutorial_step_index", I{stepIndex});
    _productAnalytics->logEvent(
        "tutorial_step", AnalyticsProperties{{"TutorialStep", stepName}, {"TutorialStepIndex", I{stepIndex}}, {"FPS", I{fps}}});
}

void ProductAnalyticsProvider::EnterNameStep() { _productAnalytics->logEvent("enter_name"); }

void ProductAnalyticsProvider::GameLoader(int step) {
    _productAnalytics->logEvent("game_loader", AnalyticsProperties{{"Step", I{step}}});
}

void ProductAnalyticsProvider::GameLoaderMessage(const std::string& message) {
    _productAnalytics->logEvent("game_loader_message", AnalyticsProperties{{"Message", message}});
}

void ProductAnalyticsProvider::TutorialFinish() { _productAnalytics->logEvent("tutorial_finish"); }

}  // namespace services
