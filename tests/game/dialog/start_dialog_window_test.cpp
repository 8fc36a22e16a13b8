// The real start dialog in a real window, played with real X input from a second thread (a
// click at the centre of each control, Tab, Space, Enter, Escape, Alt+F4) while the program
// runs the dialog as it does at start-up; what it stores, returns and opens is checked after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/k_misc_tools.h"
#include "game/startup/start_dialog.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "tests/game/dialog/x_error_probe.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_input.h"

namespace fs = std::filesystem;

namespace {

const std::string kBuild = SQ_BINARY_DIR;
const char* const kCaption = "Welcome to Squadlings!";
// The generated start picture's size in pixels.
constexpr int kPictureW = 160;
constexpr int kPictureH = 120;

struct Point {
    int x;
    int y;
};

struct Box {
    int left, top, right, bottom;
    Point Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool Holds(int x, int y) const { return x >= left && y >= top && x < right && y < bottom; }
};

// A control's rectangle in the dialog's drawing area: dialog units at base units 6 x 13; the
// picture fits its picture and its one-pixel sunken frame.
Box ControlBox(int id) {
    for (const plat::DialogControlTemplate& c : StartDialogTemplate().controls) {
        if (c.id != id) continue;
        Box b{c.x * 6 / 4, c.y * 13 / 8, (c.x + c.cx) * 6 / 4, (c.y + c.cy) * 13 / 8};
        if (c.type == plat::DialogControlType::StaticBitmap) {
            b.right = b.left + kPictureW + 2;
            b.bottom = b.top + kPictureH + 2;
        }
        return b;
    }
    ADD_FAILURE() << "no control " << id;
    return {0, 0, 0, 0};
}

// Asks until done says yes or the time is up; the time is the clock's, however long each
// asking takes. Whether done said yes.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// One thing the player does: a click at a point of the drawing area, or a key.
struct Input {
    Point at{-1, -1};
    std::string key;
    std::vector<std::string> modifiers;
};

Input ClickAt(Point p) {
    return {p, "", {}};
}
Input ClickOn(int id) {
    return ClickAt(ControlBox(id).Centre());
}
Input Press(const std::string& key, const std::vector<std::string>& modifiers = {}) {
    return {{-1, -1}, key, modifiers};
}
const Input kTab = Press("Tab");
const Input kShiftTab = Press("Tab", {"Shift_L"});
const Input kSpace = Press("space");
const Input kEnter = Press("Return");
const Input kEscape = Press("Escape");
const Input kAltF4 = Press("F4", {"Alt_L"});

using Picture = sqtest::XInput::Picture;

const uint8_t* PixelOf(const Picture& p, int x, int y) {
    return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
}

bool IsGrey(const Picture& p, int x, int y, int level) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return false;
    const uint8_t* px = PixelOf(p, x, y);
    return px[0] == level && px[1] == level && px[2] == level;
}

// With SQ_SCREENSHOT_DIR set, keeps what the window showed as a PPM picture to look at.
void KeepScreenshot(const Picture& p, const std::string& name) {
    const char* dir = std::getenv("SQ_SCREENSHOT_DIR");
    if (!dir || p.rgba.empty()) return;
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << p.width << " " << p.height << "\n255\n";
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        out.write(reinterpret_cast<const char*>(&p.rgba[i]), 3);
}

// One run of the dialog and what it leaves behind.
struct Case {
    const char* what;
    std::vector<Input> inputs;
    bool started;     // what RunStartDialog returned
    int stored;       // the byte of the full-screen setting afterwards: 1 windowed, 0 full
    int pagesOpened;  // help pages the opener was asked for
};

