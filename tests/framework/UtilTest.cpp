#include "engine/core/World.h"
#include "framework/util/GameObjectUtils.h"
#include "framework/util/MathExt.h"
#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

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
    EXPECT_FLOAT_EQ(MathExt::GetDeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(MathExt::GetDeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(MathExt::GetDeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(MathExt::GetDeltaAngle(0, -180), -180);
}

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

struct Marker final : engine::Component {};

TEST(GameObjectUtils, ChildrenNumberedByTheirNameSuffix) {
    engine::World world;
    engine::GameObject& parent = world.createObject("list");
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
    for (int i = 0; i < 200; ++i) EXPECT_EQ(random.Range(5, 6), 5);
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_THROW(random.Range(4, 3), std::invalid_argument);
    bool sawMin = false, sawLast = false;
    for (int i = 0; i < 1000; ++i) {
        const int draw = random.Range(-2, 3);
        ASSERT_GE(draw, -2);
        ASSERT_LT(draw, 3);
        sawMin |= draw == -2;
        sawLast |= draw == 2;
    }
    EXPECT_TRUE(sawMin && sawLast);
}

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
        engine::Assets::setCurrent(nullptr);
    }
    EXPECT_EQ(ApplicationSettings::Instance()->appVersion, "0.0.0");
    std::filesystem::remove_all(folder);
}

TEST(TipsSettings, DrawsEveryTipAndNoneFromAnEmptyList) {
    TipsSettings tips;
    EXPECT_EQ(tips.GetRandomTip(), "");
    tips.TipsList = {{"ids_tip_1"}, {"ids_tip_2"}};
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) seen.insert(tips.GetRandomTip());
    EXPECT_EQ(seen, (std::set<std::string>{"ids_tip_1", "ids_tip_2"}));
}

}  // namespace
}  // namespace framework
