// The frame-stepping rule of both animation kinds, drawn with no window: how long each frame
// lasts, looping and resting on the last frame, delay 0, stepping off the screen, flips, and
// the blend choice a grid animation writes into its grid.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <vector>

#include "engine/k_graphic.h"
#include "game/drawing/animation.h"
#include "game/drawing/grid_animation.h"
#include "game/drawing/picture_grid.h"
#include "game/world/coordinates.h"

namespace {

void AddEmptyFrames(CAnimation& anim, int count) {
    for (int i = 0; i < count; ++i)
        anim.frames.push_back(boost::shared_ptr<KGraphic>(new KGraphic()));
}

// The frame shown at each of the given draws (counted from 1).
template <typename Anim>
std::vector<int> FramesOverDraws(Anim& anim, int draws) {
    std::vector<int> shown;
    for (int i = 0; i < draws; ++i) {
        anim.Draw(10, 10);
        shown.push_back(anim.frame);
    }
    return shown;
}

// Expected frame for draw d (from 1) given as runs: frame f from draw `from` on.
struct FrameRun {
    int from;
    int frame;
};
int Expected(const std::vector<FrameRun>& runs, int draw) {
    int frame = -1;
    for (const FrameRun& r : runs) {
        if (draw >= r.from) frame = r.frame;
    }
    return frame;
}

class Stepping : public ::testing::Test {
protected:
    void SetUp() override {
        g_screenWidth = 640;
        g_screenHeight = 480;
        // Pictures made before the screen size is known would stop for a message box.
        KGraphic::SetScreenSize(640, 480, 32);
    }
};

TEST_F(Stepping, PictureAnimationFrameRuns) {
    struct Case {
        uint8_t loop;
        int delay;
        std::vector<FrameRun> runs;
    } cases[] = {
        // Frame 0 lasts `delay` draws from construction, every later frame delay + 1.
        {1, 8, {{1, 0}, {9, 1}, {18, 2}, {27, 0}, {36, 1}}},
        {0, 8, {{1, 0}, {9, 1}, {18, 2}}},
        // Delay 0 advances on every draw, the first one included.
        {1, 0, {{1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 2}, {6, 0}}},
    };
    for (const Case& c : cases) {
        CAnimation anim;
        AddEmptyFrames(anim, 3);
        anim.SetLoop(c.loop);
        anim.SetDelay(c.delay);
        const std::vector<int> shown = FramesOverDraws(anim, 40);
        const int checked = c.delay == 0 ? 6 : 40;
        for (int d = 1; d <= checked; ++d) {
            EXPECT_EQ(shown[d - 1], Expected(c.runs, d))
                << "loop " << int(c.loop) << " delay " << c.delay << " draw " << d;
        }
    }
}

TEST_F(Stepping, GridAnimationDefaultDelayAndRestOnLastFrame) {
    CPictureGrid grid;
    CGridAnimation anim;
    anim.SetGrid(&grid);
    for (int cell : {4, 5, 6}) anim.AddFrame(cell);
    const std::vector<int> shown = FramesOverDraws(anim, 21);
    for (int d = 1; d <= 21; ++d)
        EXPECT_EQ(shown[d - 1], Expected({{1, 0}, {7, 1}, {14, 2}, {21, 0}}, d)) << d;

    CGridAnimation once;
    once.SetLoop(0);
    once.SetDelay(1);
    for (int cell : {4, 5}) once.AddFrame(cell);
    const std::vector<int> rest = FramesOverDraws(once, 30);
    for (int d = 2; d <= 30; ++d) EXPECT_EQ(rest[d - 1], 1) << d;
}

TEST_F(Stepping, AnimationOffTheScreenStillKeepsTime) {
    CPictureGrid grid;
    grid.cellWidth = 50;
    grid.cellHeight = 50;
    CGridAnimation onScreen;
    CGridAnimation offScreen;
    for (CGridAnimation* anim : {&onScreen, &offScreen}) {
        anim->SetGrid(&grid);
        anim->SetDelay(2);
        for (int cell = 0; cell < 4; ++cell) anim->AddFrame(cell);
    }
    for (int i = 0; i < 10; ++i) {
        onScreen.Draw(100, 100);
        offScreen.Draw(-60, 100);
    }
    EXPECT_EQ(offScreen.frame, onScreen.frame);
    EXPECT_EQ(offScreen.tick, onScreen.tick);
    EXPECT_EQ(onScreen.frame, 3);
}

TEST_F(Stepping, FrameDrawsNeverStepAndSetFrameKeepsTheTick) {
    CGridAnimation anim;
    for (int cell = 0; cell < 4; ++cell) anim.AddFrame(cell);
    anim.Draw(0, 0);
    anim.Draw(0, 0);
    for (int i = 0; i < 20; ++i) anim.DrawFrame(3, 0, 0);
    EXPECT_EQ(anim.frame, 0);
    EXPECT_EQ(anim.tick, 2);
    anim.SetFrame(2);
    EXPECT_EQ(anim.tick, 2);
    // Out-of-range frames draw nothing and change nothing.
    anim.DrawFrame(-1, 0, 0);
    anim.DrawFrame(4, 0, 0);
    EXPECT_EQ(anim.frame, 2);
}

TEST_F(Stepping, FlipTogglesReturnTheNewValue) {
    CGridAnimation grid;
    CAnimation pictures;
    EXPECT_EQ(grid.ToggleFlipX(), 1);
    EXPECT_EQ(grid.ToggleFlipX(), 0);
    EXPECT_EQ(grid.ToggleFlipY(), 1);
    EXPECT_EQ(grid.flipX, 0);
    EXPECT_EQ(pictures.ToggleFlipX(), 1);
    EXPECT_EQ(pictures.ToggleFlipY(), 1);
    EXPECT_EQ(pictures.ToggleFlipY(), 0);
    EXPECT_EQ(pictures.flipX, 1);
}

TEST_F(Stepping, LastGridAnimationDecidesTheGridsBlend) {
    CPictureGrid grid;
    CGridAnimation first;
    CGridAnimation second;
    second.SetGridOption(0);
    first.SetGrid(&grid);
    EXPECT_EQ(grid.GetBlend(), 1);
    second.SetGrid(&grid);
    EXPECT_EQ(grid.GetBlend(), 0);
    first.SetGridOption(1);
    EXPECT_EQ(grid.GetBlend(), 1);
}

}  // namespace
