// The menus of the real program, played with real X input (XTest pointer moves, clicks and
// keys) in an X server of its own at 640 x 480, in the window and in full screen: Escape from
// play after the in-game menu's "resume" brings the main menu's dialog, "back" answers on its
// last letter, and the last levels of a pack of 100 are reached with the arrow keys and the
// ">" word. What the game did is read from the window's pixels and from the progress file.
// The game is starved of time throughout, as on a busy machine: no input relies on a fixed
// time or on a still picture; each waits for the picture that shows it will be taken, or is
// given again while the picture shows it was not.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/glyph_tables.h"
#include "platform/imagekit.h"
#include "tests/support/real_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_input.h"
#include "tests/support/x_program.h"

namespace fs = std::filesystem;

namespace {

const std::string kBuild = SQ_BINARY_DIR;
constexpr int kTile = 32;
// Levels of the pack after the 42 built-in ones; the test plays the last but one.
constexpr int kPackLevels = 100;
constexpr int kLevelCount = 42 + kPackLevels;
constexpr int kChosenLevel = kLevelCount - 2;

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Asks until done says yes or the time is up; the time is the clock's, however long each
// asking takes.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        Sleep(100);
    }
    return done();
}

// The width of a text in the 16-point font, as the game measures it.
int Width16(const char* text) {
    int w = 0;
    for (const char* c = text; *c; ++c) {
        for (const auto& glyph : g_glyphs16pt) {
            if (glyph[0] == static_cast<unsigned char>(*c)) {
                w += glyph[5];
                break;
            }
        }
    }
    return w;
}

// Starves a running program as a busy machine does: stops it for stopMs out of every
// stopMs + runMs, until the object goes (which lets it run on).
class Starver {
public:
    Starver(pid_t pid, int stopMs, int runMs)
        : worker([this, pid, stopMs, runMs] {
              while (!done) {
                  kill(pid, SIGSTOP);
                  Sleep(stopMs);
                  kill(pid, SIGCONT);
                  Sleep(runMs);
              }
          }) {}
    ~Starver() {
        done = true;
        worker.join();
    }
    Starver(const Starver&) = delete;
    Starver& operator=(const Starver&) = delete;

private:
    std::atomic<bool> done{false};
    std::thread worker;
};

using Shot = sqtest::XInput::Picture;

const uint8_t* At(const Shot& s, int x, int y) {
    return &s.rgba[(static_cast<size_t>(y) * s.width + x) * 4];
}

class MenusInARealWindow : public testing::TestWithParam<bool> {
protected:
    bool FullScreen() const { return GetParam(); }
    int W() const { return FullScreen() ? 640 : 480; }
    int H() const { return FullScreen() ? 480 : 415; }

    void SetUp() override {
        ASSERT_FALSE(temp.Path().empty());
        program.emplace(kBuild, temp.Path());
        if (!program->Built() || !fs::exists(kBuild + "/images/maindialog.png"))
            GTEST_SKIP() << "the game and its pictures are not built";
        ASSERT_TRUE(server.Start()) << "no Xvfb";
        ASSERT_TRUE(program->LinkStartDialog());
        std::ofstream(program->Data() + "/fullscreen.stt", std::ios::binary)
            << static_cast<char>(FullScreen() ? 0 : 1);
        // A pack of small levels; every level up to the chosen one is open.
        std::ofstream pack(program->Folder() + "/levels.sq", std::ios::binary);
        for (int i = 0; i < kPackLevels; ++i) {
            pack << "width=3&height=2&map=5000,0,2500,1,1,1&axes=0&bullets=0&rockets=0&blocks=0"
                    "&pushes=0&kamikazes=0&info=A pack level.&moves=-1&name=Pack "
                 << i + 1 << "\n";
        }
        pack.close();
        WriteProgress(kChosenLevel);
        dialog = std::make_unique<plat::Image>((kBuild + "/images/maindialog.png").c_str(),
                                               plat::CXIMAGE_FORMAT_PNG);
        ASSERT_GT(dialog->GetWidth(), 0);
        fs::create_directories(kBuild + "/xinput_shots");

        setenv("DISPLAY", server.display.c_str(), 1);
        x = std::make_unique<sqtest::XInput>();
        ASSERT_TRUE(x->Ok()) << "no XTest on " << server.display;
        StartGame();
        ASSERT_NE(window, 0u) << "no game window";
        ASSERT_TRUE(x->Origin(window, &originX, &originY));
        ASSERT_GT(program->Pid(), 0);
        // The game is starved of time as on a busy machine: a still picture then says
        // nothing about whether a fade or a slide is over.
        busy = std::make_unique<Starver>(program->Pid(), 300, 150);
    }
    void TearDown() override {
        busy.reset();
        if (program && program->Pid() > 0) {
            program->Signal(SIGTERM);
            program->WaitForEnd(5000);
            program.reset();  // kills it if it is still running
        }
        x.reset();
    }

