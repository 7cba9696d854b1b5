/*
 * Checks the framework's helpers for angles, texts, object trees, random draws, time and settings
 * against worked values or, for random draws, against bounds and proportions. Most tests build
 * what they need locally, but some touch state that the whole process shares: the wall clock's
 * source, the current Assets and the URandom streams. The tests that set the clock or the Assets
 * clear them again as a later step, so a new check that relies on them belongs before that step.
 */
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "framework/util/GameObjectUtils.h"
#include "framework/util/MathExt.h"
#include "framework/util/StringUtil.h"
#include "framework/util/TimeUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace framework {
namespace {

TEST(MathExt, HeadingsAreMeasuredClockwiseFromPlusZ) {
    const glm::vec3 origin{0, 0, 0};
    for (auto [to, heading] : {std::pair{glm::vec3{1, 0, 1}, 45.0f},
                               {glm::vec3{-1, 0, 1}, 315.0f},
                               {glm::vec3{0, 0, -1}, 180.0f},
                               {glm::vec3{0, 0, 1}, 0.0f},
                               {glm::vec3{1, 0, 0}, 90.0f}})
        EXPECT_NEAR(MathExt::CalculateHorizontalAngle(origin, to), heading, 1e-4) << to.x << "," << to.z;
    // The result is the signed shorter way from the first angle to the second: 350 to 10 crosses
    // zero and gives 20, not -340.
    EXPECT_FLOAT_EQ(MathExt::GetDeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(MathExt::GetDeltaAngle(10, 350), -20);
    // Exactly half a turn keeps the sign of the input, so both 180 and -180 are possible results
    // and callers can't count on just one of them.
    EXPECT_FLOAT_EQ(MathExt::GetDeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(MathExt::GetDeltaAngle(0, -180), -180);
}

// The unit changes before a full 1024 is reached: 1000 bytes are 0.98 KB and print as 1.0 KB, and
// 1048064 bytes, which are 1023.5 KB, already print as 1.0 MB. A negative count is scaled by its
// magnitude and keeps its sign.
TEST(StringUtil, ByteCountsInBinaryUnits) {
    for (auto [bytes, text] : {std::pair<std::int64_t, const char*>{512, "512 bytes"},
                               {1000, "1.0 KB"},
                               {1536, "1.5 KB"},
                               {1000000, "976.6 KB"},
                               {1048064, "1.0 MB"},
                               {-2048, "-2.0 KB"}})
        EXPECT_EQ(StringUtil::BytesToShortString(bytes), text) << bytes;
    EXPECT_THROW(StringUtil::BytesToShortString(5, -1), std::invalid_argument);
}

// Carries no data; it only gives the typed child searches something to find.
struct Marker final : engine::Component {};

TEST(GameObjectUtils, ChildrenNumberedByTheirNameSuffix) {
    engine::World world;
    engine::GameObject& parent = world.createObject("list");
    // "plain" has the component too, so it is left out of the result for its missing number alone.
    // The others are created out of order to show the sorting.
    for (const char* name : {"item_3", "item_1", "plain", "item_2"}) parent.createChild(name).addComponent<Marker>();
    std::vector<std::string> names;
    for (Marker* m : GameObjectUtils::GetChildsOfTypeById<Marker>(parent)) names.push_back(m->name());
    EXPECT_EQ(names, (std::vector<std::string>{"item_1", "item_2", "item_3"}));
}

TEST(GameObjectUtils, ChildrenInReadingOrder) {
    engine::World world;
    engine::GameObject& parent = world.createObject("grid");
    auto add = [&](const char* name, float x, float y) {
        engine::GameObject& c = parent.createChild(name);
        c.transform().setPosition({x, y, 0});
        c.addComponent<Marker>();
    };
    // Added in an order that is wrong both by row and within the top row: the larger y must come
    // first, then the smaller x.
    add("bottomLeft", 0, 0);
    add("topRight", 10, 10);
    add("topLeft", 0, 10);
    std::vector<std::string> names;
    for (Marker* m : GameObjectUtils::GetChildsOfType<Marker>(parent)) names.push_back(m->name());
    EXPECT_EQ(names, (std::vector<std::string>{"topLeft", "topRight", "bottomLeft"}));
}

}  // namespace
}  // namespace framework

#include "framework/util/MyRandom.h"

namespace framework {
namespace {

TEST(MyRandom, WholeRangesExcludeTheirMaximum) {
    MyRandom random(7);
    // The maximum is excluded, so 5 is the only whole number in this range. Equal bounds give that
    // bound, and reversed ones throw.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(random.Range(5, 6), 5);
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_THROW(random.Range(4, 3), std::invalid_argument);
    bool sawMin = false, sawLast = false;
    for (int i = 0; i < 1000; ++i) {
        const int draw = random.Range(-2, 3);
        // ASSERT ends the test at the first draw out of range instead of reporting up to a
        // thousand of them.
        ASSERT_GE(draw, -2);
        ASSERT_LT(draw, 3);
        sawMin |= draw == -2;
        sawLast |= draw == 2;
    }
    EXPECT_TRUE(sawMin && sawLast);
}

// Init must reseed all three streams: one that was left out would carry on from its last draw, and
// the second list would differ.
TEST(URandom, OneSeedGivesTheSameDrawsFromEveryStream) {
    auto draws = [] {
        URandom::Init(1234);
        return std::vector<int>{URandom::core().Range(0, 1000), URandom::gameplay().Range(0, 1000),
                                URandom::visual().Range(0, 1000)};
    };
    EXPECT_EQ(draws(), draws());
}

}  // namespace
}  // namespace framework

#include "engine/assets/Assets.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/startup/TipsSettings.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace framework {
namespace {

TEST(MyRandom, PointsInTheBallAndDiscAndDirectionsOnTheSphere) {
    MyRandom random(7);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 ball = random.insideUnitSphere();
        EXPECT_LE(glm::dot(ball, ball), 1.0f);
        // The squared length is at least 0.0001, so a point is never closer than 0.01 to the
        // centre and can be normalized without dividing by nearly zero.
        EXPECT_GE(glm::dot(ball, ball), 0.0001f);
        const glm::vec2 disc = random.insideUnitCircle();
        EXPECT_LE(glm::dot(disc, disc), 1.0f);
        EXPECT_NEAR(glm::length(random.onUnitSphere()), 1.0f, 1e-5);
        const glm::vec3 forward = random.rotation() * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(forward), 1.0f, 1e-5);
    }
    // A cone of 90 degrees: every direction is within 45 degrees of the axis, and outside half of its radius.
    for (int i = 0; i < 200; ++i) {
        // The identity rotation leaves the axis on +z, so d.z is the cosine of the angle to it.
        // The 0.5 applies to the radius of the cone's disc, not to the angle: tan 45 is 1, half of
        // it is 0.5, and atan(0.5) is about 26.6 degrees. So d.z lies between 0.707 and 0.894.
        const glm::vec3 d = URandom::RandomDirectionInUnitCone(90, glm::quat(1, 0, 0, 0), 0.5f);
        EXPECT_GE(d.z, std::cos(glm::radians(45.0f)) - 1e-5f);
        EXPECT_LE(d.z, std::cos(std::atan(0.5f)) + 1e-5f);
    }
}

