// The screen controller: scroll clamping and easing, the fade's 33 updates, and the play
// tick's handling of the effect list.
#include "game/effects/effect.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

namespace {

// The soldier stands in column 1 on a bottom row of wall. Row height - 2 and column 1 are written,
// so both sizes must be at least 2.
std::vector<std::string> Map(int width, int height) {
    std::vector<std::string> map(height, std::string(width, '.'));
    map[height - 2][1] = 'S';
    map[height - 1] = std::string(width, '#');
    return map;
}

// An effect that finishes after a given number of updates.
class CountdownEffect : public CEffect {
public:
    // The destructor raises the caller's counter, so that counter must outlive the effect. Started
    // with 0 updates, the effect would never set done.
    CountdownEffect(int updates, int* destroyed) : left(updates), destroyed(destroyed) {}
    ~CountdownEffect() override { ++*destroyed; }
    void Draw() override {}
    void Update() override {
        if (left > 0 && --left == 0) done = 1;
    }
    int left;
    int* destroyed;
};

}  // namespace

TEST(Screen, ScrollTargetIsClamped) {
    struct Case {
        // The upper bound is the map's size in 32-pixel cells, with one row added to the height,
        // less 640 x 480, plus 16: 336 and 208 for 30 x 20. For 15 x 8 it would be -144 and -176,
        // below the lower bound of -16.
        int width, height, x, y, targetX, targetY;
    } cases[] = {
        {30, 20, -100, -100, -16, -16},
        {30, 20, 10000, 10000, 30 * 32 - 640 + 16, 21 * 32 - 480 + 16},
        {30, 20, 100, 50, 100, 50},
        // Narrower or lower than the screen: the lower bound wins.
        {15, 8, 100, 100, -16, -16},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play(Map(c.width, c.height));
        g_screen.SetScrollTarget(c.x, c.y);
        EXPECT_EQ(g_screen.targetX, c.targetX) << c.width << "x" << c.height << " " << c.x;
        EXPECT_EQ(g_screen.targetY, c.targetY) << c.width << "x" << c.height << " " << c.y;
    }
    // A map that fits the screen never scrolls.
    HeadlessGame game;
    game.Play(Map(14, 11));
    const int tx = g_screen.targetX;
    g_screen.SetScrollTarget(300, 300);
    EXPECT_EQ(g_screen.targetX, tx);
    g_screen.SetScroll(300, 300);
    EXPECT_EQ(g_screen.scrollX, tx);
}

TEST(Screen, EasingStepsTowardTheTarget) {
    struct Case {
        // The steps fit a fifth of the distance, cut toward zero but at least one pixel, while 1
        // and 2 are covered at once: 4 gives 1, 10 gives 2.
        int distance, step;
    } cases[] = {{1, 1}, {2, 2}, {-2, -2}, {3, 1}, {4, 1}, {10, 2}, {-10, -2}, {-3, -1}, {100, 20}};
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play(Map(40, 30));
        g_screen.SetScroll(200, 200);
        // The targets are set directly and y mirrors x, so one tick tests both directions:
        // distance 10 must end at 202 and 198.
        g_screen.targetX = 200 + c.distance;
        g_screen.targetY = 200 - c.distance;
        game.Tick();
        EXPECT_EQ(g_screen.scrollX, 200 + c.step) << c.distance;
        EXPECT_EQ(g_screen.scrollY, 200 - c.step) << c.distance;
    }
}

TEST(Screen, FadeLasts33UpdatesAndFreezesPlay) {
    HeadlessGame game;
    game.Play({"......", ".S....", "######"});
    // Without a walk under way before the fade, the soldier would stand still anyway and the
    // unchanged x would prove nothing.
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 2));
    g_screen.FadeIn();
    EXPECT_EQ(g_screen.state, kStateFade);
    EXPECT_EQ(g_screen.nextState, kStatePlay);
    const int x = game.Soldier(0).GetX();
    game.Tick(32);
    EXPECT_EQ(g_screen.state, kStateFade);
    EXPECT_EQ(game.Soldier(0).GetX(), x);
    game.Tick();
    EXPECT_EQ(g_screen.state, kStatePlay);
    EXPECT_EQ(g_screen.nextState, kStateNone);
    game.Tick();
    EXPECT_EQ(game.Soldier(0).GetX(), x + 3);
}

TEST(Screen, EffectsAreDeletedTogetherOnceAllAreDone) {
    HeadlessGame game;
    game.Play({"......", ".S....", "######"});
    int destroyed = 0;
    // These nine finish on the first tick and the tenth on the third, so after two ticks a single
    // unfinished effect keeps all ten alive.
    for (int i = 0; i < 9; ++i) g_game->AddObject(new CountdownEffect(1, &destroyed));
    g_game->AddObject(new CountdownEffect(3, &destroyed));
    game.Tick(2);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(g_game->effects.size(), 10u);
    game.Tick();
    EXPECT_EQ(destroyed, 10);
    EXPECT_TRUE(g_game->effects.empty());
    game.Tick();
    EXPECT_EQ(destroyed, 10);
}

TEST(Screen, ToolPoseHoldsUntilTheMapSettles) {
    HeadlessGame game;
    game.Play({"......", ".S....", "######"});
    int destroyed = 0;
    g_game->AddObject(new CountdownEffect(40, &destroyed));
    CSoldier& s = game.Soldier(0);
    s.SetAction(kShoot, 1, 0);
    // This is well past the 22 updates the pose lasts alone, so the running effect is what holds
    // it.
    game.Tick(39);
    EXPECT_EQ(s.GetAction(), kShoot);
    game.Tick();  // the effect ends and the list is emptied after the soldiers ran
    EXPECT_EQ(s.GetAction(), kShoot);
    game.Tick();
    EXPECT_EQ(s.GetAction(), kStandRight);
    // Without effects the pose lasts 22 updates; shot downward it drops through a hole.
    game.Play({"......", ".S....", "#.####", "######"});
    CSoldier& t = game.Soldier(0);
    t.SetAction(kDig, 0, 1);
    // This cell is directly under the soldier, so when the pose ends on the 22nd tick he falls
    // instead of standing.
    g_game->ClearCell(2, 1);
    game.Tick(21);
    EXPECT_EQ(t.GetAction(), kDig);
    game.Tick();
    EXPECT_EQ(t.GetAction(), kFallRight);
}
