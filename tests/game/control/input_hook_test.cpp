// The input hook through real window messages: every screen's clicks and keys, map drags on
// small and large maps, soldier selection, each icon in mode 0 and in the tool modes, and the
// hook's edge cases.
#include "game/control/input_hook.h"

#include <functional>

#include "engine/k_window.h"
#include "game/control/screen.h"
#include "game/effects/effect_blocks.h"
#include "game/effects/effect_build.h"
#include "game/effects/rocket.h"
#include "game/headless/replay.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "tests/support/effects_fixture.h"

namespace sqtest {
namespace {

// Shared base for the tests below. They load a map, send mouse or key messages and then read the
// globals the hook changed. Those globals outlive a test, so the ones a test could inherit are
// reset here.
class InputHook : public EffectsTest {
protected:
    void SetUp() override {
        // A press x of 0 stands for no press being held, so this is the idle state of the drag.
        g_dragPressX = 0;
        g_dragPressY = 0;
        g_showCursor = 0;
        g_soundOn = 1;
        g_musicOn = 1;
        g_quitRequested = 0;
    }
    // Several cases request a quit on purpose, so the flag is cleared again before tests of other
    // fixtures can see it.
    void TearDown() override { g_quitRequested = 0; }

    // Menu boxes at known screen places, with the scroll at 0 so that world is screen.
    void PlaceMenuBoxes() {
        g_screen.scrollX = 0;
        g_screen.scrollY = 0;
        // The array order fixes the index that BoxY takes: 0 to 2 are the menu boxes and 3 is the
        // back box.
        CBoundingBox* boxes[] = {&g_interface.menuBox1, &g_interface.menuBox2,
                                 &g_interface.menuBox3, &g_interface.backBox};
        for (int i = 0; i < 4; ++i) {
            // Boxes are 30 high at a pitch of 50, which leaves gaps of 20, so a click on one
            // centre cannot hit a neighbour.
            boxes[i]->SetPosition(100, 100 + 50 * i);
            boxes[i]->SetWidth(200);
            boxes[i]->SetHeight(30);
        }
        // Replaces whatever buttons the previous case left. Some menu cases check that the list
        // has become empty, which proves something only if it was filled before.
        g_interface.levelButtons.assign(3, CTextButton());
        g_interface.levelPage = 0;
        for (int i = 0; i < 3; ++i) {
            // The buttons span x 400 to 500, clear of the boxes at 100 to 300, so a release at x
            // 450 can only mean a level.
            g_interface.levelButtons[i].SetPosition(400, 100 + 40 * i);
            g_interface.levelButtons[i].SetWidth(100);
            g_interface.levelButtons[i].SetHeight(30);
        }
    }

