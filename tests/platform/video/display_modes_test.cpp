// Display-mode matching and switching against a fake display: the engine's two tries (with
// 75 Hz, then without a frequency), depth-only requests, restoring, and the screen metrics.
#include <gtest/gtest.h>

#include "platform/test_mode.h"
#include "platform/test_video.h"
#include "platform/win32.h"

using namespace w32;
using plat::test::DisplayMode;

namespace {

// Installs a known mode list around each test, because the fake display is state shared by the
// whole process. The first entry serves as the desktop mode, 1024x768 with a frequency of 0.
// 640x480 exists only at 60 Hz, while 800x600 exists at 75 and 60, which lets the tests tell a
// matched frequency from a missing one.
class DisplayModes : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::ResetVideo();
        plat::test::SetFakeDisplayModes(
            {{1024, 768, 0, 24}, {640, 480, 60, 24}, {800, 600, 75, 24}, {800, 600, 60, 24}});
    }
    void TearDown() override { plat::test::ResetVideo(); }

    // Builds a zeroed record in which the fields mask says which members form the request. The
    // numbers are stored whatever the mask holds, so a test that wants a frequency matched must
    // also pass its flag.
    static DEVMODEA Request(DWORD fields, int w, int h, int bpp, int hz) {
        DEVMODEA dm{};
        dm.dmSize = sizeof(dm);
        dm.dmFields = fields;
        dm.dmPelsWidth = static_cast<DWORD>(w);
        dm.dmPelsHeight = static_cast<DWORD>(h);
        dm.dmBitsPerPel = static_cast<DWORD>(bpp);
        dm.dmDisplayFrequency = static_cast<DWORD>(hz);
        return dm;
    }
};

// Size and depth without a frequency; tests add DM_DISPLAYFREQUENCY when the rate must match too.
constexpr DWORD kSized = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;

TEST_F(DisplayModes, RequestsMatchSizeAndFrequencyButNotDepth) {
    struct Case {
        DWORD fields;
        int w, h, bpp, hz;
        LONG result;
        bool pending;
        int pendingW, pendingH, pendingHz;
    };
    // The first two rows show the effect of the frequency flag: 640x480 at 75 Hz is refused
    // because the list has only 60, and without the flag the 60 Hz entry is taken. Asking for 16
    // or 32 bits still succeeds although the entries say 24. A depth-only request succeeds but
    // leaves no mode pending, and adding a frequency flag to it makes it fail.
    const Case cases[] = {
        {kSized | DM_DISPLAYFREQUENCY, 640, 480, 16, 75, DISP_CHANGE_BADMODE, false, 0, 0, 0},
        {kSized, 640, 480, 16, 0, DISP_CHANGE_SUCCESSFUL, true, 640, 480, 60},
        {kSized | DM_DISPLAYFREQUENCY, 800, 600, 16, 75, DISP_CHANGE_SUCCESSFUL, true, 800, 600,
         75},
        {kSized | DM_DISPLAYFREQUENCY, 800, 600, 32, 60, DISP_CHANGE_SUCCESSFUL, true, 800, 600,
         60},
        {kSized, 1280, 1024, 16, 0, DISP_CHANGE_BADMODE, false, 0, 0, 0},
        {DM_BITSPERPEL | DM_DISPLAYFREQUENCY, 0, 0, 16, 0, DISP_CHANGE_BADMODE, false, 0, 0, 0},
        {DM_BITSPERPEL, 0, 0, 24, 0, DISP_CHANGE_SUCCESSFUL, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case starts afresh, since a mode left pending by the previous row would break the
        // rows that expect none. The list is installed again after the reset.
        plat::test::ResetVideo();
        plat::test::SetFakeDisplayModes(
            {{1024, 768, 0, 24}, {640, 480, 60, 24}, {800, 600, 75, 24}, {800, 600, 60, 24}});
        DEVMODEA dm = Request(c.fields, c.w, c.h, c.bpp, c.hz);
        EXPECT_EQ(ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN), c.result) << c.w << "x" << c.h;
        DisplayMode pending{};
        ASSERT_EQ(plat::test::PendingFullScreenMode(&pending), c.pending) << c.w << "x" << c.h;
        // The pending sizes in the table mean something only when a mode is pending.
        if (!c.pending) continue;
        EXPECT_EQ(pending.width, c.pendingW);
        EXPECT_EQ(pending.height, c.pendingH);
        EXPECT_EQ(pending.refreshHz, c.pendingHz);
    }
}