TEST(MyRandom, WeightedItemsComeInProportionAndExcludedOnesNever) {
    MyRandom random(11);
    const std::vector<int> items{1, 2, 3, 4};
    const std::vector<int> excluded{4};
    std::map<int, int> hits;
    constexpr int kDraws = 20000;
    // Each item is its own weight. Without the excluded 4 the weights add up to 6, so 1, 2 and 3
    // should take a sixth, a third and a half of the draws.
    for (int i = 0; i < kDraws; ++i) ++hits[*random.GetWeightedRandomItem(items, [](int item) { return item; }, &excluded)];
    EXPECT_EQ(hits[4], 0);
    for (int item : {1, 2, 3}) EXPECT_NEAR(hits[item] / double(kDraws), item / 6.0, 0.02) << item;
    // With nothing to choose from the result is null, so a caller whose list may be empty has to
    // test the pointer before using it.
    EXPECT_EQ(random.GetWeightedRandomItem(std::vector<int>{}, [](int) { return 1; }), nullptr);
}

TEST(GameObjectUtils, WrapAndUnwrapKeepTheObjectsPlace) {
    engine::World world;
    engine::GameObject& root = world.createObject("Root");
    engine::GameObject& tank = root.createChild("Tank");
    tank.createChild("Turret").createChild("Gun");
    tank.transform().setLocalPosition({1, 0, 2});
    std::vector<std::string> names;
    // The walk starts with the root itself and goes depth first, whereas GetAllChildren below
    // counts just the direct children: Tank, without Turret and Gun.
    GameObjectUtils::DoWithAllChilds(root, [&](engine::GameObject& o) { names.push_back(o.name()); });
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Tank", "Turret", "Gun"}));
    EXPECT_EQ(GameObjectUtils::GetAllChildren(root).size(), 1u);

    // The first offset moves only the wrapper, the second moves wrapper and tank together. From
    // (1, 0, 2) the box goes to (1, 1, 7) and the tank to (1, 0, 7).
    engine::GameObject& box = GameObjectUtils::IncapsulateGameObject(tank, {0, 1, 0}, {0, 0, 5});
    EXPECT_EQ(tank.parent(), &box);
    EXPECT_EQ(box.parent(), &root);
    EXPECT_EQ(box.transform().localPosition(), glm::vec3(1, 1, 7));
    EXPECT_EQ(tank.transform().position(), glm::vec3(1, 0, 7)) << "the wrapper's own move carries the object";
    EXPECT_EQ(GameObjectUtils::DecapsulateGameObject(box), &tank);
    EXPECT_EQ(tank.parent(), &root);
    // Unwrapping gives the tank the wrapper's local position, so the first offset now shows in its
    // y.
    EXPECT_EQ(tank.transform().localPosition(), glm::vec3(1, 1, 7));
    EXPECT_EQ(GameObjectUtils::SafeGetGameObject(nullptr), nullptr);
}

