// Footsteps follow the walk animation, which steps once per frame drawn: a headless run steps
// it as the drawing would, so a walking soldier steps on frames 0 and 5 only, not every tick.
// A footstep is seen as the one random number it draws for the choice of its sound.
#include <gtest/gtest.h>

#include <vector>

#include "game/ui/interface.h"
#include "game/world/soldier.h"
#include "platform/crt.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

namespace {

constexpr unsigned kSeed = 4242;

// The n-th value (from 1) the C run-time generator gives after seeding with kSeed.
int RandAfterSeed(int n) {
    unsigned seed = kSeed;
    int value = 0;
    for (int i = 0; i < n; ++i) {
        seed = seed * 214013u + 2531011u;
        value = static_cast<int>((seed >> 16) & 0x7FFF);
    }
    return value;
}

// Runs one tick and tells how many random numbers it drew (0 or 1 here; -1 for more).
int RandomsInTick(HeadlessGame& game) {
    plat::crt_srand(kSeed);
    game.Tick();
    const int next = plat::crt_rand();
    if (next == RandAfterSeed(1)) return 0;
    if (next == RandAfterSeed(2)) return 1;
    return -1;
}

// The ticks (from 1) of an action in which a footstep played, over `ticks` ticks.
std::vector<int> FootstepTicks(HeadlessGame& game, int ticks) {
    std::vector<int> steps;
    for (int t = 1; t <= ticks; ++t) {
        const int drawn = RandomsInTick(game);
        EXPECT_GE(drawn, 0) << "tick " << t << " drew more than one random number";
        if (drawn == 1) steps.push_back(t);
    }
    return steps;
}

TEST(Footsteps, WalkStepsOnFramesZeroAndFiveOnly) {
    struct Case {
        int icon;
        int column;
        std::vector<std::string> map;
    } cases[] = {
        {kIconWalkRight, 4, {"#......#", "#S.....#", "########"}},
        {kIconWalkLeft, 2, {"#......#", "#....S.#", "########"}},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play(c.map);
        // The first tick builds the icons and picks every cell's frame.
        game.Tick();
        ASSERT_TRUE(HeadlessGame::Click(c.icon, 1, c.column)) << c.icon;
        // Each walk frame lasts three ticks (delay 2), frame 0 first: frame 0 covers ticks
        // 1-3, frame 5 ticks 16-18, and after the wrap at 24 frame 0 again ticks 25-27.
        const std::vector<int> expected = {1, 2, 3, 16, 17, 18, 25, 26, 27};
        EXPECT_EQ(FootstepTicks(game, 36), expected) << c.icon;
        EXPECT_FALSE(game.Soldier(0).busy);
    }
}

TEST(Footsteps, ALaterWalkGoesOnFromWhereTheAnimationStopped) {
    HeadlessGame game;
    game.Play({"#........#", "#S.......#", "##########"});
    game.Tick();
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 2));
    FootstepTicks(game, 12);
    // Twelve draws leave the animation on frame 3 at its last tick: the next walk starts
    // there, reaches frame 5 after 4 ticks and frame 0 after 13.
    EXPECT_EQ(game.Soldier(0).walkAnim.frame, 3);
    game.Tick();
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 4));
    const std::vector<int> expected = {5, 6, 7, 14, 15, 16};
    EXPECT_EQ(FootstepTicks(game, 24), expected);
}

TEST(Footsteps, PushReadsTheRestingWalkAnimation) {
    struct Case {
        int restingFrame;
        int expectedSteps;
    } cases[] = {{0, 12}, {5, 12}, {3, 0}};
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play({"#......#", "#SH....#", "########"});
        game.Tick();
        game.Soldier(0).walkAnim.SetFrame(c.restingFrame);
        ASSERT_TRUE(HeadlessGame::Click(kIconPushRight, 1, 2));
        // The walk animation is not drawn while pushing, so its frame stands still.
        EXPECT_EQ(FootstepTicks(game, 12).size(), static_cast<size_t>(c.expectedSteps))
            << "resting on frame " << c.restingFrame;
        EXPECT_EQ(game.Soldier(0).walkAnim.frame, c.restingFrame);
    }
}

}  // namespace
