/*
 * Builds a small asset tree in a temporary folder and asks FolderAssetSource for names inside it,
 * then for names that lead out through parent steps, an absolute path or a symbolic link.
 */
#include "DataFixture.h"
#include "data/core/AssetSource.h"

#include <gtest/gtest.h>

#include <fstream>

namespace data::testing {
namespace {

TEST(AssetSource, ReadsInsideTheAssetFolderAndNothingOutsideIt) {
    TempFolder root;
    fs::create_directories(root.path / "assets/Settings/Game");
    std::ofstream(root.path / "assets/Settings/Game/B.json") << "{\"b\":2}";
    std::ofstream(root.path / "assets/Settings/Game/A.json") << "{\"a\":1}";
    // Has to exist: without it a miss on "../outside" would only show that there was nothing to
    // read.
    std::ofstream(root.path / "outside.json") << "{\"secret\":1}";
    // "Settings/Escape/outside" contains no parent step, so only resolving this link shows that it
    // lands on outside.json above the asset folder.
    fs::create_directory_symlink(root.path, root.path / "assets/Settings/Escape");
    FolderAssetSource assets(root.path / "assets");

    EXPECT_EQ(assets.ReadText("Settings/Game/A"), "{\"a\":1}");
    EXPECT_EQ(assets.ListFolder("Settings/Game"), (std::vector<std::string>{"Settings/Game/A", "Settings/Game/B"}));
    EXPECT_TRUE(assets.Exists("Settings/Game/B"));
    for (const std::string path : {"../outside", "/etc/passwd", "Settings/Escape/outside", "Settings\\..\\..\\outside"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(assets.ReadText(path), std::nullopt);
        EXPECT_FALSE(assets.Exists(path));
    }
    EXPECT_TRUE(assets.Exists("Settings/Game"));
    EXPECT_FALSE(assets.Exists("Settings/Escape")) << "a folder that leads out does not count";
    EXPECT_TRUE(assets.ListFolder("..").empty());
    EXPECT_TRUE(assets.ListFolder("Settings/Escape").empty());
    EXPECT_EQ(assets.ReadText("Settings/Game/Missing"), std::nullopt);
}

}  // namespace
}  // namespace data::testing