// A program folder with the generated start picture and a help page, and a page opener of
// our own first on the PATH that notes each page it is asked to open.
class StartDialogWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
        if (!fs::exists(kBuild + "/data/startdialog.png")) GTEST_SKIP() << "assets not built";
        ASSERT_TRUE(x.Ok()) << "no XTest on the display";
        plat::test::Disable();
        ASSERT_FALSE(temp.Path().empty());
        folder = temp.Path();
        fs::create_directories(folder + "/data/help");
        fs::create_directories(folder + "/bin");
        fs::copy_file(kBuild + "/data/startdialog.png", folder + "/data/startdialog.png");
        std::ofstream(folder + "/data/help/index.html") << "<html></html>\n";
        const std::string opener = folder + "/bin/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << folder << "/opened.log'\n";
        fs::permissions(opener, fs::perms::owner_all);
        path.emplace("PATH", (folder + "/bin:" + std::getenv("PATH")).c_str());
        plat::test::SetModulePath((folder + "/squadlings").c_str());
        g_windowed = 1;
        g_gamepad = 0;
    }
    void TearDown() override {
        plat::test::SetModulePath(nullptr);
        KMiscTools::InitModuleFolder();
        path.reset();
    }

    // Runs the start dialog as the program does while `play` drives its window from another
    // thread. `play` gets the window and the screen position of its drawing area once the
    // window has the keyboard focus and shows its first frame. A dialog still open a while
    // after the last input is closed as a window manager would close it, and that counts as
    // a failure; one that will not close even so ends the test program with a message, so a
    // failed case never hangs. Every wait is bounded by the clock, however busy the machine.
    bool Run(const std::function<void(unsigned long window, Point origin)>& play) {
        std::atomic<bool> ended{false};
        std::string trouble;
        std::thread player([&] {
            const unsigned long window = x.WaitForWindow(kCaption, 20000);
            Point origin{0, 0};
            if (!window) {
                trouble = "the dialog's window never showed";
            } else if (!x.WaitForFocus(window, 10000)) {
                trouble = "the dialog's window never had the keyboard focus";
            } else if (!x.Origin(window, &origin.x, &origin.y)) {
                trouble = "no position for the dialog's window";
            } else if (Shown(window).rgba.empty()) {
                trouble = "the dialog's window never showed its buttons";
            } else {
                play(window, origin);
            }
            if (WaitUntil([&] { return ended.load(); }, 15000)) return;
            if (trouble.empty()) trouble = "the dialog was still open after the last input";
            CloseUntilEnded(ended);
        });
        const bool started = RunStartDialog();
        ended = true;
        player.join();
        EXPECT_EQ(trouble, "");
        // The next run looks for its window by the same title: this one must be gone first.
        EXPECT_TRUE(x.WaitForNoWindow(kCaption, 10000)) << "the closed dialog's window stayed";
        return started;
    }

    // Closes whatever dialog is open until the run ends; on a busy machine its window may
    // only show now.
    void CloseUntilEnded(const std::atomic<bool>& ended) {
        const bool closed = WaitUntil(
            [&] {
                const unsigned long open = x.WaitForWindow(kCaption, 500);
                if (open) x.RequestClose(open);
                return ended.load();
            },
            30000);
        if (closed) return;
        std::fprintf(stderr, "the start dialog would not close; the test program ends here\n");
        std::fflush(stderr);
        std::_Exit(1);
    }

    // Plays the inputs one after another, clicks at points of the drawing area.
    bool Play(const std::vector<Input>& inputs) {
        return Run([&](unsigned long, Point origin) {
            for (const Input& in : inputs) {
                if (in.key.empty())
                    x.Click(origin.x + in.at.x, origin.y + in.at.y);
                else
                    EXPECT_TRUE(x.Key(in.key, in.modifiers)) << "no key " << in.key;
            }
        });
    }

    // What the window shows once it has drawn itself (its buttons' face is on screen); an
    // empty picture when it never does.
    Picture Shown(unsigned long window) {
        const Box quit = ControlBox(kQuitButtonId);
        Picture p;
        if (WaitUntil(
                [&] {
                    p = x.Capture(window);
                    return IsGrey(p, quit.left + 4, quit.top + 4, 225);
                },
                10000))
            return p;
        return Picture{};
    }

    int StoredWindowed() const {
        std::ifstream in(folder + "/data/fullscreen.stt", std::ios::binary);
        const int byte = in.get();
        return in ? byte : -1;
    }

    // The pages the opener was asked for; it runs on its own, so a wait for `expected`.
    std::vector<std::string> OpenedPages(size_t expected) const {
        std::vector<std::string> lines;
        WaitUntil(
            [&] {
                lines.clear();
                std::ifstream in(folder + "/opened.log");
                for (std::string line; std::getline(in, line);) lines.push_back(line);
                return lines.size() >= expected;
            },
            10000);
        return lines;
    }

    // Each case is a run of its own, from the first start (no settings file).
    void PlayCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            fs::remove(folder + "/opened.log");
            fs::remove(folder + "/data/fullscreen.stt");
            g_windowed = 1;
            EXPECT_EQ(Play(c.inputs), c.started);
            EXPECT_EQ(StoredWindowed(), c.stored);
            const std::vector<std::string> pages = OpenedPages(static_cast<size_t>(c.pagesOpened));
            EXPECT_EQ(pages.size(), static_cast<size_t>(c.pagesOpened));
            for (const std::string& page : pages) EXPECT_EQ(page, folder + "/data/help/index.html");
        }
    }

    sqtest::XInput x;
    const sqtest::TempFolder temp{"sq-dialog-window"};
    std::string folder;
    std::optional<sqtest::ScopedEnv> path;
};

