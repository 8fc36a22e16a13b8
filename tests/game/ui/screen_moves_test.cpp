// The screen changes that the interface's drawing makes by itself (intro to main menu, the
// slides of the main menu and the in-game menu, back to play), the boxes it places, the
// level-select list it builds and the tool flash counters it counts down. Driven headless,
// through the Step functions and through CInterface::Draw's dispatch with no window.
#include <gtest/gtest.h>

#include <string>

#include "game/control/input_hook.h"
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

// Widths as a font would give them: 5 pixels a character in 8 point, 10 in 16 point.
int Width8(const char* text) {
    return 5 * static_cast<int>(std::string(text).size());
}
int Width16(const char* text) {
    return 10 * static_cast<int>(std::string(text).size());
}

TEST_P(ScreenMoves, LevelListIsBuiltOnceWithColumnsOfFifteen) {
    ASSERT_EQ(g_game->levelTexts.size(), 42u);
    // A long name from a level pack is cut in the list, and its box fits what is shown.
    g_game->levelNames[3] = "A Much Too Long Level Name For The List";
    g_interface.levelPage = 2;
    g_interface.BuildLevelButtons(Width8, Width16);
    ASSERT_EQ(g_interface.levelButtons.size(), 42u);
    EXPECT_EQ(g_interface.levelPage, 0);
    EXPECT_EQ(g_interface.LevelPageCount(), 1);
    const int columns[3] = {15, 15, 12};
    int seen[3] = {0, 0, 0};
    for (size_t i = 0; i < 42; ++i) {
        const CTextButton& b = g_interface.levelButtons[i];
        EXPECT_EQ(b.label, g_game->levelNames[i]);
        EXPECT_TRUE(g_interface.LevelButtonShown(i));
        EXPECT_EQ(b.GetScreenLeft(), 20 + 115 * static_cast<int>(i / 15));
        EXPECT_EQ(b.GetScreenTop(), 20 + 20 * static_cast<int>(i % 15));
        EXPECT_EQ(b.GetHeight(), 16);
        const size_t shown = b.label.size() > 15 ? 15 : b.label.size();
        EXPECT_EQ(b.GetWidth(), 5 * static_cast<int>(shown) + 20) << i;
        seen[(b.GetScreenLeft() - 20) / 115] += 1;
    }
    for (int c = 0; c < 3; ++c) EXPECT_EQ(seen[c], columns[c]);
    // "back" is 40 wide, written centred: its box holds every column of the word and starts
    // where the word does.
    const int wordLeft = (W() - 40) / 2;
    const int wordY = H() - 96;
    EXPECT_EQ(g_interface.backBox.GetScreenLeft(), wordLeft);
    EXPECT_EQ(g_interface.backBox.GetScreenTop(), wordY);
    EXPECT_EQ(g_interface.backBox.GetWidth(), 43);
    EXPECT_EQ(g_interface.backBox.GetHeight(), 20);
    for (int x = wordLeft; x < wordLeft + 40; ++x) {
        ASSERT_TRUE(g_interface.backBox.ContainsScreenPoint(x, wordY + 8)) << x;
    }
    EXPECT_FALSE(g_interface.backBox.ContainsScreenPoint(wordLeft - 1, wordY + 8));

    // A list that exists is not built again.
    g_game->levelNames[0] = "Renamed";
    g_interface.BuildLevelButtons(Width8, [](const char*) { return 60; });
    EXPECT_NE(g_interface.levelButtons[0].label, "Renamed");
    EXPECT_EQ(g_interface.backBox.GetWidth(), 43);
}

