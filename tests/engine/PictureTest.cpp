/*
 * Checks that pictures come back with the right size and pixels from PNG, JPEG and SVG files, and
 * that unreadable files raise AssetError. Files made here go to a scratch folder under the build
 * directory, while the JPEG is read from the source tree.
 */
#include "engine/core/Errors.h"
#include "engine/render/Picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

std::filesystem::path Scratch(const char* name) {
    const auto folder = std::filesystem::path(TREADLINE_BINARY_DIR) / "scratch";
    // Does nothing when the folder is already there, so tests can call this in any order and run
    // again over their old files.
    std::filesystem::create_directories(folder);
    return folder / name;
}

TEST(Pictures, APngComesBackAsItWasWritten) {
    Picture image{3, 2, {}};
    // Red and blue change with every pixel, so swapped rows, columns or channels would show. Pixel
    // 3, the first of the second row, is 120, 7, 252, 255.
    for (int i = 0; i < 6; ++i)
        for (std::uint8_t c :
             {static_cast<std::uint8_t>(i * 40), std::uint8_t{7}, static_cast<std::uint8_t>(255 - i), std::uint8_t{255}})
            image.rgba.push_back(c);
    const auto path = Scratch("roundtrip.png");
    image.savePng(path);
    const Picture back = Picture::Load(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, image.rgba) << "rows from the top down, RGBA";
}

TEST(Pictures, AShippedJpegDecodesToItsPixels) {
    // The arenas' loading pictures are the game's JPEG files.
    const auto path = std::filesystem::path(TREADLINE_SOURCE_DIR) / "assets/Arenas/RiverVillageLoading.jpg";
    const Picture image = Picture::Load(path);
    ASSERT_GT(image.width, 0);
    ASSERT_GT(image.height, 0);
    // Stops the test before the pixel reads below if the buffer does not hold four bytes for each
    // pixel.
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4);
    // Compares three bytes, leaving alpha out, since that is the same in both pixels of an opaque
    // picture.
    EXPECT_NE(std::memcmp(image.pixel(0, 0), image.pixel(image.width / 2, image.height / 2), 3), 0)
        << "a picture, not one flat colour";
    EXPECT_EQ(image.pixel(image.width / 2, image.height / 2)[3], 255) << "opaque";
}

TEST(Pictures, AnSvgIsDrawnAtTheAskedSize) {
    const auto path = Scratch("icon.svg");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                        << R"(<rect x="0" y="0" width="10" height="5" fill="#FF0000"/>)"
                        << R"(<rect x="0" y="5" width="10" height="5" fill="#0000FF"/></svg>)";
    const Picture image = Picture::LoadSvg(path, 64, 64);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    EXPECT_GT(image.pixel(32, 4)[0], 200) << "red on top";
    EXPECT_GT(image.pixel(32, 60)[2], 200) << "blue below";
    // The square drawing is scaled by the smaller of 64/10 and 48/10, so 4.8 makes it 48 by 48 and
    // the asked width is not filled.
    const Picture fitted = Picture::LoadSvg(path, 64, 48);
    EXPECT_EQ(fitted.width, 48) << "fits the box, keeping its proportions";
    EXPECT_EQ(fitted.height, 48);
}

TEST(Pictures, AFileThatIsNoPictureIsAnErrorThatNamesIt) {
    const auto path = Scratch("not-a-picture.png");
    std::ofstream(path) << "plain words";
    try {
        Picture::Load(path);
        // Reached only if loading throws nothing. An exception of another type passes the catch
        // and fails the test as well.
        FAIL() << "no error";
    } catch (const AssetError& error) {
        EXPECT_NE(std::string(error.what()).find("not-a-picture.png"), std::string::npos) << error.what();
    }
    EXPECT_THROW(Picture::Load(Scratch("missing.png")), AssetError);
}

}  // namespace
}  // namespace engine