TEST_F(StartDialogWindow, AClickAtTheCentreOfEachControlReachesIt) {
    const Box quit = ControlBox(kQuitButtonId);
    const Box box = ControlBox(kFullScreenBoxId);
    const std::vector<Case> cases = {
        {"help opens the page and the dialog stays",
         {ClickOn(kHelpButtonId), ClickOn(kQuitButtonId)},
         false,
         1,
         1},
        {"help twice opens it twice",
         {ClickOn(kHelpButtonId), ClickOn(kHelpButtonId), ClickOn(kQuitButtonId)},
         false,
         1,
         2},
        {"quit", {ClickOn(kQuitButtonId)}, false, 1, 0},
        {"the left part of quit", {ClickAt({quit.left + 2, quit.Centre().y})}, false, 1, 0},
        {"play", {ClickOn(kPlayButtonId)}, true, 1, 0},
        {"the check box, then play",
         {ClickOn(kFullScreenBoxId), ClickOn(kPlayButtonId)},
         true,
         0,
         0},
        {"the check box's square, then play",
         {ClickAt({box.left + 6, box.Centre().y}), ClickOn(kPlayButtonId)},
         true,
         0,
         0},
        {"the picture takes no click",
         {ClickOn(kStartPictureId), ClickOn(kPlayButtonId)},
         true,
         1,
         0},
    };
    PlayCases(cases);
}

TEST_F(StartDialogWindow, AMissingPictureLeavesAnEmptyFrameThatClicksPassThrough) {
    // Without its picture the control keeps the template's 131 x 120 dialog units, which lie
    // over Help, the check box and the left of Quit: clicks there still reach them.
    fs::remove(folder + "/data/startdialog.png");
    const Box quit = ControlBox(kQuitButtonId);
    const Box box = ControlBox(kFullScreenBoxId);
    PlayCases({
        {"help", {ClickOn(kHelpButtonId), ClickOn(kQuitButtonId)}, false, 1, 1},
        {"the check box's square, then play",
         {ClickAt({box.left + 6, box.Centre().y}), ClickOn(kPlayButtonId)},
         true,
         0,
         0},
        {"the left part of quit", {ClickAt({quit.left + 2, quit.Centre().y})}, false, 1, 0},
    });
}

TEST_F(StartDialogWindow, ThePictureAndItsSunkenFrameFitThePicture) {
    Picture shown;
    Run([&](unsigned long window, Point origin) {
        shown = Shown(window);
        const Box quit = ControlBox(kQuitButtonId);
        x.Click(origin.x + quit.Centre().x, origin.y + quit.Centre().y);
    });
    KeepScreenshot(shown, "start_dialog");
    ASSERT_FALSE(shown.rgba.empty());
    const Box picture = ControlBox(kStartPictureId);
    // The frame: shadow above and left of the picture, light below and right of it.
    const int midX = (picture.left + picture.right) / 2;
    const int midY = (picture.top + picture.bottom) / 2;
    EXPECT_TRUE(IsGrey(shown, midX, picture.top, 160));
    EXPECT_TRUE(IsGrey(shown, picture.left, midY, 160));
    EXPECT_TRUE(IsGrey(shown, midX, picture.bottom - 1, 255));
    EXPECT_TRUE(IsGrey(shown, picture.right - 1, midY, 255));
    // Where the template's 131 x 120 dialog units would have put the frame's right and bottom
    // lines, there is only the dialog's face.
    const int templateRight = (5 + 131) * 6 / 4 - 1;
    const int templateBottom = (10 + 120) * 13 / 8 - 1;
    EXPECT_TRUE(IsGrey(shown, templateRight, midY, 240));
    EXPECT_TRUE(IsGrey(shown, midX, templateBottom, 240));
}

