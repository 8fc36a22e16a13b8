// The screen changes that the interface's drawing makes by itself (intro to main menu, the
// slides of the main menu and the in-game menu, back to play), the boxes it places, the
// level-select list it builds and the tool flash counters it counts down. Driven headless,
// through the Step functions and through CInterface::Draw's dispatch with no window.
#include <gtest/gtest.h>

#include <string>

#include "game/drawing/tile.h"
#include "game/ui/interface_layout.h"
#include "platform/test_video.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/headless_harness.h"

namespace {

using sqtest::HeadlessGame;

class ScreenMoves : public testing::TestWithParam<ScreenMetrics> {
protected:
    void SetUp() override {
        game = new HeadlessGame(GetParam().screenW, GetParam().screenH);
        g_interface.introCounter = 0;
        g_interface.dialogOffset = 0;
        g_interface.introBoxShown = 0;
        g_interface.levelButtons.clear();
        g_screen.scrollX = -16;
        g_screen.scrollY = -16;
        g_screen.state = kStateIntro;
        g_screen.nextState = kStateNone;
        g_flashAxes = g_flashBullets = g_flashRockets = g_flashBlocks = 0;
    }
    void TearDown() override {
        g_interface.levelButtons.clear();
        g_flashAxes = g_flashBullets = g_flashRockets = g_flashBlocks = 0;
        delete game;
    }
    int W() const { return GetParam().screenW; }
    int H() const { return GetParam().screenH; }
    HeadlessGame* game = nullptr;
};

TEST_P(ScreenMoves, IntroLasts131FramesThenTheMenuSlidesInFromBelow) {
    for (int frame = 1; frame <= 130; ++frame) {
        g_interface.StepIntro();
        ASSERT_EQ(g_screen.state, kStateIntro) << "frame " << frame;
    }
    g_interface.StepIntro();
    EXPECT_EQ(g_screen.state, kStateMenuSliding);
    EXPECT_EQ(g_interface.dialogOffset, H() + 2);
}

TEST_P(ScreenMoves, AClickDuringTheIntroEndsItOnTheNextFrame) {
    g_interface.StepIntro();
    g_interface.introCounter = 140;
    g_interface.StepIntro();
    EXPECT_EQ(g_screen.state, kStateMenuSliding);
}

TEST_P(ScreenMoves, MainMenuSlidesTwentyPixelsAndRestsAtTheFirstPlaceNotAboveTheTarget) {
    const int dialogW = 192;
    const int dialogH = 100;
    const int target = H() / 2 - dialogH / 2;
    g_screen.state = kStateMenuSliding;
    g_interface.dialogOffset = H() + 2;
    int expected = H() + 2;
    int frames = 0;
    while (g_screen.state == kStateMenuSliding && frames < 100) {
        g_interface.StepMainMenuSlide(dialogW, dialogH);
        ++frames;
        if (expected > target) expected -= 20;
        EXPECT_EQ(g_interface.dialogOffset, expected);
    }
    ASSERT_EQ(g_screen.state, kStateMainMenu);
    EXPECT_LE(g_interface.dialogOffset, target);
    EXPECT_GT(g_interface.dialogOffset, target - 20);
    // One frame per 20 pixels of the way, plus the frame that finds it resting.
    EXPECT_EQ(frames, (H() + 2 - target + 19) / 20 + 1);

    // The boxes are placed at the resting offset: the dialog's width, 20 rows of pixels each.
    const int dx = W() / 2 - dialogW / 2;
    const int y1 = g_interface.dialogOffset + 20;
    EXPECT_TRUE(g_interface.menuBox1.ContainsScreenPoint(dx, y1));
    EXPECT_TRUE(g_interface.menuBox1.ContainsScreenPoint(dx + dialogW, y1 + 19));
    EXPECT_FALSE(g_interface.menuBox1.ContainsScreenPoint(dx - 1, y1));
    EXPECT_FALSE(g_interface.menuBox1.ContainsScreenPoint(dx, y1 + 20));
    EXPECT_FALSE(g_interface.menuBox1.ContainsScreenPoint(dx, y1 - 1));
    EXPECT_EQ(g_interface.menuBox2.GetScreenTop(), y1 + 20);
    EXPECT_EQ(g_interface.menuBox3.GetScreenTop(), y1 + 40);
    EXPECT_EQ(g_interface.menuBox3.GetScreenLeft(), dx);
}

TEST_P(ScreenMoves, InGameMenuRisesAndSinksEighteenPixelsAFrame) {
    const int dialogH = 100;
    const int target = H() / 2 - dialogH / 2;
    g_screen.state = kStateGameMenuRising;
    g_interface.dialogOffset = H() + 2;
    int frames = 0;
    while (g_screen.state == kStateGameMenuRising && frames < 100) {
        const int before = g_interface.dialogOffset;
        g_interface.StepGameMenuRise(192, dialogH);
        if (before > target) {
            EXPECT_EQ(g_interface.dialogOffset, before - 18);
        }
        ++frames;
    }
    ASSERT_EQ(g_screen.state, kStateGameMenu);
    const int rest = g_interface.dialogOffset;
    EXPECT_LE(rest, target);
    EXPECT_GT(rest, target - 18);
    EXPECT_EQ(g_interface.menuBox1.GetScreenTop(), rest + 20);

    g_screen.state = kStateGameMenuSinking;
    frames = 0;
    while (g_screen.state == kStateGameMenuSinking && frames < 100) {
        const int before = g_interface.dialogOffset;
        g_interface.StepGameMenuSink();
        if (before < H() + 2) {
            EXPECT_EQ(g_interface.dialogOffset, before + 18);
        }
        ++frames;
    }
    // Back to play without a fade, on the first frame that finds it below the screen.
    EXPECT_EQ(g_screen.state, kStatePlay);
    EXPECT_EQ(g_screen.nextState, kStateNone);
    EXPECT_GE(g_interface.dialogOffset, H() + 2);
    EXPECT_EQ(frames, (H() + 2 - rest + 17) / 18 + 1);
}

TEST_P(ScreenMoves, LevelListIsBuiltOnceWithColumnsOfFifteen) {
    ASSERT_EQ(g_game->levelTexts.size(), 42u);
    // A long name from a level pack is cut in the list, and its box fits what is shown.
    g_game->levelNames[3] = "A Much Too Long Level Name For The List";
    auto width = [](const char* text) { return 5 * static_cast<int>(std::string(text).size()); };
    g_interface.BuildLevelButtons(width, 40);
    ASSERT_EQ(g_interface.levelButtons.size(), 42u);
    const int columns[3] = {15, 15, 12};
    int seen[3] = {0, 0, 0};
    for (size_t i = 0; i < 42; ++i) {
        const CTextButton& b = g_interface.levelButtons[i];
        EXPECT_EQ(b.label, g_game->levelNames[i]);
        const ScreenPoint at = LevelButtonPosition(static_cast<int>(i));
        EXPECT_EQ(b.GetScreenLeft(), at.x);
        EXPECT_EQ(b.GetScreenTop(), at.y);
        EXPECT_EQ(b.GetHeight(), 16);
        const size_t shown = b.label.size() > 15 ? 15 : b.label.size();
        EXPECT_EQ(b.GetWidth(), 5 * static_cast<int>(shown) + 20) << i;
        seen[(at.x - 20) / 115] += 1;
    }
    for (int c = 0; c < 3; ++c) EXPECT_EQ(seen[c], columns[c]);
    EXPECT_EQ(g_interface.backBox.GetScreenLeft(), W() / 2 - 40);
    EXPECT_EQ(g_interface.backBox.GetScreenTop(), H() - 96);
    EXPECT_EQ(g_interface.backBox.GetWidth(), 43);
    EXPECT_EQ(g_interface.backBox.GetHeight(), 20);
    // Just left of the word, within one word width of the centre, is still "back".
    EXPECT_TRUE(g_interface.backBox.ContainsScreenPoint(W() / 2 - 39, H() - 90));

    // A list that exists is not built again.
    g_game->levelNames[0] = "Renamed";
    g_interface.BuildLevelButtons(width, 60);
    EXPECT_NE(g_interface.levelButtons[0].label, "Renamed");
    EXPECT_EQ(g_interface.backBox.GetWidth(), 43);
}

TEST_P(ScreenMoves, DrawDispatchMakesTheMovesOfTheScreenItDraws) {
    struct Case {
        int state;
        int nextState;
        int dialogOffset;
        int stateAfter;
        int offsetAfter;
    };
    // With no pictures the dialog is 0 high, so its resting place is the screen's middle.
    const int mid = H() / 2;
    const Case cases[] = {
        {kStateMenuSliding, kStateNone, mid + 5, kStateMenuSliding, mid - 15},
        {kStateMenuSliding, kStateNone, mid, kStateMainMenu, mid},
        {kStateGameMenuRising, kStateNone, mid + 1, kStateGameMenuRising, mid - 17},
        {kStateGameMenuRising, kStateNone, mid, kStateGameMenu, mid},
        {kStateGameMenuSinking, kStateNone, H() + 2, kStatePlay, H() + 2},
        {kStateGameMenuSinking, kStateNone, H(), kStateGameMenuSinking, H() + 18},
        {kStateGameMenu, kStateNone, 50, kStateGameMenu, 50},
        {kStateMainMenu, kStateNone, 50, kStateMainMenu, 50},
        // The failed screen puts the dialog 4 pixels above the middle every frame.
        {kStateMissionFailed, kStateNone, 7, kStateMissionFailed, mid - 4},
        // A fade draws the screen it leads to; a fade toward the sliding menu draws nothing.
        {kStateFade, kStateMissionFailed, 7, kStateFade, mid - 4},
        {kStateFade, kStateMainMenu, 50, kStateFade, 50},
        {kStateFade, kStateMenuSliding, mid + 40, kStateFade, mid + 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " next " << c.nextState);
        g_screen.state = c.state;
        g_screen.nextState = c.nextState;
        g_interface.dialogOffset = c.dialogOffset;
        g_interface.Draw();
        EXPECT_EQ(g_screen.state, c.stateAfter);
        EXPECT_EQ(g_interface.dialogOffset, c.offsetAfter);
    }
}

TEST_P(ScreenMoves, DrawDispatchRunsTheIntroAndBuildsTheLevelList) {
    g_screen.state = kStateIntro;
    for (int i = 0; i < 131; ++i) g_interface.Draw();
    EXPECT_EQ(g_screen.state, kStateMenuSliding);
    EXPECT_EQ(g_interface.introCounter, 131);

    // The level select builds its list also on a frame of the fade into it.
    g_screen.state = kStateFade;
    g_screen.nextState = kStateLevelSelect;
    g_interface.Draw();
    EXPECT_EQ(g_interface.levelButtons.size(), g_game->levelTexts.size());
}

TEST_P(ScreenMoves, FrameDrawingLeavesTheFrameTilesUnflipped) {
    g_screen.state = kStatePlay;
    g_interface.DrawMenuBackground();
    g_interface.DrawMenuFrame();
    g_interface.DrawMenuOrnaments();
    EXPECT_EQ(g_interface.frameTiles.flipX, 0);
    EXPECT_EQ(g_interface.frameTiles.flipY, 0);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ScreenMoves,
                         testing::Values(ScreenMetrics{640, 480, 32, 32},
                                         ScreenMetrics{480, 415, 32, 32}),
                         [](const testing::TestParamInfo<ScreenMetrics>& info) {
                             return std::to_string(info.param.screenW) + "x" +
                                    std::to_string(info.param.screenH);
                         });

// The flash counters: one frame used per draw of the tool's icon, only while above zero.
TEST(ToolFlash, CountsDownTheCounterOfItsOwnToolOnly) {
    struct Case {
        int type;
        int32_t* counter;
    };
    const Case cases[] = {{kIconAxesTool, &g_flashAxes},
                          {kIconBulletsTool, &g_flashBullets},
                          {kIconRocketsTool, &g_flashRockets},
                          {kIconBlocksTool, &g_flashBlocks}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g_flashAxes = g_flashBullets = g_flashRockets = g_flashBlocks = 0;
        *c.counter = 65;
        int lit = 0;
        for (int frame = 0; frame < 80; ++frame) lit += TakeToolFlash(c.type) ? 1 : 0;
        EXPECT_EQ(lit, 65);
        EXPECT_EQ(*c.counter, 0);
        EXPECT_EQ(g_flashAxes + g_flashBullets + g_flashRockets + g_flashBlocks, 0);
    }
    g_flashAxes = g_flashBullets = g_flashRockets = g_flashBlocks = 5;
    for (int type : {0, 6, 7, 15, 20, 99}) {
        EXPECT_FALSE(TakeToolFlash(type));
    }
    EXPECT_EQ(g_flashAxes + g_flashBullets + g_flashRockets + g_flashBlocks, 20);
    g_flashBlocks = -3;
    EXPECT_FALSE(TakeToolFlash(kIconBlocksTool));
    EXPECT_EQ(g_flashBlocks, -3);
    g_flashAxes = g_flashBullets = g_flashRockets = g_flashBlocks = 0;
}

// The play screen counts a flash down only while the tool's icon is in the list, and puts the
// icon at full opacity for that frame.
TEST(ToolFlash, PlayScreenLightsTheIconWhileItsCounterRuns) {
    HeadlessGame game;
    game.Play({"..............", "..*....#######", "##############"}, sqtest::Tools{1, 0, 0, 0});
    g_screen.state = kStatePlay;
    g_interface.LoadImages();  // no pictures in the game's folder: only the icon table
    g_interface.RebuildIcons();
    CPicture* axes = nullptr;
    for (CPicture* icon : g_interface.icons)
        if (icon->GetType() == kIconAxesTool) axes = icon;
    ASSERT_NE(axes, nullptr);
    g_flashAxes = 2;
    g_flashBullets = 4;  // no bullets icon in the list: not counted
    axes->SetAlpha(0.7f);
    g_interface.Draw();
    EXPECT_EQ(g_flashAxes, 1);
    EXPECT_EQ(g_flashBullets, 4);
    EXPECT_FLOAT_EQ(axes->alpha, 1.0f);
    g_interface.Draw();
    axes->SetAlpha(0.7f);
    g_interface.Draw();
    EXPECT_EQ(g_flashAxes, 0);
    EXPECT_FLOAT_EQ(axes->alpha, 0.7f);
    g_flashBullets = 0;

    // Used-up tools leave their target image faint; the shared tile of a drawn icon is opaque.
    EXPECT_FLOAT_EQ(g_interface.iconImages[kIconShoot]->alpha, 0.3f);
    EXPECT_FLOAT_EQ(g_interface.iconImages[kIconAxesTool]->alpha, 1.0f);
    sqtest::ForgetInterfacePictures();
}

}  // namespace