TEST_F(DisplayModes, TheEnginesSecondTryWithoutFrequencySucceeds) {
    DEVMODEA current{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
    DEVMODEA first = Request(kSized | DM_DISPLAYFREQUENCY, 640, 480, 16, 75);
    ASSERT_EQ(ChangeDisplaySettingsA(&first, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    // Reading the current settings between the tries checks that a refused mode leaves the display
    // usable for the second one.
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
    DEVMODEA second = Request(kSized, 640, 480, 16, 0);
    ASSERT_EQ(ChangeDisplaySettingsA(&second, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // The screen the window is centred on is now the mode's.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmPelsWidth, 640u);
    // The request named no frequency, so 60 comes from the matching list entry.
    EXPECT_EQ(current.dmDisplayFrequency, 60u);
}

TEST_F(DisplayModes, RestoringGivesBackTheDesktopAndIsIdempotent) {
    DEVMODEA dm = Request(kSized, 800, 600, 16, 0);
    ASSERT_EQ(ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // Setting the same mode twice must not stack: the single restore below has to undo both.
    ASSERT_EQ(ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(plat::test::PendingFullScreenMode(nullptr));
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(plat::test::PendingFullScreenMode(nullptr));
    // Restoring with nothing pending also succeeds, so callers may restore without tracking
    // whether they switched.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // No game window: nothing was switched.
    EXPECT_EQ(plat::test::FullScreenSwitchCount(), 0);
}

TEST_F(DisplayModes, TestFlagChecksWithoutSwitching) {
    DEVMODEA dm = Request(kSized, 640, 480, 16, 0);
    EXPECT_EQ(ChangeDisplaySettingsA(&dm, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
    // CDS_TEST only asks whether the mode would be accepted, so nothing may be left pending.
    EXPECT_FALSE(plat::test::PendingFullScreenMode(nullptr));
}

TEST_F(DisplayModes, EnumerationListsTheModesThenStops) {
    DEVMODEA dm{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm));
    // The record was zeroed before the call, so this size was filled in by the call itself.
    EXPECT_EQ(dm.dmSize, 148);
    EXPECT_EQ(dm.dmPelsWidth, 1024u);
    EXPECT_EQ(dm.dmPelsHeight, 768u);
    EXPECT_EQ(dm.dmBitsPerPel, 24u);
    EXPECT_NE(dm.dmFields & DM_PELSWIDTH, 0u);
    // Each call overwrites dm, so after the loop it holds index 3, the last entry: 800x600 at 60
    // Hz. Index 4 is then one past the end.
    for (DWORD i = 0; i < 4; ++i) EXPECT_TRUE(EnumDisplaySettingsA(nullptr, i, &dm)) << i;
    EXPECT_EQ(dm.dmPelsWidth, 800u);
    EXPECT_EQ(dm.dmDisplayFrequency, 60u);
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 4, &dm));
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, nullptr));
}

TEST_F(DisplayModes, AnEmptyDisplayOffersNothing) {
    // Replaces the list installed by SetUp. With no first entry there is no current mode, so even
    // the screen width falls to 0.
    plat::test::SetFakeDisplayModes({});
    DEVMODEA dm = Request(kSized, 640, 480, 16, 0);
    EXPECT_EQ(ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
}

}  // namespace
