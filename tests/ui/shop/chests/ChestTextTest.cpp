/*
 * Checks how chest times and reward ranges are turned into text, with UnitTexts standing in for
 * the locale service so that no game or language table is needed.
 */
#include "framework/locale/ILocaleService.h"
#include "ui/shop/chests/ChestRewards.h"

#include <gtest/gtest.h>

#include <map>

namespace ui::chests {
namespace {

/// The three unit texts of the slots, as the English table has them.
class UnitTexts final : public framework::ILocaleService {
public:
    const std::string& CurrentLanguage() const override { return _language; }
    void setCurrentLanguage(std::string) override {}
    const framework::LanguageList& AvailableLanguages() const override { return _languages; }
    void SetLanguage(const std::string&, const std::function<void()>&) override {}
    void SetLocale(framework::LocaleVO) override {}
    void SetString(const std::string&, std::string) override {}
    void ApplyLocale(framework::LocaleItem&, const std::string&) override {}
    // An unlisted id gives empty text, so a formatter that asked for another unit would show up as
    // a mismatch in the tests.
    std::string GetString(const std::string& id) const override {
        const auto it = _texts.find(id);
        return it == _texts.end() ? std::string() : it->second;
    }
    std::vector<std::string> GetStringArray(const std::string&, char) const override { return {}; }
    void AddLoacalizedFieldAction(engine::Label&, std::function<std::string()>) override {}

private:
    std::string _language = "English";
    framework::LanguageList _languages;
    std::map<std::string, std::string> _texts{{"ids_h", "h"}, {"ids_min", "m"}, {"ids_sec", "s"}};
};

// Two units at most: an exact hour drops its minutes (7200 is 2h), while 3661 gives 1h 01m and
// loses its last second. Below a minute the minutes still appear, as in 0m 45s.
TEST(ChestText, AClosedChestTellsItsUnlockTimeInItsLargestUnits) {
    const UnitTexts units;
    for (auto [seconds, text] :
         {std::pair{5400.0, "1h 30m"}, {45.0, "0m 45s"}, {7200.0, "2h"}, {900.0, "15m"}, {28800.0, "8h"}, {3661.0, "1h 01m"}})
        EXPECT_EQ(FormatUnlockDuration(seconds, units), text) << seconds << " s";
}

// Unlike the closed chest's text, the countdown keeps a second unit of zero (3600 is 1h 00m), and
// fractions are cut, so 3599.9 is still 59m 59s. 90061 is 25 x 3600 + 61, hence 25:01:01.
TEST(ChestText, AnUnlockingChestCountsDownInTwoUnitsAndNeverBelowZero) {
    const UnitTexts units;
    for (auto [seconds, text] : {std::pair{3599.9, "59m 59s"}, {3600.0, "1h 00m"}, {65.0, "1m 05s"}, {-3.0, "0m 00s"}})
        EXPECT_EQ(FormatUnlockCountdown(seconds, units), text) << seconds << " s";
    // The free chest's countdown keeps whole hours past a day.
    for (auto [seconds, text] : {std::pair{90061.0, "25:01:01"}, {0.0, "00:00:00"}, {-5.0, "00:00:00"}})
        EXPECT_EQ(FormatCountdown(seconds), text) << seconds << " s";
}

TEST(ChestText, ARangeShowsOneNumberWhenItIsFixed) {
    EXPECT_EQ(RangeText({100, 100}), "100");
    EXPECT_EQ(RangeText({50, 150}), "50-150");
}

}  // namespace
}  // namespace ui::chests
