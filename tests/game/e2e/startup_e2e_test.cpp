// The real start-up and shutdown in a real window, in the platform's test mode: WinMain with a
// scripted start dialog over a program folder that holds the build's generated pictures and
// sounds, a frame callback that plays the user, and checks of what each step left behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/k_graphic.h"
#include "engine/k_input.h"
#include "engine/k_sound.h"
#include "engine/k_text.h"
#include "engine/k_window.h"
#include "game/control/input_hook.h"
#include "game/control/screen.h"
#include "game/drawing/fonts.h"
#include "game/startup/program_globals.h"
#include "game/startup/start_dialog.h"
#include "game/ui/interface.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "platform/entry.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/test_video.h"
#include "platform/win32.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using plat::test::DialogAction;
using plat::test::DialogActionType;

namespace {

const std::string kBuild = SQ_BINARY_DIR;

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool AssetsGenerated() {
    for (const char* name : {"images/standard8pt.tga", "images/standard16pt.tga",
                             "images/tiles2.png", "sounds/squadling.ogg", "data/startdialog.png"}) {
        if (!fs::exists(kBuild + "/" + name)) return false;
    }
    return true;
}

// Pixels of the back buffer that are not black.
int LitPixels() {
    std::vector<uint8_t> rgba;
    int w = 0;
    int h = 0;
    if (!plat::test::ReadBackBuffer(&rgba, &w, &h)) return -1;
    int lit = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i] > 8 || rgba[i + 1] > 8 || rgba[i + 2] > 8) ++lit;
    }
    return lit;
}

// A program folder of the test's own: the build's pictures and sounds linked in, and a data
// folder of its own (so the settings the run writes stay here) with the picture and the help
// page linked in. The documents folder is another temporary folder.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AssetsGenerated()) GTEST_SKIP() << "the build has not generated its assets";
        plat::test::Enable();
        plat::test::ResetSystem();
        plat::test::ResetVideo();
        ASSERT_FALSE(temp.Path().empty());
        root = temp.Path();
        program = root + "/program";
        documents = root + "/documents";
        fs::create_directories(program + "/data");
        fs::create_directories(documents);
        fs::create_directory_symlink(kBuild + "/images", program + "/images");
        fs::create_directory_symlink(kBuild + "/sounds", program + "/sounds");
        fs::create_directory_symlink(kBuild + "/data/help", program + "/data/help");
        fs::create_symlink(kBuild + "/data/startdialog.png", program + "/data/startdialog.png");
        plat::test::SetModulePath((program + "/squadlings").c_str());
        plat::test::SetDocumentsFolder(documents.c_str());
        g_windowed = 1;
        g_gamepad = 0;
        g_screen.state = kStateIntro;
        g_screen.nextState = kStateNone;
    }
    void TearDown() override {
        plat::test::SetFrameCallback({});
        plat::test::SetDialogScript({});
        plat::test::ClearFakeDisplayModes();
        plat::test::SetModulePath(nullptr);
        plat::test::SetDocumentsFolder(nullptr);
        // The fonts live to the end of a real run; a test that runs the game again in the
        // same process drops them here, after their window is gone.
        for (KText** font : {&g_font, &g_font16, &g_font8b}) {
            delete *font;
            *font = nullptr;
        }
    }

    const sqtest::TempFolder temp{"sq-e2e"};
    std::string root;
    std::string program;
    std::string documents;
};

// What the frame callback saw while the game ran.
struct Seen {
    int frames = 0;
    int splashFrame = -1;  // the first frame presented after the game object exists
    int splashLitPixels = -1;
    int splashState = 0;
    bool hookedDuringLoop = true;
    bool cursorHiddenDuringLoop = true;
    bool loadedDuringLoop = true;
    int frameTimeMs = -1;
    int firstMenuFrame = -1;
    int menuLitPixels = -1;
    int introCounterAfterClick = -1;
};

constexpr int kClickFrame = 5;
constexpr int kGiveUpFrame = 1500;

}  // namespace