    void WriteProgress(int level) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(level), 0, 0, 0};
        std::ofstream(program->Documents() + "/sqlevel.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), 4);
    }
    int ReadProgress() {
        std::ifstream in(program->Documents() + "/sqlevel.raw", std::ios::binary);
        uint8_t bytes[4] = {0, 0, 0, 0};
        in.read(reinterpret_cast<char*>(bytes), 4);
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
    }

    void StartGame() {
        sqtest::RealProgram::Options options;
        options.display = server.display;
        ASSERT_TRUE(program->Start(options)) << "the game did not start";
        // The start dialog: Enter presses Play (the focus starts on the check box).
        window = sqtest::PressPlay(*x, 30000);
    }

    // Clicks until done says the click was taken, waiting up to eachMs for it after each
    // click: a click during a fade or a slide is not taken, and a busy machine can show a
    // still picture for a while in the middle of one. Only for clicks that do nothing where
    // they land while their effect is on its way (the fade that follows takes no clicks).
    bool ClickUntil(int cx, int cy, const std::function<bool()>& done, int eachMs = 3000,
                    int timeoutMs = 20000) {
        return WaitFor(
            [&] {
                Click(cx, cy);
                return WaitFor(done, eachMs);
            },
            timeoutMs);
    }
    // A left click at a client point of the game's window; a key pressed and released.
    void Click(int cx, int cy) {
        x->Click(originX + cx, originY + cy);
        Sleep(150);
    }
    void Key(const char* keysym) {
        x->Key(keysym);
        Sleep(150);
    }
    Shot Grab() { return x->Capture(window); }
    // The picture as a PPM in the build folder, for a look by eye.
    void Save(const Shot& s, const std::string& name) {
        std::ofstream out(kBuild + "/xinput_shots/" + name + "_" + std::to_string(W()) + "x" +
                              std::to_string(H()) + ".ppm",
                          std::ios::binary);
        out << "P6\n" << s.width << " " << s.height << "\n255\n";
        for (size_t i = 0; i + 3 < s.rgba.size(); i += 4)
            out.write(reinterpret_cast<const char*>(&s.rgba[i]), 3);
    }

    // The share of the main dialog's opaque pixels that the screen shows at (x, y).
    double DialogMatch(const Shot& s, int y) const {
        const int left = W() / 2 - dialog->GetWidth() / 2;
        int compared = 0;
        int same = 0;
        for (int py = 0; py < dialog->GetHeight(); ++py) {
            for (int px = 0; px < dialog->GetWidth(); ++px) {
                const uint8_t* c = dialog->Rgba() + 4 * (py * dialog->GetWidth() + px);
                if (c[3] != 255 || left + px < 0 || y + py < 0 || left + px >= s.width ||
                    y + py >= s.height)
                    continue;
                ++compared;
                const uint8_t* p = At(s, left + px, y + py);
                same += std::abs(p[0] - c[0]) < 12 && std::abs(p[1] - c[1]) < 12 &&
                        std::abs(p[2] - c[2]) < 12;
            }
        }
        return compared ? static_cast<double>(same) / compared : 0;
    }
    // Where the main dialog rests on the screen, or -1000 when it is not shown: the place of
    // the best match within a slide's step of the screen's middle.
    int DialogY(const Shot& s) const {
        const int target = RestTarget();
        int best = -1000;
        double bestMatch = 0.8;  // the words cover part of it
        for (int y = target - 24; y <= target + 4; ++y) {
            const double m = DialogMatch(s, y);
            if (m > bestMatch) {
                bestMatch = m;
                best = y;
            }
        }
        return best;
    }
    int RestTarget() const { return H() / 2 - dialog->GetHeight() / 2; }
    // Whether the dialog shows anywhere on the screen, also sliding.
    bool DialogAnywhere(const Shot& s) const {
        for (int y = 0; y < H() - 10; y += 2) {
            if (DialogMatch(s, y) > 0.8 || DialogMatch(s, y + 1) > 0.8) return true;
        }
        return false;
    }
    // Waits until two pictures a moment apart are the same: where the game keeps up, a menu
    // screen whose fade and slide are over. A starved game shows a still picture in the
    // middle of one too, so no click relies on this: they are given until taken.
    bool WaitForStill() {
        return WaitFor(
            [&] {
                const Shot a = Grab();
                Sleep(200);
                return !a.rgba.empty() && a.rgba == Grab().rgba;
            },
            15000);
    }
    // Waits for the main dialog at rest; its place, or -1000.
    int WaitForDialog(const std::string& shotName) {
        WaitFor([&] { return DialogY(Grab()) != -1000; }, 30000);
        WaitForStill();
        const Shot s = Grab();
        Save(s, shotName);
        return DialogY(s);
    }
    // The height of dialog word k's middle, of a dialog resting at y; a click there.
    static int DialogWordY(int dialogY, int k) { return dialogY + 20 * (k + 1) + 9; }
    void ClickWord(int dialogY, int k) { Click(W() / 2, DialogWordY(dialogY, k)); }

    // The intro ends on a click (above where the main menu's dialog comes to rest, so a
    // click more does nothing there); the main menu slides in and rests. Its dialog's place.
    int ReachMainMenu() {
        WaitFor([&] { return Lit(Grab()); }, 30000);
        Save(Grab(), "intro");
        ClickUntil(W() / 2, 30, [&] { return DialogAnywhere(Grab()); });
        return WaitForDialog("main_menu");
    }
    // "level": the level select, which shows no dialog, out of its fade.
    void OpenLevelSelect(int menuY) {
        // Clicked again only while the dialog still rests there: once the click is taken,
        // the fade darkens the screen.
        ASSERT_TRUE(
            ClickUntil(W() / 2, DialogWordY(menuY, 1), [&] { return DialogY(Grab()) == -1000; }));
        ASSERT_TRUE(WaitFor([&] { return LevelSelectShown(Grab()); }, 30000))
            << "the level select never came out of its fade";
    }
    int BackLeft() const { return (W() - Width16("back")) / 2; }
    int BackY() const { return H() - 3 * kTile; }
    // Whether the screen shows anything but black: the game has drawn its first frame.
    static bool Lit(const Shot& s) {
        for (size_t i = 0; i + 3 < s.rgba.size(); i += 4)
            if (s.rgba[i] > 40 || s.rgba[i + 1] > 40 || s.rgba[i + 2] > 40) return true;
        return false;
    }
    // Whether the level select shows at full brightness: its "back" is drawn in pure white
    // (or pure red under the pointer), which no frame of a fade shows, its darkest cover
    // being two hundredths.
    bool LevelSelectShown(const Shot& s) const {
        int pure = 0;
        for (int y = BackY(); y < BackY() + 20 && y < s.height; ++y) {
            for (int x = BackLeft(); x < BackLeft() + Width16("back") && x < s.width; ++x) {
                const uint8_t* p = At(s, x, y);
                const bool white = p[0] >= 254 && p[1] >= 254 && p[2] >= 254;
                const bool red = p[0] >= 254 && p[1] <= 1 && p[2] <= 1;
                pure += white || red;
            }
        }
        return pure >= 20;
    }

    sqtest::XServer server;
    std::unique_ptr<sqtest::XInput> x;
    unsigned long window = 0;
    int originX = 0;
    int originY = 0;
    std::unique_ptr<Starver> busy;
    const sqtest::TempFolder temp{"sq-xinput"};
    std::optional<sqtest::RealProgram> program;
    std::unique_ptr<plat::Image> dialog;
};