    CReplayRunner runner;
    // The runner's click calls receive this string and a failed assertion prints it, so it says
    // why a click could not be made.
    std::string why;
};

// Centres of the boxes placed above.
constexpr int kBoxX = 200;
// Top edge 100 plus half the height of 30, then 50 for each box: box 2 has its centre at 215.
int BoxY(int i) {
    return 115 + 50 * i;
}
int ButtonY(int i) {
    return 115 + 40 * i;
}

// Each row sets a screen state, sends one release and compares the state, the next state and one
// side effect. A change that fades shows as kStateFade with the goal in nextState, while a direct
// change leaves nextState at kStateNone. The rows for sliding, fading, rising and sinking screens
// release over a menu box and expect no reaction.
TEST_F(InputHook, MenuScreensAnswerTheirReleases) {
    struct Case {
        const char* name;
        int state;
        int x;
        int y;
        // Starting at -1 makes the main menu's play choice go to level 0 through a fade, while
        // starting at 3 returns straight to kStatePlay with level 3 kept.
        int levelIndex;  // before the release
        int state_after;
        int nextAfter;
        std::function<bool()> check;
    };
    // The checks capture nothing and read globals, so they see the state after the release even
    // though the table is built before the first Load.
    const Case cases[] = {
        {"intro", kStateIntro, 5, 5, 0, kStateIntro, kStateNone,
         [] { return g_interface.introCounter == 140; }},
        {"menu play first", kStateMainMenu, kBoxX, BoxY(0), -1, kStateFade, kStatePlay,
         [] { return g_game->levelIndex == 0; }},
        {"menu play again", kStateMainMenu, kBoxX, BoxY(0), 3, kStatePlay, kStateNone,
         [] { return g_game->levelIndex == 3; }},
        {"menu level", kStateMainMenu, kBoxX, BoxY(1), 0, kStateFade, kStateLevelSelect,
         [] { return g_interface.levelButtons.empty(); }},
        {"menu options", kStateMainMenu, kBoxX, BoxY(2), 0, kStateOptions, kStateNone,
         [] { return true; }},
        {"failed retry", kStateMissionFailed, kBoxX, BoxY(0), 0, kStateFade, kStatePlay,
         [] { return true; }},
        {"failed menu", kStateMissionFailed, kBoxX, BoxY(1), 0, kStateFade, kStateMainMenu,
         [] { return true; }},
        {"failed quit", kStateMissionFailed, kBoxX, BoxY(2), 0, kStateMissionFailed, kStateNone,
         [] { return KWindow::IsQuitRequested(); }},
        {"select open level", kStateLevelSelect, 450, ButtonY(1), 0, kStateFade, kStatePlay,
         [] { return g_game->levelIndex == 1; }},
        {"select locked level", kStateLevelSelect, 450, ButtonY(2), 0, kStateLevelSelect,
         kStateNone, [] { return g_game->levelIndex == 0; }},
        {"select back", kStateLevelSelect, kBoxX, BoxY(3), 0, kStateFade, kStateMainMenu,
         [] { return true; }},
        {"options sound", kStateOptions, kBoxX, BoxY(0), 0, kStateOptions, kStateNone,
         [] { return g_soundOn == 0 && g_musicOn == 1; }},
        {"options music", kStateOptions, kBoxX, BoxY(1), 0, kStateOptions, kStateNone,
         [] { return g_soundOn == 1 && g_musicOn == 0; }},
        {"options back", kStateOptions, kBoxX, BoxY(2), 0, kStateMainMenu, kStateNone,
         [] { return true; }},
        {"game menu resume", kStateGameMenu, kBoxX, BoxY(0), 0, kStateGameMenuSinking, kStateNone,
         [] { return true; }},
        {"game menu menu", kStateGameMenu, kBoxX, BoxY(1), 0, kStateMenuSliding, kStateNone,
         [] {
             // PlaceMenuBoxes left the scroll at 0, so -16 on both axes can only come from the
             // release itself.
             return g_screen.scrollX == -16 && g_screen.scrollY == -16 &&
                    g_interface.levelButtons.empty();
         }},
        {"game menu quit", kStateGameMenu, kBoxX, BoxY(2), 0, kStateGameMenu, kStateNone,
         [] { return KWindow::IsQuitRequested(); }},
        {"complete", kStateMissionComplete, 5, 5, 2, kStateFade, kStatePlay,
         [] { return g_game->levelIndex == 3; }},
        {"sliding ignores", kStateMenuSliding, kBoxX, BoxY(0), 0, kStateMenuSliding, kStateNone,
         [] { return !KWindow::IsQuitRequested(); }},
        {"fade ignores", kStateFade, kBoxX, BoxY(0), 0, kStateFade, kStateNone,
         [] { return true; }},
        {"rising ignores", kStateGameMenuRising, kBoxX, BoxY(0), 0, kStateGameMenuRising,
         kStateNone, [] { return true; }},
        {"sinking ignores", kStateGameMenuSinking, kBoxX, BoxY(0), 0, kStateGameMenuSinking,
         kStateNone, [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({"S...", "####"});
        g_game->levelIndex = c.levelIndex;
        // Level 1 is the highest one open, so the button at index 1 starts a level and the one at
        // index 2 stays locked.
        g_game->highestLevel = 1;
        g_interface.introCounter = 0;
        g_soundOn = 1;
        g_musicOn = 1;
        g_quitRequested = 0;
        // Must follow Load, because a loaded level brings its own scroll and the fixed click
        // points hold only with the scroll at 0.
        PlaceMenuBoxes();
        g_screen.state = c.state;
        // Cleared so that a row expecting kStateNone does not read the goal of an earlier row's
        // fade.
        g_screen.nextState = kStateNone;
        SendRelease(c.x, c.y);
        EXPECT_EQ(g_screen.state, c.state_after);
        EXPECT_EQ(g_screen.nextState, c.nextAfter);
        EXPECT_TRUE(c.check());
    }
}

// The same key acts on different messages by screen: Escape quits from the main menu on key down,
// but leaves play on key up. F6 moves on one level, from 5 to 6, on key up and only in the play
// state; on the options screen it does nothing.
TEST_F(InputHook, KeysByScreen) {
    struct Case {
        int state;
        w32::UINT message;
        int key;
        int stateAfter;
        bool quit;
        int levelIndexAfter;
    };
    const Case cases[] = {
        {kStateMainMenu, w32::WM_KEYDOWN, w32::VK_ESCAPE, kStateMainMenu, true, 5},
        {kStateMainMenu, w32::WM_KEYUP, w32::VK_ESCAPE, kStateMainMenu, false, 5},
        {kStatePlay, w32::WM_KEYDOWN, w32::VK_ESCAPE, kStatePlay, false, 5},
        {kStatePlay, w32::WM_KEYUP, w32::VK_ESCAPE, kStateFade, false, 5},
        {kStatePlay, w32::WM_KEYUP, w32::VK_F6, kStateFade, false, 6},
        {kStatePlay, w32::WM_KEYDOWN, w32::VK_F6, kStatePlay, false, 5},
        {kStateOptions, w32::WM_KEYUP, w32::VK_F6, kStateOptions, false, 5},
    };
    // Only the address is used, as a window handle that is not null. The last check of this test
    // shows that a null handle makes the hook ignore the message.
    static char window;
    for (const Case& c : cases) {
        Load({"S...", "####"});
        g_game->levelIndex = 5;
        // The first row requests a quit, which would otherwise still be set when the second row
        // expects none.
        g_quitRequested = 0;
        g_screen.state = c.state;
        GameMessageHook(reinterpret_cast<w32::HWND>(&window), c.message,
                        static_cast<w32::WPARAM>(c.key), 0);
        EXPECT_EQ(g_screen.state, c.stateAfter) << c.state << " " << c.key;
        EXPECT_EQ(KWindow::IsQuitRequested(), c.quit);
        EXPECT_EQ(g_game->levelIndex, c.levelIndexAfter);
        // Escape leads to the main menu sliding in, so that its boxes follow its dialog.
        if (c.stateAfter == kStateFade && c.key == w32::VK_ESCAPE) {
            EXPECT_EQ(g_screen.nextState, kStateMenuSliding);
        }
    }
    // A message without a window is ignored.
    Load({"S...", "####"});
    g_screen.state = kStatePlay;
    GameMessageHook(nullptr, w32::WM_KEYUP, w32::VK_ESCAPE, 0);
    EXPECT_EQ(g_screen.state, kStatePlay);
}

// A wide, tall map: the soldier far down on the right; the top-left is empty.
std::vector<std::string> LargeMap() {
    // 20 rows of 30 columns are 960 by 640 world pixels at 32 a cell, enough for the view to have
    // somewhere to scroll.
    std::vector<std::string> map(20, std::string(30, '.'));
    map[19] = std::string(30, '#');
    map[18][25] = 'S';
    return map;
}

// Each row presses, moves and releases once, and looks at the scroll, the pointer and the scroll
// target separately, because the pointer can show a drag that never moves the view.
TEST_F(InputHook, DragsMoveTheViewOnlyOnLargeMapsAndOnlyFromInsideTheClientArea) {
    // A map drags, and the pointer shows it, when it has more than 14 columns or 11 rows.
    enum MapKind { kSmall, kLarge, kElevenRows, kTwelveRows };
    struct Case {
        const char* name;
        MapKind kind;
        int pressX;
        int pressY;
        int moveX;
        int moveY;
        bool moved;
    };
    // The y of 0xFFF0 is -16 when the 16 bits of the message coordinate are read as signed, which
    // is how a pointer above the client area arrives.
    const Case cases[] = {
        {"large", kLarge, 300, 200, 250, 150, true},
        {"small", kSmall, 300, 200, 250, 150, false},
        {"14 columns, 11 rows", kElevenRows, 300, 200, 250, 150, false},
        // Pressed at x 0, which starts no drag, to see the pointer alone.
        {"14 columns, 12 rows", kTwelveRows, 0, 200, 250, 150, false},
        {"move at x 16", kLarge, 300, 200, 16, 150, false},
        {"move past the right edge", kLarge, 300, 200, 700, 150, false},
        {"move above the top (negative y)", kLarge, 300, 200, 250, 0xFFF0, false},
        {"press at x 0", kLarge, 0, 200, 250, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is about the pointer and not the movement: 12 rows exceed the limit of 11, so that
        // map counts as large, while 14 columns by 11 rows sit exactly on the limit and do not.
        const bool large = c.kind == kLarge || c.kind == kTwelveRows;
        if (c.kind == kLarge) {
            Load(LargeMap());
        } else if (c.kind == kElevenRows || c.kind == kTwelveRows) {
            const int rows = c.kind == kElevenRows ? 11 : 12;
            std::vector<std::string> map(rows, std::string(14, '.'));
            map[rows - 1] = std::string(14, '#');
            map[rows - 2][1] = 'S';
            Load(map);
        } else {
            Load({"....", "....", "S...", "####"});
        }
        // Scroll and target are both saved before the press, since a release may change the target
        // even when the scroll has not moved.
        const int scrollX = g_screen.scrollX;
        const int scrollY = g_screen.scrollY;
        const int targetX = g_screen.targetX;
        const int targetY = g_screen.targetY;
        SendPress(c.pressX, c.pressY);
        EXPECT_EQ(g_showCursor, large ? 1 : 0);
        SendMove(c.moveX, c.moveY, true);
        if (c.moved) {
            // The view moves against the pointer: from x 300 to 250 the scroll grows by 50, so the
            // map follows the hand.
            EXPECT_EQ(g_screen.scrollX, scrollX + c.pressX - c.moveX);
            EXPECT_EQ(g_screen.scrollY, scrollY + c.pressY - c.moveY);
        } else {
            EXPECT_EQ(g_screen.scrollX, scrollX);
            EXPECT_EQ(g_screen.scrollY, scrollY);
        }
        SendRelease(c.moveX, c.moveY);
        // Back to 0, the value for no press. A real press at x 0 looks the same, which is why that
        // row starts no drag.
        EXPECT_EQ(g_dragPressX, 0);
        // A press at x 0 is no drag to end: the pointer keeps its drag frame until a move.
        EXPECT_EQ(g_showCursor, large && c.pressX == 0 ? 1 : 0);
        if (c.moved) {
            // The target is pulled to the scroll at the end of a drag; otherwise the view would
            // ease away from where it was dropped.
            EXPECT_EQ(g_screen.targetX, g_screen.scrollX);
            EXPECT_EQ(g_screen.targetY, g_screen.scrollY);
        } else if (c.kind != kLarge) {
            // Large-map rows without movement are left out, because their target differs by row: a
            // press at x 300 stops the easing at the release, as the next test shows, while a
            // press at x 0 is no drag to end.
            EXPECT_EQ(g_screen.targetX, targetX);
            EXPECT_EQ(g_screen.targetY, targetY);
        }
        // Pressing and releasing on bare map gives the soldier no order.
        EXPECT_EQ(Soldier(0).GetAction(), kStandRight);
    }
}

TEST_F(InputHook, ReleaseWithoutMoveStopsTheEasingScrollAtThePress) {
    Load(LargeMap());
    const int scrollX = g_screen.scrollX;
    const int scrollY = g_screen.scrollY;
    // The view must still be easing towards its target here, or the checks below would hold
    // without the release doing anything.
    ASSERT_NE(g_screen.targetX, scrollX);
    SendPress(300, 200);
    SendRelease(300, 200);
    EXPECT_EQ(g_screen.targetX, scrollX);
    EXPECT_EQ(g_screen.targetY, scrollY);
}

TEST_F(InputHook, MoveWithTheButtonUpForgetsThePress) {
    Load(LargeMap());
    const int scrollX = g_screen.scrollX;
    SendPress(300, 200);
    // The last argument says whether the button is held. A move without it means the release was
    // missed, so the press is dropped, and the later move with the button held has no start point
    // to measure from.
    SendMove(280, 200, false);
    EXPECT_EQ(g_dragPressX, 0);
    SendMove(250, 150, true);
    EXPECT_EQ(g_screen.scrollX, scrollX);
}

TEST_F(InputHook, PressOnASoldierOrAnIconNeverStartsADrag) {
    Load(LargeMap());
    // Jumps to the end of the easing so that the soldier is on screen. The icons are rebuilt
    // afterwards because their places depend on the scroll.
    g_screen.SetScroll(g_screen.targetX, g_screen.targetY);
    g_interface.RebuildIcons();
    const CBoundingBox& soldier = *Soldier(0).GetBox();
    SendPress(soldier.GetScreenLeft() + 25, soldier.GetScreenTop() + 25);
    EXPECT_EQ(g_dragPressX, 0);
    EXPECT_EQ(g_showCursor, 0);
    CPicture* icon = g_interface.icons.at(0);
    SendPress(icon->GetBox()->GetScreenLeft() + 5, icon->GetBox()->GetScreenTop() + 5);
    EXPECT_EQ(g_dragPressX, 0);
}

TEST_F(InputHook, ClickSelectsTheFirstLivingSoldierUnderThePoint) {
    Load({"S.S.S", "#####"});
    ASSERT_EQ(g_interface.selectedIndex, 0);
    ASSERT_TRUE(runner.ClickSoldier(2, why)) << why;
    EXPECT_EQ(g_interface.selectedIndex, 2);
    EXPECT_EQ(Soldier(2).selected, 1);
    // Selecting one soldier must also unmark the previous one, not just change the index.
    EXPECT_EQ(Soldier(0).selected, 0);
    // A dead or saved soldier cannot be selected by a click.
    Soldier(1).action = kDead;
    const CBoundingBox& box = *Soldier(1).GetBox();
    // Sent as a raw click at the dead soldier's box, so it is the hook that turns it down. For the
    // saved soldier below, the runner itself already reports false.
    SendClick(box.GetScreenLeft() + 25, box.GetScreenTop() + 25);
    EXPECT_EQ(g_interface.selectedIndex, 2);
    Soldier(0).gone = 1;
    EXPECT_FALSE(runner.ClickSoldier(0, why));
    EXPECT_EQ(g_interface.selectedIndex, 2);
}

TEST_F(InputHook, SelectingASoldierEndsAToolMode) {
    Load({"S.S..", "#####"}, {1, 0, 0, 0});
    ASSERT_TRUE(runner.ClickToolbar(kIconAxesTool, why)) << why;
    EXPECT_EQ(g_interface.toolMode, kToolDig);
    Tick();
    ASSERT_TRUE(runner.ClickSoldier(1, why)) << why;
    EXPECT_EQ(g_interface.toolMode, kToolNone);
    EXPECT_EQ(g_interface.selectedIndex, 1);
}

// The ordered offset is counted from the soldier, who stands at column 2: walking to column 4
// gives dx 2. A jump icon is drawn one row up, yet dy is 0 because the jump ends in the soldier's
// own row. A climb ends one column over and one row higher, hence 1 and -1.
TEST_F(InputHook, ModeZeroMovementIconsOrderTheSelectedSoldier) {
    struct Case {
        std::vector<std::string> map;
        int icon;
        int row;
        int column;
        int action;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {{".....", "..S..", "#####"}, kIconWalkRight, 1, 4, kWalkRight, 2, 0},
        {{".....", "..S..", "#####"}, kIconWalkLeft, 1, 1, kWalkLeft, -1, 0},
        {{".....", "..S..", "##.##"}, kIconJumpRight, 0, 4, kJumpRight, 2, 0},
        {{".....", "..S..", "##.##"}, kIconJumpLeft, 0, 0, kJumpLeft, -2, 0},
        {{".....", "..S#.", "#####"}, kIconClimbRight, 0, 3, kClimbRight, 1, -1},
        {{".....", ".#S..", "#####"}, kIconClimbLeft, 0, 1, kClimbLeft, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        Load(c.map);
        ASSERT_TRUE(runner.ClickIcon(c.icon, c.row, c.column, why)) << why;
        EXPECT_EQ(Soldier(0).GetAction(), c.action);
        EXPECT_EQ(Soldier(0).dx, c.dx);
        EXPECT_EQ(Soldier(0).dy, c.dy);
        EXPECT_EQ(Soldier(0).busy, 1);
    }
}

TEST_F(InputHook, ModeZeroToolbarIcons) {
    struct Case {
        int icon;
        int mode;
        int justChosen;
    };
    // Choosing axes leaves the just-chosen flag at 0, while the other three tools set it.
    const Case cases[] = {{kIconAxesTool, kToolDig, 0},
                          {kIconBulletsTool, kToolShoot, 1},
                          {kIconRocketsTool, kToolRocket, 1},
                          {kIconBlocksTool, kToolBuild, 1}};
    for (const Case& c : cases) {
        Load({".....", "..S..", "#####"}, {1, 1, 1, 1});
        // Starts from 0 so that a 1 can only come from this row's click.
        g_toolJustChosen = 0;
        ASSERT_TRUE(runner.ClickToolbar(c.icon, why)) << why;
        EXPECT_EQ(g_interface.toolMode, c.mode);
        EXPECT_EQ(g_toolJustChosen, c.justChosen);
    }
    // Menu: the in-game menu rises from below the screen.
    Load({".....", "..S..", "#####"});
    ASSERT_TRUE(runner.ClickToolbar(kIconMenu, why)) << why;
    EXPECT_EQ(g_screen.state, kStateGameMenuRising);
    // Two pixels more than the screen height puts the dialog fully out of view before it rises.
    EXPECT_EQ(g_interface.dialogOffset, g_screenHeight + 2);
}

TEST_F(InputHook, RestartReloadsTheLevelWithAFade) {
    Load({".....", "..S..", "#####"}, {2, 0, 0, 0});
    ASSERT_TRUE(runner.ClickIcon(kIconWalkRight, 1, 4, why)) << why;
    // Emptied by hand so that the count of 2 after the restart proves the level's own counts were
    // loaded again.
    g_interface.axes = 0;
    Tick(30);
    // The soldier must have left column 2 first, or finding him there after the restart would
    // prove nothing.
    ASSERT_EQ(Soldier(0).CentreColumn(), 4);
    ASSERT_TRUE(runner.ClickToolbar(kIconRestart, why)) << why;
    EXPECT_EQ(Soldier(0).CentreColumn(), 2);
    EXPECT_EQ(g_interface.axes, 2);
    EXPECT_EQ(g_screen.state, kStateFade);
    EXPECT_EQ(g_screen.nextState, kStatePlay);
}

TEST_F(InputHook, NextSoldierWrapsAndDoesNotSkipTheDead) {
    Load({"S.S.S", "#####"});
    Soldier(1).action = kDead;
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(runner.ClickToolbar(kIconNextSoldier, why)) << why;
        order.push_back(g_interface.selectedIndex);
        EXPECT_EQ(g_game->soldiers[g_interface.selectedIndex]->selected, 1);
    }
    // Starting from index 0, the clicks reach the dead soldier at 1, then 2, wrap to 0 and reach 1
    // again.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(Soldier(0).selected, 0);
}

TEST_F(InputHook, PushIconClickedTwiceBeforeARebuildPushesOnce) {
    Load({".....", ".*H..", "#####"});
    CPicture* icon = nullptr;
    for (CPicture* p : g_interface.icons) {
        if (p->GetType() == kIconPushRight) icon = p;
    }
    ASSERT_NE(icon, nullptr);
    // The point is worked out once, so both clicks land on the same spot and the icon pointer is
    // not needed after the first.
    const int x = icon->GetBox()->GetScreenLeft() + 16;
    const int y = icon->GetBox()->GetScreenTop() + 16;
    SendClick(x, y);
    SendClick(x, y);
    EXPECT_EQ(CountEffects<CPushBlockEffect>(), 1);
    EXPECT_EQ(Soldier(0).GetAction(), kPushRight);
    Tick(40);
    EXPECT_EQ(Type(1, 3), 5);
    int blocks = 0;
    // Type 5 is the pushed block. Counting it over the whole row shows that one push moved it from
    // column 2 to 3 without leaving a copy behind.
    for (int c = 0; c < 5; ++c) blocks += Type(1, c) == 5;
    EXPECT_EQ(blocks, 1);
}

// Tool uses: choose the tool, let the icons be rebuilt, click the target.
struct ToolCase {
    const char* name;
    std::vector<std::string> map;
    int tool;
    int target;
    int row;
    int column;
    bool destroyed;
    int spent;
    int action;  // -1: the soldier stays idle
};

// Axes and bullets are spent only when the target breaks: against a wall the soldier still digs or
// shoots, but the count stays at 3. A rocket or a block is paid for at the click, while its effect
// on the map comes later, so both rows expect an unchanged cell.
TEST_F(InputHook, ToolModeTargets) {
    const ToolCase cases[] = {
        {"dig breakable",
         {".....", "..SB.", "#####"},
         kIconAxesTool,
         kIconDig,
         1,
         3,
         true,
         1,
         kDig},
        {"dig wall", {".....", "..S#.", "#####"}, kIconAxesTool, kIconDig, 1, 3, false, 0, kDig},
        {"dig down", {".....", "..S..", "##B##"}, kIconAxesTool, kIconDig, 2, 2, true, 1, kDig},
        {"shoot breakable",
         {"......", "S...B.", "######"},
         kIconBulletsTool,
         kIconShoot,
         1,
         4,
         true,
         1,
         kShoot},
        {"shoot wall",
         {"......", "S...#.", "######"},
         kIconBulletsTool,
         kIconShoot,
         1,
         4,
         false,
         0,
         kShoot},
        {"rocket",
         {"......", "S...#.", "######"},
         kIconRocketsTool,
         kIconRocket,
         1,
         4,
         false,
         1,
         kFireRocket},
        {"build", {".....", "..S..", "#####"}, kIconBlocksTool, kIconBuild, 1, 3, false, 1, -1},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.map, {3, 3, 3, 3});
        const int before = g_game->CellType(c.row, c.column);
        ASSERT_TRUE(runner.ClickToolbar(c.tool, why)) << why;
        // The target icons belong to the new mode and exist only after a tick has rebuilt the
        // list.
        Tick();
        ASSERT_TRUE(runner.ClickIcon(c.target, c.row, c.column, why)) << why;
        EXPECT_EQ(g_interface.toolMode, kToolNone);
        EXPECT_EQ(g_toolJustChosen, 0);
        if (c.destroyed) {
            EXPECT_EQ(Type(c.row, c.column), 0);
        } else {
            EXPECT_EQ(Type(c.row, c.column), before);
        }
        const int counts[] = {g_interface.axes, g_interface.bullets, g_interface.rockets,
                              g_interface.blocks};
        // Relies on the four tool icon codes being consecutive in the order of the counts: axes
        // give 0 and blocks give 3.
        const int index = c.tool - kIconAxesTool;
        EXPECT_EQ(counts[index], 3 - c.spent);
        if (c.action >= 0) {
            EXPECT_EQ(Soldier(0).GetAction(), c.action);
        } else {
            // Building gives the soldier no order, so he must not be busy.
            EXPECT_EQ(Soldier(0).busy, 0);
        }
    }
}

TEST_F(InputHook, RocketAndBuildEffectsAreStartedWhereTheClickSays) {
    Load({"......", "S...#.", "######"}, {0, 0, 1, 1});
    ASSERT_TRUE(runner.ClickToolbar(kIconRocketsTool, why)) << why;
    Tick();
    ASSERT_TRUE(runner.ClickIcon(kIconRocket, 1, 4, why)) << why;
    CRocketEffect* rocket = FirstEffect<CRocketEffect>();
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->direction, 4);
    // The rocket starts from the soldier's cell, row 1 and column 0, which is 0 and 32 in pixels,
    // and not from the clicked target.
    EXPECT_EQ(rocket->box.GetLeft(), 0);
    EXPECT_EQ(rocket->box.GetTop(), 32);
    // Enough ticks for the flight. The wall then becomes 0, although digging and shooting leave
    // walls standing.
    Tick(80);
    EXPECT_EQ(Type(1, 4), 0);

    Load({".....", ".S...", "##.##"}, {0, 0, 0, 1});
    ASSERT_TRUE(runner.ClickToolbar(kIconBlocksTool, why)) << why;
    Tick();
    // Beside the soldier over a gap, the build goes into the cell diagonally below.
    ASSERT_TRUE(runner.ClickIcon(kIconBuild, 2, 2, why)) << why;
    CBuildEffect* build = FirstEffect<CBuildEffect>();
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->box.GetLeft(), 64);
    EXPECT_EQ(build->box.GetTop(), 64);
    // The block is already paid for while the cell is still empty.
    EXPECT_EQ(g_interface.blocks, 0);
    // Pins the exact tick: after 18 the cell is still 0, and the 19th writes the block.
    Tick(18);
    EXPECT_EQ(Type(2, 2), 0);
    Tick();
    EXPECT_EQ(Type(2, 2), 1);
}

TEST_F(InputHook, ToolIconsSwapTheModeAndOthersDoNotAnswer) {
    Load({".....", "..S..", "#####"}, {1, 1, 1, 1});
    ASSERT_TRUE(runner.ClickToolbar(kIconAxesTool, why)) << why;
    Tick();
    ASSERT_TRUE(runner.ClickToolbar(kIconBulletsTool, why)) << why;
    EXPECT_EQ(g_interface.toolMode, kToolShoot);
    ASSERT_TRUE(runner.ClickToolbar(kIconBlocksTool, why)) << why;
    EXPECT_EQ(g_interface.toolMode, kToolBuild);
    ASSERT_TRUE(runner.ClickToolbar(kIconRocketsTool, why)) << why;
    EXPECT_EQ(g_interface.toolMode, kToolRocket);
    // In a tool mode the restart and menu icons do not answer.
    const int column = Soldier(0).CentreColumn();
    // The runner's success only means that the click was sent to the icon. Whether the hook acted
    // on it shows in the state below: a restart would fade and the menu would start rising.
    ASSERT_TRUE(runner.ClickToolbar(kIconRestart, why)) << why;
    ASSERT_TRUE(runner.ClickToolbar(kIconMenu, why)) << why;
    EXPECT_EQ(g_screen.state, kStatePlay);
    EXPECT_EQ(Soldier(0).CentreColumn(), column);
    EXPECT_EQ(g_interface.toolMode, kToolRocket);
}

TEST_F(InputHook, DigThenSelectTheSoldierUnderTheSamePoint) {
    Load({".....", "..SB.", "#####"}, {1, 0, 0, 0});
    ASSERT_TRUE(runner.ClickToolbar(kIconAxesTool, why)) << why;
    Tick();
    // A point of the dig target that the soldier's box also covers.
    const int x = WorldToScreenX(3 * 32 + 3);
    const int y = WorldToScreenY(32 + 10);
    ASSERT_TRUE(Soldier(0).GetBox()->ContainsScreenPoint(x, y));
    // Unmarked after the icons were built, so the dig icon still exists and the mark found at the
    // end must come from this same click.
    Soldier(0).SetSelected(false);
    SendClick(x, y);
    EXPECT_EQ(Type(1, 3), 0);
    EXPECT_EQ(Soldier(0).selected, 1);
    EXPECT_EQ(g_interface.toolMode, kToolNone);
}

// The walk is still running when the shot is clicked. The block breaks and the bullet is spent,
// but the action stays kWalkRight instead of becoming kShoot.
TEST_F(InputHook, ToolWorksWhileTheSoldierIsBusyButTheOrderIsIgnored) {
    Load({"......", "S....B", "######"}, {0, 1, 0, 0});
    ASSERT_TRUE(runner.ClickIcon(kIconWalkRight, 1, 1, why)) << why;
    ASSERT_TRUE(runner.ClickToolbar(kIconBulletsTool, why)) << why;
    Tick();
    ASSERT_TRUE(runner.ClickIcon(kIconShoot, 1, 5, why)) << why;
    EXPECT_EQ(Type(1, 5), 0);
    EXPECT_EQ(g_interface.bullets, 0);
    EXPECT_EQ(Soldier(0).GetAction(), kWalkRight);
}

TEST_F(InputHook, ReleaseOverTheIntroBoxAnswersOnlyRestartAndMenu) {
    Load({".....", "..S..", "#####"}, {1, 1, 1, 1});
    ASSERT_TRUE(runner.ClickIcon(kIconWalkRight, 1, 4, why)) << why;
    Tick(30);
    ASSERT_EQ(Soldier(0).CentreColumn(), 4);
    // The restart rebuilds the icon list it is found in; the walk must survive that.
    CPicture* restart = nullptr;
    for (CPicture* p : g_interface.icons) {
        if (p->GetType() == kIconRestart) restart = p;
    }
    ASSERT_NE(restart, nullptr);
    // The coordinates are copied out first, because the restart replaces the icon list that this
    // pointer comes from.
    const int x = restart->GetBox()->GetScreenLeft() + 16;
    const int y = restart->GetBox()->GetScreenTop() + 16;
    g_interface.axes = 0;
    g_interface.introBoxShown = 1;
    // Only a release is sent: a press would close the intro box first, as the end of this test
    // shows, and the release would then count as an ordinary one.
    SendRelease(x, y);
    EXPECT_EQ(g_interface.introBoxShown, 0);
    EXPECT_EQ(Soldier(0).CentreColumn(), 2);
    EXPECT_EQ(g_interface.axes, 1);
    // Unlike a restart from the toolbar in normal play, this one reloads the level without a fade.
    EXPECT_EQ(g_screen.state, kStatePlay);
    // A tool icon does not answer over the intro box.
    CPicture* axes = nullptr;
    // Searched again because the restart has rebuilt the list since the last lookup.
    for (CPicture* p : g_interface.icons) {
        if (p->GetType() == kIconAxesTool) axes = p;
    }
    ASSERT_NE(axes, nullptr);
    g_interface.introBoxShown = 1;
    SendRelease(axes->GetBox()->GetScreenLeft() + 16, axes->GetBox()->GetScreenTop() + 16);
    EXPECT_EQ(g_interface.toolMode, kToolNone);
    // A press closes the intro box.
    g_interface.introBoxShown = 1;
    SendPress(300, 100);
    EXPECT_EQ(g_interface.introBoxShown, 0);
}

TEST_F(InputHook, IntroBoxMenuIconOpensTheMenu) {
    Load({".....", "..S..", "#####"});
    CPicture* menu = nullptr;
    for (CPicture* p : g_interface.icons) {
        if (p->GetType() == kIconMenu) menu = p;
    }
    ASSERT_NE(menu, nullptr);
    g_interface.introBoxShown = 1;
    // A lone release again, so that the intro box is still open when the hook handles it.
    SendRelease(menu->GetBox()->GetScreenLeft() + 16, menu->GetBox()->GetScreenTop() + 16);
    EXPECT_EQ(g_screen.state, kStateGameMenuRising);
}

}  // namespace
}  // namespace sqtest
