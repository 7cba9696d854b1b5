/*
 * Sends calls through three analytics clients that append to one shared record, then compares the
 * record's lines with the exact JSON expected. The product client also keeps user properties in a
 * file of its own, and a second client opened on that file plays the restarted game.
 */
#include "PlatformFixture.h"

#include "platform/analytics/AttributionClient.h"
#include "platform/analytics/ProductAnalyticsClient.h"
#include "platform/analytics/RegionalAnalyticsClient.h"
#include "platform/device/Files.h"

#include <sstream>

namespace platform::testing {
namespace {

// A missing file reads as empty text and gives no lines. The newline that ends the last record
// adds no empty entry, while a blank line between records would show up and fail the comparison.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream text(ReadWholeFile(file).value_or(""));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

TEST(Analytics, EachCallIsOneLineKeepingKeyOrderAndValueTypes) {
    TempFolder folder;
    AnalyticsRecord record(folder.path() / "analytics.jsonl");
    ProductAnalyticsClient product(record, folder.path() / "product.json");
    RegionalAnalyticsClient regional(record);
    AttributionClient attribution(record);

    // The line written for this call says only that a key was set; the search at the end of the
    // test looks for its text in the whole file.
    product.initialize("0123456789abcdef0123456789abcdef");
    product.logEvent("user_match_enter", {{"Arena", std::string("Desert")}, {"WithBot", true}, {"PlayerRank", std::int64_t{3}}});
    product.logRevenue("p1", 1, 0.99);
    // Reported before a profile id is set, so its line has a null profileId, while reportProfile,
    // called after setProfileId, carries "ABC".
    regional.reportEvent("matchmaking", {{"wait_time", std::int64_t{12}}, {"game_mode", nullptr}, {"paid_total", 0.0}});
    regional.setProfileId("ABC");
    regional.reportProfile({{"paid_total", 0.0}, {"payer", false}});
    attribution.trackEvent("af_purchase", {{"af_content_id", "p1"}, {"af_currency", "USD"}});

    const std::vector<std::string> expected = {
        R"({"provider":"product","call":"initialize","keySet":true})",
        R"({"provider":"product","call":"logEvent","event":"user_match_enter","properties":{"Arena":"Desert","WithBot":true,"PlayerRank":3}})",
        R"({"provider":"product","call":"logRevenue","productId":"p1","quantity":1,"price":0.99})",
        R"({"provider":"regional","call":"reportEvent","profileId":null,"event":"matchmaking","parameters":{"wait_time":12,"game_mode":null,"paid_total":0.0}})",
        R"({"provider":"regional","call":"setProfileId","profileId":"ABC"})",
        R"({"provider":"regional","call":"reportProfile","profileId":"ABC","attributes":[{"name":"paid_total","value":0.0},{"name":"payer","value":false}]})",
        R"({"provider":"attribution","call":"trackEvent","event":"af_purchase","values":{"af_content_id":"p1","af_currency":"USD"}})",
    };
    // Comparing text rather than parsed JSON makes key order and number form count: Arena stays
    // ahead of WithBot, 12 stays an integer and 0.0 keeps its fraction.
    EXPECT_EQ(Lines(record.file()), expected);
    EXPECT_EQ(ReadWholeFile(record.file())->find("0123456789abcdef"), std::string::npos) << "no key is written";
}

TEST(Analytics, SetOnceAddAndAppendHoldAcrossRestarts) {
    TempFolder folder;
    AnalyticsRecord record(folder.path() / "analytics.jsonl");
    {
        // Lives only inside this block, so it is gone before the second client opens the same
        // product.json.
        ProductAnalyticsClient product(record, folder.path() / "product.json");
        product.setOnceUserProperty("first_login_date", "01/02/2026 00:00:00");
        product.addUserProperty("buy_chest_in_shop_count", 1);
        product.appendUserProperty("user_upgrade_list", {"T34Up3"});
    }
    ProductAnalyticsClient product(record, folder.path() / "product.json");
    // The same calls again with new values: the first date stays, the counter goes 1 + 1 = 2, and
    // the second upgrade joins the list behind the first.
    product.setOnceUserProperty("first_login_date", "05/06/2027 00:00:00");
    product.addUserProperty("buy_chest_in_shop_count", 1);
    product.appendUserProperty("user_upgrade_list", {"T34Up4"});
    product.setUserProperty("user_spent_coins", std::int64_t{170});
    // std::get throws when the property holds another type, so these lines check the stored type
    // as well as the value.
    EXPECT_EQ(std::get<std::string>(product.userProperty("first_login_date")), "01/02/2026 00:00:00");
    EXPECT_EQ(std::get<std::int64_t>(product.userProperty("buy_chest_in_shop_count")), 2);
    // A list property is read back as the text of a JSON array.
    EXPECT_EQ(std::get<std::string>(product.userProperty("user_upgrade_list")), R"(["T34Up3","T34Up4"])");
    EXPECT_EQ(std::get<std::int64_t>(product.userProperty("user_spent_coins")), 170);
}

}  // namespace
}  // namespace platform::testing