TEST_P(MenusInARealWindow, TheLastLevelsOfALongPackAreReachedByPages) {
    const int menuY = ReachMainMenu();
    ASSERT_NE(menuY, -1000) << "the main menu's dialog is not shown";
    OpenLevelSelect(menuY);
    Save(Grab(), "level_select_page1");
    // The chosen level is on the last page: the arrows go there and stop; back one with
    // Left, on again with the ">" word beside "back".
    const int pages = FullScreen() ? 2 : 3;
    for (int p = 0; p < pages + 1; ++p) Key("Right");
    Key("Left");
    Click(BackLeft() + Width16("back") + 30 + Width16(">") / 2, BackY() + 9);
    Sleep(300);
    Save(Grab(), "level_select_last_page");
    // Its button on that page: columns of 15, as many columns as fit the screen.
    const int columnsPerPage = (W() - 20) / 115;
    const int column = (kChosenLevel / 15) % columnsPerPage;
    const int row = kChosenLevel % 15;
    Click(20 + 115 * column + 30, 20 + 20 * row + 8);
    // F6 goes on to the next level, the first one not reached yet: the progress file then
    // names it, so the level played was the chosen one. F6 is not taken during the fade into
    // play, so it is pressed until it is; from any other level a few presses never get there.
    EXPECT_TRUE(WaitFor(
        [&] {
            Key("F6");
            Sleep(600);
            return ReadProgress() == kChosenLevel + 1;
        },
        10000))
        << "progress " << ReadProgress();
    Sleep(1200);
    Save(Grab(), "play");
}