// The rectangle (in the drawing area) holding every pixel that differs between two pictures of
// the window; empty (right <= left) when they are the same.
Box Changed(const Picture& a, const Picture& b) {
    Box changed{b.width, b.height, 0, 0};
    if (a.width != b.width || a.height != b.height) return {0, 0, b.width, b.height};
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            if (std::memcmp(PixelOf(a, x, y), PixelOf(b, x, y), 3) == 0) continue;
            changed = {std::min(changed.left, x), std::min(changed.top, y),
                       std::max(changed.right, x + 1), std::max(changed.bottom, y + 1)};
        }
    }
    return changed;
}

// Whether any pixel inside `box` differs.
bool ChangedIn(const Picture& a, const Picture& b, const Box& box) {
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (std::memcmp(PixelOf(a, x, y), PixelOf(b, x, y), 3) != 0) return true;
    return false;
}

// Whether every changed pixel lies in one of the boxes.
bool ChangedOnlyIn(const Picture& a, const Picture& b, const std::vector<Box>& boxes) {
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            if (std::memcmp(PixelOf(a, x, y), PixelOf(b, x, y), 3) == 0) continue;
            bool held = false;
            for (const Box& box : boxes) held = held || box.Holds(x, y);
            if (!held) return false;
        }
    }
    return true;
}

// Whether the push button shows the dark default border: its outermost top line is black,
// where a plain button shows its light edge.
bool ShowsDefaultBorder(const Picture& p, int id) {
    const Box b = ControlBox(id);
    return IsGrey(p, b.Centre().x, b.top, 0);
}

const int kPushButtons[] = {kQuitButtonId, kPlayButtonId, kHelpButtonId};

// The push buttons that show the default border, by name, for messages.
std::string DefaultBorders(const Picture& p) {
    std::string shown;
    for (int id : kPushButtons) {
        if (!ShowsDefaultBorder(p, id)) continue;
        shown += shown.empty() ? "" : ", ";
        shown += id == kQuitButtonId ? "quit" : id == kPlayButtonId ? "play" : "help";
    }
    return shown.empty() ? "none" : shown;
}

TEST_F(StartDialogWindow, TheFocusMarkAndTheDefaultBorderFollowTheFocus) {
    // The focus starts on the check box and runs box, Quit, Play, Help in template order. The
    // dark default border is on the push button with the focus, and back on Play (the
    // template's default) while the box has it: one button at a time shows it.
    struct Step {
        const char* what;
        Input key;
        int focus;
        int defaultButton;
    };
    const Step steps[] = {
        {"the start", Press(""), kFullScreenBoxId, kPlayButtonId},
        {"tab to quit", kTab, kQuitButtonId, kQuitButtonId},
        {"tab to play", kTab, kPlayButtonId, kPlayButtonId},
        {"tab to help", kTab, kHelpButtonId, kHelpButtonId},
        {"tab round to the box", kTab, kFullScreenBoxId, kPlayButtonId},
        {"shift+tab back to help", kShiftTab, kHelpButtonId, kHelpButtonId},
    };
    auto bordersAsIn = [](const Picture& p, const Step& step) {
        for (int id : kPushButtons)
            if (ShowsDefaultBorder(p, id) != (id == step.defaultButton)) return false;
        return true;
    };
    std::vector<Picture> shots;
    Run([&](unsigned long window, Point) {
        for (const Step& step : steps) {
            if (!step.key.key.empty()) x.Key(step.key.key, step.key.modifiers);
            // Every step moves the default border: the frame that shows it in its new place
            // is the one that shows the step (bounded, so a border that never moves fails).
            Picture now;
            WaitUntil(
                [&] {
                    now = x.Capture(window);
                    return bordersAsIn(now, step);
                },
                3000);
            shots.push_back(now);
        }
        x.Key(kAltF4.key, kAltF4.modifiers);
    });
    ASSERT_EQ(shots.size(), std::size(steps));
    for (size_t i = 0; i < shots.size(); ++i) {
        ASSERT_FALSE(shots[i].rgba.empty());
        KeepScreenshot(shots[i], "start_dialog_focus_" + std::to_string(i));
    }
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_TRUE(bordersAsIn(shots[i], steps[i]))
            << "the default border is on: " << DefaultBorders(shots[i]);
        if (i == 0) continue;
        // The focus mark leaves the old control and shows on the new one; nothing changes
        // but the focus mark and the default border.
        const Box from = ControlBox(steps[i - 1].focus);
        const Box to = ControlBox(steps[i].focus);
        EXPECT_TRUE(ChangedIn(shots[i - 1], shots[i], from)) << "the old mark stays";
        EXPECT_TRUE(ChangedIn(shots[i - 1], shots[i], to)) << "no new mark";
        EXPECT_TRUE(ChangedOnlyIn(shots[i - 1], shots[i],
                                  {from, to, ControlBox(steps[i - 1].defaultButton),
                                   ControlBox(steps[i].defaultButton)}));
    }
    // Round to the box, the window looks as it did at the start; back on Help, as it did the
    // first time Help had the focus.
    EXPECT_EQ(Changed(shots[0], shots[4]).right, 0);
    EXPECT_EQ(Changed(shots[3], shots[5]).right, 0);
}