TEST(TimeUtils, TimestampsRoundHalvesToEvenInSixtyFourBits) {
    // The halves 100.5 and 101.5 go to the even neighbours 100 and 102, where rounding halves up
    // would give 101 for the first.
    const std::int64_t epochMicros = 0;
    for (auto [micros, seconds] :
         {std::pair<std::int64_t, std::int64_t>{100'500'000, 100}, {101'500'000, 102}, {100'600'000, 101}}) {
        engine::WallClock::setSource([=] { return epochMicros + micros; });
        EXPECT_EQ(TimeUtils::GetTimestamp(), seconds) << micros;
    }
    // 2026-06-01: milliseconds far beyond 32 bits.
    engine::WallClock::setSource([] { return std::int64_t{1'780'272'000} * 1'000'000 + 250'000; });
    EXPECT_EQ(TimeUtils::GetTimestamp("ms"), 1'780'272'000'250);
    // A unit other than "ms" is not refused here but answered in seconds.
    EXPECT_EQ(TimeUtils::GetTimestamp("anything"), 1'780'272'000);
    EXPECT_EQ(DateTimeUtil::nowTimestampS(), 1'780'272'000);
    // The difference has to be taken before narrowing to float, whose steps at this size are 128
    // seconds.
    EXPECT_NEAR(TimeUtils::GetDelta(1'780'271'990), 10.25f, 1e-2);
    // The source is global and would otherwise stay frozen for the tests that run after this one.
    engine::WallClock::reset();
}

TEST(TimeUtils, DatesSpansAndOrdinals) {
    // DateTime counts from the start of the year 1, so the Unix epoch is already 62,135,596,800
    // seconds in.
    EXPECT_DOUBLE_EQ(DateTimeExtensions::TotalSeconds(DateTime::FromCivil(1970, 1, 1)), 62'135'596'800.0);
    EXPECT_EQ(DateTimeExtensions::ToUnixTime(DateTimeExtensions::FromUnixTime(1'000'000'123)), 1'000'000'123);
    EXPECT_EQ(TimeUtils::GetDateTimeUTC(86400.5).ms, DateTime::FromCivil(1970, 1, 2).ms + 500);
    const DateTime morning = DateTime::FromCivil(2026, 3, 10, 10, 20, 30).AddSeconds(0.25);
    // Hours, minutes and seconds are cleared, but the 250 milliseconds stay.
    EXPECT_EQ(TimeUtils::ClearTime(morning).ms, DateTime::FromCivil(2026, 3, 10).ms + 250);
    EXPECT_TRUE(TimeUtils::IsSameDayUTC(morning, DateTime::FromCivil(2026, 3, 10, 23, 59, 59)));
    EXPECT_FALSE(TimeUtils::IsSameDayUTC(morning, DateTime::FromCivil(2027, 3, 10)));
    EXPECT_EQ(DateTimeExtensions::TimeSpanToString(3725), "01:02:05");
    // 90061 is 86400 + 3600 + 60 + 1; the day part appears only once there is a full day.
    EXPECT_EQ(DateTimeExtensions::TimeSpanToString(90061), "1 DAYS 01:01:01");
    // 11, 12, 13 and 111 take "th" in spite of their last digit, so the last two digits have to be
    // looked at first.
    for (auto [n, text] : {std::pair{1, "1st"},
                           {2, "2nd"},
                           {3, "3rd"},
                           {4, "4th"},
                           {11, "11th"},
                           {12, "12th"},
                           {13, "13th"},
                           {21, "21st"},
                           {22, "22nd"},
                           {23, "23rd"},
                           {111, "111th"}})
        EXPECT_EQ(TimeUtils::OrdinalNumber(n), text);
}

TEST(ApplicationSettings, OneObjectByResourcePathAndDefaultsWithoutAFile) {
    const auto folder = std::filesystem::temp_directory_path() / "treadline-appsettings-test";
    std::filesystem::create_directories(folder / "Settings");
    std::ofstream(folder / "Settings/AppSettings.yaml")
        << "type: ApplicationSettings\nfields: {appVersion: 1.4.0, Production: true}\n";
    {
        engine::Assets assets(folder);
        engine::Assets::setCurrent(&assets);
        auto settings = ApplicationSettings::Instance();
        EXPECT_EQ(settings->appVersion, "1.4.0");
        EXPECT_TRUE(settings->Production);
        EXPECT_EQ(ApplicationSettings::Instance(), settings) << "the same object on every use";
        // Must come before the block ends, or the current pointer would outlive the local Assets.
        engine::Assets::setCurrent(nullptr);
    }
    // With no current Assets, Instance() still returns an object, filled with defaults.
    EXPECT_EQ(ApplicationSettings::Instance()->appVersion, "0.0.0");
    std::filesystem::remove_all(folder);
}

TEST(TipsSettings, DrawsEveryTipAndNoneFromAnEmptyList) {
    TipsSettings tips;
    EXPECT_EQ(tips.GetRandomTip(), "");
    tips.TipsList = {{"ids_tip_1"}, {"ids_tip_2"}};
    std::set<std::string> seen;
    // If both tips are equally likely, 100 draws miss one of them with a chance of 1 in 2^99.
    for (int i = 0; i < 100; ++i) seen.insert(tips.GetRandomTip());
    EXPECT_EQ(seen, (std::set<std::string>{"ids_tip_1", "ids_tip_2"}));
}

}  // namespace
}  // namespace framework
