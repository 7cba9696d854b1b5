/*
 * Pins the text forms of dates, numbers and flags to exact strings, then compares digests with
 * those of the system's sha1sum command. Parsing returns an empty optional for text it rejects, so
 * bad input is checked against std::nullopt. The digest test needs a shell that can find sha1sum.
 */
#include "DataFixture.h"

#include "data/core/Sha1.h"
#include "data/core/TextForm.h"
#include "data/gamedb/DBTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace data::testing {
namespace {

TEST(TextForm, DatesAreSecondsFromYearOne) {
    EXPECT_EQ(*ColumnText(DateTime::FromCivil(2019, 1, 1)), "63681897600");
    EXPECT_EQ(*ColumnText(DateTime::MaxFuture()), "94670726400");
    EXPECT_EQ(*ColumnText(DateTime::Unset()), "0");
    // Day numbers start at 1: 31 + 28 + 10 = 69.
    EXPECT_EQ(DateTime::FromCivil(2026, 3, 10).DayOfYear(), 69);
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::FromCivil(1970, 1, 1));
}

TEST(TextForm, NumbersAndFlagsAreLocaleFree) {
    for (auto [value, text] : {std::pair{0.5f, "0.5"}, {1.0f, "1"}, {0.45f, "0.45"}, {-7.25f, "-7.25"}, {1e7f, "1E+07"}})
        EXPECT_EQ(text::FromFloat(value), text);
    EXPECT_EQ(text::FromBool(true), "True");
    EXPECT_EQ(text::ToBool("tRuE"), true);
    EXPECT_EQ(text::ToBool("0"), std::nullopt);
    EXPECT_EQ(text::ToInt(" 42 "), 42);
    EXPECT_EQ(text::ToInt("4x"), std::nullopt);
    // A number beyond the int range is rejected, not clamped as SaturatingAdd does.
    EXPECT_EQ(text::ToInt("99999999999"), std::nullopt);
    EXPECT_EQ(text::ToFloat("nan"), std::nullopt);
}

TEST(TextForm, RoundsHalvesToEven) {
    for (auto [value, rounded] : {std::pair{12.5f, 12}, {13.5f, 14}, {-2.5f, -2}, {2.6f, 3}})
        EXPECT_EQ(RoundToInt(value), rounded);
    EXPECT_EQ(SaturatingAdd(2147483647, 1), 2147483647);
}

// Returns the 40 hex digits that start sha1sum's output, or an empty string when the command
// prints nothing, which makes the comparison fail. The unnamed stream closes the file at the end
// of its statement, before the command reads it.
std::string SystemSha1(const std::string& bytes) {
    TempFolder folder;
    const fs::path file = folder.path / "bytes";
    std::ofstream(file, std::ios::binary) << bytes;
    FILE* pipe = ::popen(("sha1sum '" + file.string() + "'").c_str(), "r");
    std::array<char, 128> line{};
    std::string out = pipe && std::fgets(line.data(), line.size(), pipe) ? std::string(line.data()) : std::string();
    if (pipe) ::pclose(pipe);
    return out.substr(0, 40);
}

TEST(Digest, AgreesWithTheSystemTool) {
    for (const std::string& bytes :
         {std::string(), std::string("1Userdevice-A"), std::string("Пётр and O'Brien\n\t{0}"), std::string(10000, 'x')})
        EXPECT_EQ(Sha1Hex(bytes), SystemSha1(bytes)) << bytes.substr(0, 20);
}

}  // namespace
}  // namespace data::testing
