// The interface's pictures: what LoadImages builds (icon images on the game's tiles2 grid, the
// mirrored pointer, the frame counts of each animation), a missing picture left empty while
// loading goes on, and the intro box's fixed size. Pictures are small PNGs made by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/k_graphic.h"
#include "game/drawing/tile.h"
#include "platform/test_video.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/headless_harness.h"

namespace {

using sqtest::HeadlessGame;

void WritePicture(const std::string& folder, const std::string& name, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 200);
    ASSERT_TRUE(plat::test::WritePng(folder + "/images/" + name, rgba.data(), w, h));
}

class LoadImagesTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(game.folder + "/images");
        // logo.png is left out on purpose; everything after it must still load.
        WritePicture(game.folder, "maindialog.png", 192, 100);
        WritePicture(game.folder, "levelintrodialog.png", 180, 96);
        WritePicture(game.folder, "portrait_1a.png", 128, 160);
        WritePicture(game.folder, "portrait_2a.png", 120, 150);
        WritePicture(game.folder, "portrait_3.png", 110, 140);
        WritePicture(game.folder, "missioninfo.png", 376, 147);
        WritePicture(game.folder, "clickhere_arrow1.png", 40, 24);
        WritePicture(game.folder, "clickhere_arrow3.png", 40, 24);
        g_interface.LoadImages();
    }
    void TearDown() override {
        sqtest::ForgetInterfacePictures();
        g_screenWidth = 640;
        g_screenHeight = 480;
    }
    HeadlessGame game;
};

TEST_F(LoadImagesTest, IconImagesAreCellsOfTheTilesGrid) {
    ASSERT_EQ(g_interface.iconImages.size(), 21u);
    for (int t = 0; t < 20; ++t) {
        EXPECT_EQ(g_interface.iconImages[t]->cell, 13 + t) << t;
        EXPECT_EQ(g_interface.iconImages[t]->grid, &g_game->tiles2Grid);
    }
    EXPECT_EQ(g_interface.iconImages[19]->cell, 32);
    EXPECT_EQ(g_interface.iconImages[20]->cell, 34);
    // Loading again replaces the table rather than growing it.
    g_interface.LoadImages();
    EXPECT_EQ(g_interface.iconImages.size(), 21u);
}

TEST_F(LoadImagesTest, PointerIsMirroredWithTwoFrames) {
    ASSERT_EQ(g_interface.cursor.cells.size(), 2u);
    EXPECT_EQ(g_interface.cursor.cells[0], 23);
    EXPECT_EQ(g_interface.cursor.cells[1], 33);
    EXPECT_EQ(g_interface.cursor.flipX, 1);
    EXPECT_EQ(g_interface.cursor.flipY, 0);
    EXPECT_EQ(g_interface.cursor.grid, &g_game->tiles2Grid);
}

TEST_F(LoadImagesTest, FramesInOrderAndAMissingPictureLoadsEmpty) {
    EXPECT_EQ(g_interface.logo.frames.size(), 1u);
    EXPECT_EQ(g_interface.logo.GetFrameWidth(0), 0);
    EXPECT_EQ(g_interface.mainDialog.GetFrameWidth(0), 192);
    EXPECT_EQ(g_interface.mainDialog.GetFrameHeight(0), 100);
    EXPECT_EQ(g_interface.levelIntroDialog.GetFrameWidth(0), 180);
    ASSERT_EQ(g_interface.portrait.frames.size(), 3u);
    EXPECT_EQ(g_interface.portrait.GetFrameHeight(0), 160);
    EXPECT_EQ(g_interface.portrait.GetFrameHeight(1), 150);
    EXPECT_EQ(g_interface.portrait.GetFrameHeight(2), 140);
    EXPECT_EQ(g_interface.missionInfo.GetFrameWidth(0), 376);
    // The arrow's second picture serves twice; the third name's capital is found case-blind.
    ASSERT_EQ(g_interface.clickHereArrow.frames.size(), 4u);
    EXPECT_EQ(g_interface.clickHereArrow.GetFrameWidth(0), 40);
    EXPECT_EQ(g_interface.clickHereArrow.GetFrameWidth(1), 0);
    EXPECT_EQ(g_interface.clickHereArrow.GetFrameWidth(2), 40);
    EXPECT_EQ(g_interface.checkBox.frames.size(), 2u);
    EXPECT_EQ(g_interface.frameTiles.frames.size(), 3u);
    for (const CAnimation* a : {&g_interface.logo, &g_interface.mainDialog, &g_interface.portrait,
                                &g_interface.frameTiles, &g_interface.radioGreen}) {
        EXPECT_EQ(a->blend, 1);
        EXPECT_FLOAT_EQ(a->zoom, 1.0f);
        EXPECT_EQ(a->colorKeyOn, 0);
    }
    EXPECT_EQ(g_interface.background.cellWidth, 220);
    EXPECT_EQ(g_interface.background.cellHeight, 351);
    EXPECT_EQ(g_interface.background.GetBlend(), 1);
}

TEST_F(LoadImagesTest, IntroBoxKeepsItsSizeInBothModes) {
    // Sized while the tiles were still 42 pixels: 514 x 147, whatever the mode.
    EXPECT_EQ(g_interface.infoBox.GetWidth(), 514);
    EXPECT_EQ(g_interface.infoBox.GetHeight(), 147);
    g_screenWidth = 480;
    g_screenHeight = 415;
    g_screen.state = kStatePlay;
    g_interface.introBoxShown = 1;
    g_interface.Draw();
    EXPECT_EQ(g_interface.infoBox.GetWidth(), 514);
    EXPECT_EQ(g_interface.infoBox.GetHeight(), 147);
    // Moved to stand on the bottom frame beside the intro portrait (160 high).
    EXPECT_EQ(g_interface.infoBox.GetScreenLeft(), 88);
    EXPECT_EQ(g_interface.infoBox.GetScreenTop(), 415 - 32 - 160);
    g_interface.introBoxShown = 0;
}

TEST_F(LoadImagesTest, MenuSlideRestsWhereTheDialogPictureSays) {
    g_screen.state = kStateMenuSliding;
    g_interface.dialogOffset = 482;
    int frames = 0;
    while (g_screen.state == kStateMenuSliding && frames < 100) {
        g_interface.Draw();
        ++frames;
    }
    // 482 down by 20 to 182, the first value not above 240 - 50; one more frame to rest.
    EXPECT_EQ(g_screen.state, kStateMainMenu);
    EXPECT_EQ(g_interface.dialogOffset, 182);
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(g_interface.menuBox1.GetScreenLeft(), 224);
    EXPECT_EQ(g_interface.menuBox1.GetWidth(), 192);
    EXPECT_EQ(g_interface.menuBox1.GetScreenTop(), 202);
}

}  // namespace
