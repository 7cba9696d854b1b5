/*
 * Exercises the asset loader against two folders: a scratch tree that each ScratchFolder test
 * builds and deletes, and the shared fixture folder used by the cache tests. The scratch tests
 * check which paths may resolve, symlinks included; the others check instance sharing, listing
 * order and error text. Each test makes its own Assets object over its folder.
 */
#include "engine/TestComponents.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Errors.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FixtureFolder;

/// A scratch asset folder with a sibling outside it, removed afterwards.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("treadline-assets-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; the process id and
        // test name in the path keep tests running side by side apart.
        fs::remove_all(base);
        fs::create_directories(base / "assets/Kit");
        fs::create_directories(base / "outside");
        write(base / "outside/Secret.yaml", "name: Secret\n");
        write(base / "assets/Kit/Plain.yaml", "name: Plain\n");
    }
    void TearDown() override { fs::remove_all(base); }
    // The temporary stream closes at the end of the statement, so the text is written before a
    // load reads it. The parent folder must already exist, since a stream creates none.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    fs::path base;
};

TEST_F(ScratchFolder, PathsCannotLeaveTheAssetFolder) {
    // Both links lead to an existing file, so a throw below comes from leaving the folder, not
    // from a missing file, which loads as null.
    fs::create_symlink(base / "outside/Secret.yaml", base / "assets/Kit/Link.yaml");
    fs::create_directory_symlink(base / "outside", base / "assets/Out");
    Assets assets(base / "assets");
    for (const char* path :
         {"../outside/Secret", "Kit/../../outside/Secret", "/etc/passwd", "Kit\\Plain", "", "Kit/Link", "Out/Secret"})
        EXPECT_THROW(assets.load<Template>(path), AssetError) << path;
    EXPECT_NE(assets.load<Template>("Kit/Plain"), nullptr);
    EXPECT_NE(assets.load<Template>("./Kit/Plain"), nullptr) << "a harmless '.' is allowed";
    EXPECT_TRUE(assets.loadAll<Template>("Out").empty()) << "a folder reached through a symlink out is not listed";
}

TEST_F(ScratchFolder, ASymlinkThatStaysInsideIsFollowed) {
    fs::create_symlink(base / "assets/Kit/Plain.yaml", base / "assets/Kit/Alias.yaml");
    Assets assets(base / "assets");
    auto alias = assets.load<Template>("Kit/Alias");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->root().name, "Plain");
}

TEST(AssetCache, GivesOneInstancePerPathAndKind) {
    Assets assets(FixtureFolder());
    auto caption = assets.load<Template>("Kit/Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(assets.load<Template>("Kit/Caption"), caption);
    EXPECT_EQ(assets.load<Template>("Kit/Caption.yaml"), caption) << "with or without the extension";
    EXPECT_EQ(assets.pathOf(caption.get()), "Kit/Caption");
    EXPECT_EQ(assets.load<Template>("Kit/Nothing"), nullptr) << "a missing file is no error";

    // The weak pointer watches the template without holding it. The reset must come before
    // unloadUnused, or the test itself would still be a holder.
    std::weak_ptr<Template> weak = caption;
    caption.reset();
    assets.unloadUnused();
    EXPECT_TRUE(weak.expired()) << "nobody held it, so the cache let it go";
}

TEST(AssetCache, LoadsAFolderInNameOrder) {
    Assets assets(FixtureFolder());
    std::vector<std::string> files;
    for (const auto& scene : assets.loadAll<SceneFile>("Order")) files.push_back(scene->file());
    EXPECT_EQ(files, (std::vector<std::string>{"Order/a_first.yaml", "Order/b_second.yaml", "Order/c_third.yaml"}));
}

TEST(AssetCache, ABadFileNamesItselfAndTheLine) {
    Assets assets(FixtureFolder());
    try {
        assets.load<Template>("Bad/NotYaml");
        FAIL() << "a file that is not YAML loaded";
    } catch (const AssetError& error) {
        // Searching backwards from position 0 can match only at the start, so this fixes the file
        // name and line but leaves the rest of the message free.
        EXPECT_EQ(std::string(error.what()).rfind("Bad/NotYaml.yaml:2: ", 0), 0u) << error.what();
    }
    EXPECT_THROW(assets.load<Template>("Bad/UsesItself"), AssetError);
}

}  // namespace
}  // namespace engine