TEST_F(ProgramRun, PlayStartsTheGameReachesTheMenuAndShutsDownCleanly) {
    plat::test::SetDialogScript({{DialogActionType::Click, kPlayButtonId, false}});
    Seen seen;
    plat::test::SetFrameCallback([&](int frameNo) {
        seen.frames = frameNo + 1;
        if (!g_game) return;  // the window's own first black frame
        if (seen.splashFrame < 0) {
            seen.splashFrame = frameNo;
            seen.splashLitPixels = LitPixels();
            seen.splashState = g_screen.state;
            return;
        }
        // From here on the main loop runs.
        seen.hookedDuringLoop = seen.hookedDuringLoop && g_messageHook == GameMessageHook;
        seen.cursorHiddenDuringLoop = seen.cursorHiddenDuringLoop && !plat::test::CursorVisible();
        seen.loadedDuringLoop = seen.loadedDuringLoop && g_font && g_font16 && g_font8b &&
                                g_game->sounds.size() == kSoundSlotCount &&
                                g_game->musicTrack == 0 && g_game->music &&
                                g_game->music->IsPlaying() && g_tileWidth == 32 &&
                                g_tileHeight == 32 && g_tileScale == 1.0f && g_window;
        seen.frameTimeMs = static_cast<int>(g_frameTimeMs);
        if (frameNo == kClickFrame) plat::test::Click(240, 200);
        if (frameNo == kClickFrame + 2) seen.introCounterAfterClick = g_interface.introCounter;
        if (g_screen.state == kStateMainMenu && seen.firstMenuFrame < 0) {
            seen.firstMenuFrame = frameNo;
            seen.menuLitPixels = LitPixels();
            // Escape in the main menu quits.
            plat::test::Key(w32::VK_ESCAPE);
        }
        if (frameNo == kGiveUpFrame) plat::test::PostClose();
    });

    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 10), 0);

    // The start-up ran in full: the window, the splash frame and then the main loop.
    ASSERT_GE(seen.splashFrame, 1);
    // The splash frame shows the intro screen from the interface's pictures and first font.
    EXPECT_EQ(seen.splashState, kStateIntro);
    EXPECT_GT(seen.splashLitPixels, 1000);
    EXPECT_GT(seen.frames, seen.splashFrame + kClickFrame);
    EXPECT_TRUE(seen.hookedDuringLoop);
    EXPECT_TRUE(seen.cursorHiddenDuringLoop);
    EXPECT_TRUE(seen.loadedDuringLoop);
    EXPECT_EQ(seen.frameTimeMs, 20);
    EXPECT_EQ(g_screenWidth, 480);
    EXPECT_EQ(g_screenHeight, 415);
    // The click on the intro reached the game through the window's messages.
    EXPECT_GE(seen.introCounterAfterClick, 140);
    // The intro led to the main menu, drawn, and Escape there ended the run.
    EXPECT_GE(seen.firstMenuFrame, 0);
    EXPECT_GT(seen.menuLitPixels, 1000);
    EXPECT_LT(seen.frames, kGiveUpFrame);

    // Shutdown: hook removed, game object and window gone, cursor back.
    EXPECT_EQ(g_messageHook, nullptr);
    EXPECT_EQ(g_game, nullptr);
    EXPECT_EQ(g_window, nullptr);
    EXPECT_EQ(g_hwnd, nullptr);
    EXPECT_TRUE(plat::test::CursorVisible());
    // Files: the progress made at start, the settings the dialog stored.
    EXPECT_EQ(ReadAll(documents + "/sqlevel.raw"), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(ReadAll(program + "/data/fullscreen.stt"), Bytes{1});
    EXPECT_EQ(ReadAll(program + "/data/gamepad.stt"), Bytes{0});
}

TEST_F(ProgramRun, QuitInTheDialogEndsBeforeAnyWindow) {
    plat::test::SetDialogScript({{DialogActionType::Click, kQuitButtonId, false}});
    const int swapsBefore = plat::test::SwapCount();
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 10), 0);
    EXPECT_EQ(plat::test::SwapCount(), swapsBefore);
    EXPECT_EQ(g_window, nullptr);
    EXPECT_EQ(g_game, nullptr);
    EXPECT_EQ(g_hwnd, nullptr);
    // No game object was built, so no progress file was made; the settings were stored.
    EXPECT_FALSE(fs::exists(documents + "/sqlevel.raw"));
    EXPECT_EQ(ReadAll(program + "/data/fullscreen.stt"), Bytes{1});
}

TEST_F(ProgramRun, FullScreenSwitchesTheDisplayAndGivesItBack) {
    plat::test::SetFakeDisplayModes({{1024, 768, 60, 24}, {640, 480, 75, 16}, {640, 480, 60, 16}});
    plat::test::SetDialogScript({{DialogActionType::SetCheck, kFullScreenBoxId, true},
                                 {DialogActionType::Click, kPlayButtonId, false}});
    bool pendingDuringLoop = false;
    plat::test::DisplayMode mode{};
    plat::test::SetFrameCallback([&](int frameNo) {
        if (!g_game || frameNo < 3) return;
        if (frameNo == 3) {
            pendingDuringLoop = plat::test::PendingFullScreenMode(&mode);
            plat::test::PostClose();
        }
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 10), 0);
    ASSERT_TRUE(pendingDuringLoop);
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.height, 480);
    EXPECT_EQ(mode.refreshHz, 75);
    EXPECT_EQ(g_screenWidth, 640);
    EXPECT_EQ(g_screenHeight, 480);
    EXPECT_FALSE(plat::test::PendingFullScreenMode(&mode));
    EXPECT_EQ(ReadAll(program + "/data/fullscreen.stt"), Bytes{0});
}
