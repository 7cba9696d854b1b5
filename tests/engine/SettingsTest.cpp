/*
 * Checks how settings objects are read from YAML fixtures, shared, freed, built on one another and
 * overridden. Tests compare pointers to tell a shared object from a new one, and hold or drop
 * their own pointers to decide what unloadUnused may free. Expected values differ from the
 * defaults in TestSettings wherever a value must be shown to come from a file.
 */
#include "engine/TestComponents.h"
#include "engine/core/Errors.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::FixtureFolder;
using testing::TestSettings;

TEST(SettingsAssets, LoadByResourcePathAsOneSharedObject) {
    Assets assets(FixtureFolder());
    auto settings = assets.load<TestSettings>("Settings/GameSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->appVersion, "1.2.3");
    EXPECT_TRUE(settings->production);
    EXPECT_EQ(settings->capture.winScore, 100);
    EXPECT_EQ(settings->loader, assets.load<Template>("Kit/Caption")) << "an asset field shares the cached template";
    EXPECT_EQ(settings->appVersionCode, "") << "a field the file leaves out keeps its default";
    // Comparing shared pointers compares addresses, so this asks for the very same object and not
    // for equal contents.
    EXPECT_EQ(assets.load<TestSettings>("Settings/GameSettings"), settings);
    EXPECT_EQ(assets.load<SettingsAsset>("Settings/GameSettings"), settings) << "the same object under its base";
    EXPECT_THROW(assets.load<TestSettings>("Kit/Caption"), AssetError) << "a template is not settings";
}

// Exists to be the wrong type: the file holds TestSettings, so a request for this kind must be
// refused even when the object is already loaded.
class OtherSettings final : public SettingsAsset {
public:
    void describe(Fields&) override {}
};

TEST(SettingsAssets, ARepeatedLoadStillChecksTheKindAndUnloadingStillFreesThem) {
    Assets assets(FixtureFolder());
    auto settings = assets.load<TestSettings>("Settings/GameSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(assets.load<TestSettings>("Settings/GameSettings"), settings);
    EXPECT_THROW(assets.load<OtherSettings>("Settings/GameSettings"), AssetError) << "asked for as another kind";
    EXPECT_EQ(assets.load<TestSettings>("Settings/GameSettings.yaml"), settings) << "under another spelling of the path";

    // Marks the live object, so that finding 1.2.3 later proves the file was read again.
    settings->appVersion = "changed";
    std::weak_ptr<TestSettings> weak = settings;
    // The test's own pointer has to go first, since an object still held is not unused. The weak
    // pointer watches without holding.
    settings.reset();
    assets.unloadUnused();
    EXPECT_TRUE(weak.expired()) << "a load remembered is no hold on the settings";
    auto fresh = assets.load<TestSettings>("Settings/GameSettings");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->appVersion, "1.2.3") << "read anew from the file";
}

TEST(SettingsAssets, UseStartsFromAnotherFile) {
    Assets assets(FixtureFolder());
    auto fast = assets.load<TestSettings>("Settings/Fast");
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->capture.winScore, 3);
    // The type's own default is 0, so 5 must come from the file this one starts from, although
    // Fast changes winScore in the same map.
    EXPECT_EQ(fast->capture.killScore, 5) << "inherited, also inside a nested map";
    EXPECT_EQ(fast->appVersion, "1.2.3");
    EXPECT_NE(fast, assets.load<TestSettings>("Settings/GameSettings")) << "its own object";
    EXPECT_THROW(assets.load<TestSettings>("Settings/Loop"), AssetError);
}

TEST(SettingsAssets, AnUnknownFieldNamesFileAndLine) {
    Assets assets(FixtureFolder());
    try {
        assets.load<TestSettings>("Settings/Wrong");
        // Returns from the test when nothing was thrown; without it a missing error would pass
        // unnoticed.
        FAIL();
    } catch (const AssetError& error) {
        EXPECT_EQ(std::string(error.what()), "Settings/Wrong.yaml:4: unknown field 'apVersionCode' of TestSettings");
    }
}

TEST(SettingsAssets, OverridesFromTheCommandLineApplyBeforeAndAfterLoading) {
    Assets assets(FixtureFolder());
    // The field is written as describe() names it, Production with a capital, and not as the C++
    // member is spelled.
    assets.setOverride("Settings/GameSettings.Production", "false");
    assets.setOverride("Settings/GameSettings.capture.killScore", "9");
    auto settings = assets.load<TestSettings>("Settings/GameSettings");
    EXPECT_FALSE(settings->production);
    EXPECT_EQ(settings->capture.killScore, 9);
    EXPECT_EQ(settings->capture.winScore, 100) << "a nested override leaves its siblings";

    // The one-string form: the value follows the equals sign.
    assets.setOverride("Settings/GameSettings.appVersion=2.0.0");
    EXPECT_EQ(settings->appVersion, "2.0.0") << "an asset already loaded takes it at once";

    settings.reset();
    assets.unloadUnused();
    // The file says true and the object is new, so false can only come from the override given
    // before the first load.
    EXPECT_FALSE(assets.load<TestSettings>("Settings/GameSettings")->production) << "and again when it loads anew";

    // In turn: a field the type does not describe, a path with no asset behind it, and a path that
    // names no field.
    for (const char* bad : {"Settings/GameSettings.nothing", "Settings/Missing.Production", "Settings/GameSettings"})
        EXPECT_THROW(assets.setOverride(bad, "1"), AssetError) << bad;
    // winScore is an int, and this text cannot be read as one.
    EXPECT_THROW(assets.setOverride("Settings/GameSettings.capture.winScore", "many"), AssetError);
    EXPECT_THROW(assets.setOverride("Settings/GameSettings.Production"), AssetError) << "no value";
}

}  // namespace
}  // namespace engine
