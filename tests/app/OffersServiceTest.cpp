/*
 * Runs the offers service inside a whole game and checks what it lists, what it writes to the
 * player's record and what it reads back from it. Each test calls InitOfferOptions before it
 * starts or lists an offer, since that loads the options from the record. Listing is more than a
 * read: it ends offers whose hours are over and saves the state, so the tests call listed() before
 * they look for such changes in stored().
 */
#include "RunningGame.h"

#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "framework/ui/NotificationParams.h"
#include "services/offers/OffersService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace app {
namespace {

using services::OfferInfo;
using services::OffersOptions;
using services::OffersService;

/// The offers service of a running game over its own player database, on a clock the test moves.
class Offers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.running());
        ASSERT_TRUE(run.loadDatabases());
        service = run.injected<services::IOffersService>();
        ASSERT_NE(service, nullptr);
        offers = dynamic_cast<OffersService*>(service);
        // The lambda reads the fixture's field at each call, so a test only has to change clock
        // for the service to see the new time.
        offers->setClock([this] { return clock; });
        settings = run.injected<services::OffersSettings>();
        ASSERT_NE(settings, nullptr);
        // The tests count on ranks 0 to 12: they expect 13 stamps and use 13 as the first rank out
        // of range.
        ASSERT_EQ(settings->RankOffersList.size(), 13u);
    }
    data::UserRecord& record() { return run.data().user().user->Current(); }
    // A record without options gives the text "null", which parses to a JSON null, where an empty
    // text would throw.
    nlohmann::ordered_json stored() { return nlohmann::ordered_json::parse(record().offerOptions.value_or("null")); }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (const auto& offer : service->GetCurrentOffers()) names.push_back(offer->ProductId);
        return names;
    }

    testing::RunningGame run;
    services::IOffersService* service = nullptr;
    OffersService* offers = nullptr;
    services::OffersSettings* settings = nullptr;
    std::int64_t clock = 1'800'000'000;
};

TEST_F(Offers, AFirstLaunchStoresTheDefaultStateAndAnOldOneComesBack) {
    record().offerOptions.reset();
    service->InitOfferOptions();
    const auto json = stored();
    // A stamp of 0 is an offer that is not running, so a new player has 13 zeros.
    EXPECT_EQ(json["ranksOfferStartTime"], nlohmann::ordered_json(std::vector<int>(13, 0)));
    EXPECT_EQ(json["RefundOrder3"], nlohmann::ordered_json::array());
    // An ordered_json keeps the keys as they were written, so begin() is the first key of the
    // stored text. A plain json would sort them and hide the order.
    EXPECT_EQ(json.begin().key(), "starterPackStartTime");
    record().offerOptions = R"({"superStarterPackBuyed": true, "ranksOfferStartTime": [5]})";
    service->InitOfferOptions();
    EXPECT_TRUE(offers->options().superStarterPackBuyed);
    EXPECT_EQ(offers->options().ranksOfferStartTime.size(), 13u) << "every rank keeps its slot";
    EXPECT_EQ(offers->options().ranksOfferStartTime[0], 5);
}

TEST_F(Offers, OffersRunForTheirHoursInPriorityOrderAndEndWithAOnceOnlyPurchase) {
    service->InitOfferOptions();
    service->StartRankOffer(3);
    service->StartDoubleStarterPackOffer();
    EXPECT_EQ(service->LastOffer()->ProductId, "treadline.offer.super") << "the super pack starts last";
    EXPECT_EQ(listed(), (std::vector<std::string>{"treadline.offer.beginner", "treadline.offer.super", "treadline.offer.rank3"}));
    EXPECT_EQ(stored()["ranksOfferStartTime"][3], clock) << "listing saves the record";

    clock += 24 * 3600;  // the rank offer's hours are over, the packs' are not
    EXPECT_EQ(listed(), (std::vector<std::string>{"treadline.offer.beginner", "treadline.offer.super"}));
    EXPECT_EQ(stored()["ranksOfferStartTime"][3], 0);

    settings->BegginerStarterPackOfferInfo.buyedCount = 1;  // bought, and only once
    EXPECT_EQ(listed(), (std::vector<std::string>{"treadline.offer.super"}));
    EXPECT_TRUE(stored()["beginnerStarterPackBuyed"]) << "an ended pack counts as bought";

    struct Views {
        int count = 0;
        void Seen(framework::NotificationType, const framework::NotificationParams&) { ++count; }
    } seen;
    // The same handler value is needed again to unsubscribe. It points at the local object, so it
    // has to leave the shared dispatcher before the test returns.
    const framework::NotificationHandler count(&seen, &Views::Seen);
    framework::App::SharedNotificationDispatcher().subscribe(framework::NotificationType::UpdateOffersView, count);
    const int& views = seen.count;
    service->StartDoubleStarterPackOffer();
    EXPECT_EQ(views, 0) << "the beginner pack was bought once this run: nothing starts, nothing is said";
    service->StartRankOffer(1);
    EXPECT_EQ(views, 1) << "a switched-off offer still asks the views to redraw";
    EXPECT_EQ(stored()["ranksOfferStartTime"][1], 0);
    framework::App::SharedNotificationDispatcher().unsubscribe(framework::NotificationType::UpdateOffersView, count);
    settings->BegginerStarterPackOfferInfo.buyedCount = 0;
}

TEST_F(Offers, AStateThatCannotBeReadAndARankWithoutAnOfferAreLeftAlone) {
    // Three ways to fail: text that is not JSON, JSON that is not an object, and an object whose
    // fields have the wrong types. Each must give the same options as a newly made OffersOptions.
    for (const char* text : {"{not json", "[1, 2]", R"({"ranksOfferStartTime": "soon", "superStarterPackBuyed": 3})"}) {
        record().offerOptions = text;
        service->InitOfferOptions();
        EXPECT_EQ(offers->options().ToJson(), OffersOptions().ToJson()) << text;
    }
    // Fifteen stamps for 13 ranks: the last two must be dropped.
    record().offerOptions = R"({"ranksOfferStartTime": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]})";
    service->InitOfferOptions();
    EXPECT_EQ(offers->options().ranksOfferStartTime.size(), 13u) << "one stamp for each rank, no more";
    const std::string before = offers->options().ToJson();
    for (int rank : {-1, 13, 40}) service->StartRankOffer(rank);
    EXPECT_EQ(offers->options().ToJson(), before);
}

TEST_F(Offers, AStartInTheFutureIsNeitherListedNorEnded) {
    service->InitOfferOptions();
    service->StartRankOffer(4);
    // The stamp now lies 60 seconds ahead of the clock, as when a device's clock is set back. The
    // offer must stay out of the list but keep its stamp, so that it can still run once the clock
    // catches up.
    clock -= 60;
    EXPECT_TRUE(listed().empty());
    EXPECT_GT(stored()["ranksOfferStartTime"][4], 0);
}

}  // namespace
}  // namespace app