TEST_P(MenusInARealWindow, EscapeAfterResumeShowsTheMainMenuWithWordsThatAnswer) {
    const int menuY = ReachMainMenu();
    ASSERT_NE(menuY, -1000) << "the main menu's dialog is not shown";
    // "play", clicked again only while the dialog still rests there.
    ASSERT_TRUE(
        ClickUntil(W() / 2, DialogWordY(menuY, 0), [&] { return !DialogAnywhere(Grab()); }));
    // The in-game menu rises from the toolbar's menu icon (not taken during the fade into
    // play, so clicked until the menu shows) and rests; "resume" sinks it below the screen.
    ASSERT_TRUE(WaitFor(
        [&] {
            Click(W() / 2 + 3 * kTile + 30 + kTile / 2, H() - kTile + kTile / 2);
            return WaitFor([&] { return DialogAnywhere(Grab()); }, 1500);
        },
        12000));
    int gameMenuY = H() + 2;
    while (gameMenuY > RestTarget()) gameMenuY -= 18;
    ASSERT_TRUE(WaitFor([&] { return DialogMatch(Grab(), gameMenuY) > 0.8; }, 15000));
    Save(Grab(), "game_menu");
    // "resume", clicked again only while the menu still rests there.
    ASSERT_TRUE(ClickUntil(W() / 2, DialogWordY(gameMenuY, 0),
                           [&] { return DialogMatch(Grab(), gameMenuY) <= 0.8; }));
    ASSERT_TRUE(WaitFor([&] { return !DialogAnywhere(Grab()); }, 15000));
    // Escape from play: the main menu with its dialog, resting near the screen's middle. The
    // last frames of the sinking lie below the screen's edge and take no Escape, so it is
    // pressed again while no dialog shows; once one is taken, the fade and the slide that
    // follow take no more, and the dialog shows before the main menu would take one.
    ASSERT_TRUE(WaitFor(
        [&] {
            Key("Escape");
            return WaitFor([&] { return DialogAnywhere(Grab()); }, 5000);
        },
        30000))
        << "no dialog in the main menu after Escape";
    const int afterEscape = WaitForDialog("main_menu_after_escape");
    ASSERT_NE(afterEscape, -1000) << "no dialog in the main menu after Escape";
    EXPECT_LE(afterEscape, RestTarget());
    EXPECT_GT(afterEscape, RestTarget() - 20);
    // Its "level" word answers where it is drawn.
    EXPECT_TRUE(
        ClickUntil(W() / 2, DialogWordY(afterEscape, 1), [&] { return DialogY(Grab()) == -1000; }));
}

TEST_P(MenusInARealWindow, BackAnswersOnItsLastLetter) {
    const int menuY = ReachMainMenu();
    ASSERT_NE(menuY, -1000) << "the main menu's dialog is not shown";
    OpenLevelSelect(menuY);
    // Clicked again only while the level select still shows at full brightness: once the
    // click is taken, the fade darkens it.
    EXPECT_TRUE(ClickUntil(BackLeft() + Width16("back") - 2, BackY() + 9, [&] {
        return !LevelSelectShown(Grab());
    })) << "\"back\" did not answer";
    EXPECT_NE(WaitForDialog("main_menu_after_back"), -1000) << "no main menu after \"back\"";
}

INSTANTIATE_TEST_SUITE_P(BothScreens, MenusInARealWindow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("FullScreen640x480")
                                               : std::string("Window480x415");
                         });

}  // namespace