TEST_F(StartDialogWindow, KeysMoveTheFocusAndPressTheFocusedControl) {
    // The focus starts on the check box and runs box, Quit, Play, Help in template order.
    // Enter presses the push button with the focus, and Play while the box has it.
    const std::vector<Case> cases = {
        {"space toggles the box, enter plays", {kSpace, kEnter}, true, 0, 0},
        {"tab to quit, space", {kTab, kSpace}, false, 1, 0},
        {"tab to quit, enter", {kTab, kEnter}, false, 1, 0},
        {"tab tab to play, space", {kTab, kTab, kSpace}, true, 1, 0},
        {"tab three times to help, space, alt+f4 closes",
         {kTab, kTab, kTab, kSpace, kAltF4},
         false,
         1,
         1},
        {"tab three times to help, enter opens the page, alt+f4 closes",
         {kTab, kTab, kTab, kEnter, kAltF4},
         false,
         1,
         1},
        {"enter twice on help, then tab round to the box, enter plays",
         {kShiftTab, kEnter, kEnter, kTab, kEnter},
         true,
         1,
         2},
        {"the box checked, to quit and back, enter plays",
         {kSpace, kTab, kShiftTab, kEnter},
         true,
         0,
         0},
        {"tab four times wraps to the box", {kTab, kTab, kTab, kTab, kSpace, kEnter}, true, 0, 0},
        {"shift+tab wraps back to help", {kShiftTab, kSpace, kAltF4}, false, 1, 1},
        {"shift+tab twice reaches play", {kShiftTab, kShiftTab, kSpace}, true, 1, 0},
        {"escape leaves the dialog open", {kEscape, kEscape, kEnter}, true, 1, 0},
        {"alt+f4 closes as quit does, whatever was checked", {kSpace, kAltF4}, false, 1, 0},
        {"a click moves the focus", {kTab, ClickOn(kFullScreenBoxId), kSpace, kEnter}, true, 1, 0},
        {"a click on help moves the default border there, enter opens the page again",
         {ClickOn(kHelpButtonId), kEnter, kAltF4},
         false,
         1,
         2},
    };
    PlayCases(cases);
}

// Xlib has one error handler for the whole process, which the dialog's display library sets
// and restores on the thread that runs the dialog. The helper that plays the dialog from
// another thread once set it too: on a busy machine the two chained into a loop through
// each other that never returned. The helper's own X errors (a window that has gone away)
// must stay its own, and the handler must stay what it was.
TEST(XInputHelper, KeepsItsXErrorsToItselfAndLeavesTheErrorHandlerAlone) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
    sqtest::InstallXErrorProbe();
    {
        sqtest::XInput x;
        ASSERT_TRUE(x.Ok()) << "no XTest on the display";
        // No window has this number: every request about it fails on the server.
        const unsigned long gone = 0x1FFFFFFF;
        Point at{0, 0};
        EXPECT_FALSE(x.Origin(gone, &at.x, &at.y));
        EXPECT_TRUE(x.Capture(gone).rgba.empty());
        EXPECT_FALSE(x.WaitForFocus(gone, 0));
        x.RequestClose(gone);
        EXPECT_EQ(x.WaitForWindow("no window is called this", 0), 0u);
        EXPECT_FALSE(x.Key("NoSuchKeyName"));
    }
    EXPECT_TRUE(sqtest::RestoreXErrorHandler()) << "the helper replaced the error handler";
    EXPECT_EQ(sqtest::XErrorsSeenByProbe(), 0) << "the helper's errors reached the handler";
}

}  // namespace
