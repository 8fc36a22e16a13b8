// Every picture the game loads exists under its lower-case name with the size the layout needs,
// as plain 8-bit RGBA without colour-space chunks, and the generator gives the same bytes twice.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/assetgen/generated_folder.h"
#include "tests/assetgen/picture_reader.h"

namespace sqtest {
namespace {

// Holds the generated folder to three promises: a table of paths and sizes, a count of files, and
// equal bytes from a second run. The tests share the folder that GeneratedDir() names and treat an
// empty name as a failed generator, so each stops there before touching a path. Pictures are
// judged through ReadPng, which fills in the header fields even when it declines to decode the
// pixels. The repeat test compares raw bytes instead, so it covers files of any kind.
struct Expected {
    const char* path;
    int width, height;
};

// The 39 rows under images/ match the PNG count expected further down, so a new picture there
// needs both a row and a higher count. The three rows under data/ are checked here but are not
// part of that count.
const Expected kPictures[] = {
    {"images/soldier1.png", 250, 250},
    {"images/soldier2.png", 250, 250},
    {"images/soldier3.png", 250, 250},
    {"images/tiles1.png", 256, 256},
    {"images/tiles2.png", 256, 256},
    {"images/explode1.png", 384, 384},
    {"images/pickups1.png", 256, 320},
    {"images/pickups2.png", 256, 64},
    {"images/ammopickaxe.png", 32, 32},
    {"images/ammogun.png", 32, 32},
    {"images/ammoblock.png", 32, 32},
    {"images/ammorocket.png", 32, 32},
    {"images/rifle_shot1.png", 38, 38},
    {"images/rifle_shot2.png", 38, 38},
    {"images/rifle_shot3.png", 38, 38},
    {"images/rifle_shot4.png", 38, 38},
    {"images/rifle_shot5.png", 38, 38},
    {"images/background.png", 224, 352},
    {"images/logo.png", 400, 320},
    {"images/maindialog.png", 192, 100},
    {"images/title_small.png", 128, 32},
    {"images/copyright.png", 128, 16},
    {"images/radio_empty.png", 16, 16},
    {"images/radio_red.png", 16, 16},
    {"images/radio_green.png", 16, 16},
    {"images/clickhere.png", 64, 16},
    {"images/levelintrodialog.png", 192, 100},
    {"images/checked.png", 18, 18},
    {"images/unchecked.png", 18, 18},
    {"images/portrait_1a.png", 128, 160},
    {"images/portrait_2a.png", 128, 160},
    {"images/portrait_3.png", 128, 160},
    {"images/clickhere_arrow1.png", 32, 32},
    {"images/clickhere_arrow2.png", 32, 32},
    {"images/clickhere_arrow3.png", 32, 32},
    {"images/missioninfo.png", 376, 147},
    {"images/tile_corner.png", 32, 32},
    {"images/tile_wall.png", 32, 32},
    {"images/tile_wall_2.png", 32, 32},
    {"data/startdialog.png", 160, 120},
    {"data/icon32.png", 32, 32},
    {"data/icon16.png", 16, 16},
};

TEST(Manifest, EveryPictureHasItsSizeAsPlainRgba) {
    const std::string& dir = GeneratedDir();
    ASSERT_FALSE(dir.empty()) << "the generator failed";
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.path);
        Rgba pic = ReadPng(dir + "/" + e.path);
        // Checked ahead of ok because the colour type starts at -1 and changes once a header has
        // been read: -1 means no readable header, while another value names the wrong format. A
        // failed ASSERT ends the whole loop, whereas the EXPECT lines let the remaining pictures
        // be checked.
        ASSERT_EQ(pic.colorType, 6) << "not RGBA or missing";
        EXPECT_EQ(pic.bitDepth, 8);
        EXPECT_FALSE(pic.hasColourSpaceChunk);
        ASSERT_TRUE(pic.ok);
        EXPECT_EQ(pic.width, e.width);
        EXPECT_EQ(pic.height, e.height);
    }
}

TEST(Manifest, TheThirtyNinePicturesThreeFontsAndThePageAreAllThereInLowerCase) {
    const std::string& dir = GeneratedDir();
    ASSERT_FALSE(dir.empty());
    int png = 0, tga = 0;
    for (const char* sub : {"images", "data"}) {
        // The walk yields subfolders as well as files, so the lower-case and temporary-name rules
        // hold for folder names too.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir + "/" + sub)) {
            std::string name = entry.path().filename().string();
            for (char ch : name) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << name;
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left-over temporary " << name;
            if (std::string(sub) == "images") {
                // Adds 1 or 0 per entry. An extra picture changes the total just as a missing one
                // does, which the table above cannot notice.
                png += entry.path().extension() == ".png";
                tga += entry.path().extension() == ".tga";
            }
        }
    }
    EXPECT_EQ(png, 39);
    EXPECT_EQ(tga, 3);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/data/help/index.html"));
}

TEST(Manifest, TwoRunsGiveTheSameBytes) {
    const std::string& first = GeneratedDir();
    ASSERT_FALSE(first.empty());
    std::string second = GenerateInto("second");
    ASSERT_FALSE(second.empty());
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(first)) {
        if (!entry.is_regular_file()) continue;
        std::string rel = std::filesystem::relative(entry.path(), first).string();
        // ReadBytes gives an empty vector for a file it cannot open, so a file with content that
        // is absent from the second run shows up as a difference.
        EXPECT_EQ(ReadBytes(entry.path().string()), ReadBytes(second + "/" + rel)) << rel;
        ++compared;
    }
    // Keeps the test from passing without having compared anything: over an empty first folder the
    // loop would succeed at once.
    EXPECT_GT(compared, 70);
}

}  // namespace
}  // namespace sqtest