// With a pack of 100 levels after the 42 built-in ones, every level is on one page, wholly on
// the screen, and chosen by a click there after turning to its page with the arrow keys.
TEST_P(ScreenMoves, EveryLevelOfALongPackIsOnAPageAndCanBeChosen) {
    for (int i = 0; i < 100; ++i) {
        g_game->levelTexts.push_back(sqtest::LevelText({"S.E", "###"}));
        g_game->levelNames.push_back("Pack " + std::to_string(i + 1));
    }
    const int count = static_cast<int>(g_game->levelTexts.size());
    g_game->highestLevel = count - 1;
    g_interface.BuildLevelButtons(Width8, Width16);
    const int pages = g_interface.LevelPageCount();
    EXPECT_EQ(pages, W() == 640 ? 2 : 3);
    static char window;
    const w32::HWND hwnd = reinterpret_cast<w32::HWND>(&window);
    auto key = [&](int vk) {
        GameMessageHook(hwnd, w32::WM_KEYDOWN, static_cast<w32::WPARAM>(vk), 0);
    };
    // The arrows stop at the first and the last page.
    g_screen.state = kStateLevelSelect;
    key(w32::VK_LEFT);
    EXPECT_EQ(g_interface.levelPage, 0);
    for (int p = 0; p < pages + 2; ++p) key(w32::VK_RIGHT);
    EXPECT_EQ(g_interface.levelPage, pages - 1);
    for (int p = 0; p < pages + 2; ++p) key(w32::VK_LEFT);
    EXPECT_EQ(g_interface.levelPage, 0);

    std::vector<int> onPage(pages, 0);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(testing::Message() << "level " << i);
        // Loading a level moves the view; the list was placed with the menus' view.
        g_screen.scrollX = -16;
        g_screen.scrollY = -16;
        const CTextButton& b = g_interface.levelButtons[i];
        ASSERT_GE(b.GetScreenLeft(), 20);
        ASSERT_LE(b.GetScreenLeft() + 115, W());
        g_screen.state = kStateLevelSelect;
        g_screen.nextState = kStateNone;
        g_interface.levelPage = 0;
        const int page = LevelPageOf(CurrentMetrics(), i);
        for (int p = 0; p < page; ++p) key(w32::VK_RIGHT);
        ASSERT_EQ(g_interface.levelPage, page);
        int shown = 0;
        for (int j = 0; j < count; ++j) shown += g_interface.LevelButtonShown(j) ? 1 : 0;
        onPage[page] = shown;
        const int x = b.GetScreenLeft() + 5;
        const int y = b.GetScreenTop() + 8;
        GameMessageHook(hwnd, w32::WM_LBUTTONUP, 0,
                        static_cast<w32::LPARAM>((static_cast<uint32_t>(y) << 16) | x));
        ASSERT_EQ(g_screen.nextState, kStatePlay);
        ASSERT_EQ(g_game->levelIndex, i);
        // NextLevel loaded the level; the list stays for the next round.
        g_screen.state = kStateLevelSelect;
    }
    const int perPage = W() == 640 ? 75 : 60;
    for (int p = 0; p + 1 < pages; ++p) EXPECT_EQ(onPage[p], perPage) << p;
    EXPECT_EQ(onPage[pages - 1], count - perPage * (pages - 1));

    // A click on a page word turns the page; on the first page "<" does nothing.
    g_screen.state = kStateLevelSelect;
    g_screen.scrollX = -16;
    g_screen.scrollY = -16;
    g_interface.levelPage = 0;
    auto clickBox = [&](const CBoundingBox& box) {
        const int x = box.GetScreenLeft() + box.GetWidth() / 2;
        const int y = box.GetScreenTop() + 10;
        GameMessageHook(hwnd, w32::WM_LBUTTONUP, 0,
                        static_cast<w32::LPARAM>((static_cast<uint32_t>(y) << 16) | x));
    };
    clickBox(g_interface.previousPageBox);
    EXPECT_EQ(g_interface.levelPage, 0);
    clickBox(g_interface.nextPageBox);
    EXPECT_EQ(g_interface.levelPage, 1);
    clickBox(g_interface.previousPageBox);
    EXPECT_EQ(g_interface.levelPage, 0);
    EXPECT_EQ(g_screen.state, kStateLevelSelect);
    // Only the page shown answers: the last level's place on the first page is the first
    // page's own level.
    clickBox(g_interface.levelButtons.back());
    EXPECT_EQ(g_game->levelIndex, (count - 1) % perPage);
}

// Escape in play brings the main menu with its dialog resting near the screen's middle and the
// word boxes where the words are, wherever the last dialog was left: sunk below the screen by
// "resume", at the in-game menu's or the failed screen's place, or at the main menu's.
TEST_P(ScreenMoves, EscapeFromPlayAlwaysShowsTheDialogAtRestWithItsBoxes) {
    const int target = H() / 2;  // no pictures: the dialog is 0 high
    const int offsets[] = {H() + 2, target - 4, target - 17, target};
    static char window;
    const w32::HWND hwnd = reinterpret_cast<w32::HWND>(&window);
    for (int before : offsets) {
        SCOPED_TRACE(testing::Message() << "dialog at " << before);
        game->Play(std::vector<std::string>{"S..E", "####"});
        g_interface.dialogOffset = before;
        g_interface.menuBox1.SetScreenPosition(0, -500);
        GameMessageHook(hwnd, w32::WM_KEYUP, static_cast<w32::WPARAM>(w32::VK_ESCAPE), 0);
        int frames = 0;
        while (g_screen.state != kStateMainMenu && frames < 200) {
            g_screen.Update();
            g_interface.Draw();
            ++frames;
        }
        ASSERT_EQ(g_screen.state, kStateMainMenu);
        EXPECT_LE(g_interface.dialogOffset, target);
        EXPECT_GT(g_interface.dialogOffset, target - 20);
        EXPECT_EQ(g_interface.menuBox1.GetScreenTop(), g_interface.dialogOffset + 20);
        EXPECT_EQ(g_interface.menuBox3.GetScreenTop(), g_interface.dialogOffset + 60);
    }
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
        // A fade draws the screen it leads to; toward the sliding menu it shows the menu and
        // the slide starts after the fade.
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
