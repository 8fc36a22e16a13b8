// The modal dialog driven through its procedure: scripted in test mode (message order, check
// box state, command ids, the keyboard focus, Escape, close, the EndDialog value, bad handles), and
// one real window under the display that shows its picture and answers posted clicks and keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/test_mode.h"
#include "platform/win32_dialog.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

using plat::test::DialogAction;
using plat::test::DialogActionType;

// Base id for this file's templates. The real-window tests register under this id plus 1 to 4, so
// none of them replaces the template that the scripted tests run.
constexpr int kDialogId = 101;

// One entry for each call of a logging dialog procedure, kept in arrival order so that tests can
// compare whole message sequences.
struct Message {
    w32::UINT message;
    w32::WPARAM wParam;
    w32::LPARAM lParam;
    bool boxChecked;  // the check box's state when the message arrived
};

// What the procedure saw, and how it behaves.
struct ProcState {
    // Filled before the message is acted on, so a call that ends the dialog is still recorded.
    std::vector<Message> log;
    // This and the other settings have to be changed after SetUp and before Run, because SetUp
    // replaces the whole state.
    bool checkAtInit = false;
    bool handleClose = true;
    // Posted while WM_INITDIALOG is being handled, which puts them ahead of the script.
    std::vector<DialogAction> postAtInit;
    // Still holds the handle after the dialog has returned, which gives the bad-handle test a
    // stale one to try.
    w32::HWND dialog = nullptr;
    w32::RECT mapped{0, 0, 0, 0};
};
// Global because a dialog procedure is a plain function pointer that can capture nothing, and its
// one free argument, the init parameter, is itself under test. Tests that read it reset it first,
// or they would see the messages of an earlier run.
ProcState g_state;

// Behaves as the start dialog does: Play ends with 1, Quit and closing with 0, Help stays.
w32::INT_PTR StartLikeProc(w32::HWND dialog, w32::UINT message, w32::WPARAM wParam,
                           w32::LPARAM lParam) {
    g_state.dialog = dialog;
    // The box is read before anything below can change it, so with checkAtInit set the
    // WM_INITDIALOG entry still shows it unchecked.
    g_state.log.push_back({message, wParam, lParam, w32::IsDlgButtonChecked(dialog, 1003) != 0});
    if (message == w32::WM_INITDIALOG) {
        w32::RECT r{0, 0, 240, 95};
        w32::MapDialogRect(dialog, &r);
        g_state.mapped = r;
        // The rectangle started at 0, 0, so after mapping its right and bottom are the width and
        // height in pixels. The extra 40 makes the height differ from the mapped value, so a test
        // can tell the two apart.
        w32::MoveWindow(dialog, 100, 50, r.right, r.bottom + 40, 1);
        if (g_state.checkAtInit) w32::CheckDlgButton(dialog, 1003, w32::BST_CHECKED);
        for (const DialogAction& a : g_state.postAtInit) plat::test::PostDialogAction(a);
        // A nonzero answer lets the dialog give the focus to its first control. With 0 no control
        // has it, as a later test shows.
        return 1;
    }
    // Every command is answered with 1, but only 107 and 108 end the dialog. IDCANCEL from Escape
    // falls into the default case, so Escape leaves this dialog open.
    if (message == w32::WM_COMMAND) {
        switch (w32::LOWORD(wParam)) {
            case 107:
                w32::EndDialog(dialog, 1);
                break;
            case 108:
                w32::EndDialog(dialog, 0);
                break;
            default:
                break;
        }
        return 1;
    }
    if (message == w32::WM_CLOSE && g_state.handleClose) {
        w32::EndDialog(dialog, 0);
        return 1;
    }
    // An ignored WM_CLOSE also ends up here, and the dialog then follows it with an IDCANCEL
    // command.
    return 0;
}

// Builds the template for scripted and real runs alike. The picture is the path of a bitmap file
// for control 1032, and the scripted tests pass an empty one.
plat::DialogTemplate StartLikeTemplate(const std::string& picture) {
    plat::DialogTemplate t;
    t.caption = "Welcome to Squadlings!";
    t.style =
        w32::WS_POPUP | w32::WS_VISIBLE | w32::WS_CAPTION | w32::DS_MODALFRAME | w32::DS_SETFONT;
    t.cx = 250;
    t.cy = 150;
    t.fontName = "MS Sans Serif";
    t.fontPoints = 8;
    using T = plat::DialogControlType;
    // The order matters to the tests. Tab visits 1003, 108, 107 and 109 and then wraps, skipping
    // the static picture. Both Play and Help carry the default style, and Enter on the check box
    // presses 107 because it is listed first.
    t.controls = {
        {1032, T::StaticBitmap, "", 5, 10, 131, 120, w32::SS_BITMAP | w32::SS_SUNKEN, picture},
        {1003, T::AutoCheckBox, "Full Screen", 120, 87, 60, 10, w32::BS_AUTOCHECKBOX, ""},
        {108, T::PushButton, "Quit", 120, 100, 50, 16, w32::BS_PUSHBUTTON, ""},
        {107, T::PushButton, "Play", 180, 100, 50, 16, w32::BS_DEFPUSHBUTTON, ""},
        {109, T::PushButton, "Help", 5, 100, 50, 16, w32::BS_DEFPUSHBUTTON, ""},
    };
    return t;
}

class ScriptedDialog : public ::testing::Test {
protected:
    // Test mode is what makes the dialog play a script instead of opening a window, so it has to
    // be on before any dialog runs.
    void SetUp() override {
        plat::test::Enable();
        g_state = ProcState{};
        plat::RegisterDialogTemplate(kDialogId, StartLikeTemplate(""));
    }
    void TearDown() override { plat::test::Disable(); }

    // The script has to be in place before the call, because DialogBoxParamA is modal and returns
    // only when the procedure ends the dialog or the script runs out, which gives -1.
    static w32::INT_PTR Run(const std::vector<DialogAction>& script, w32::LPARAM init = 0) {
        plat::test::SetDialogScript(script);
        return w32::DialogBoxParamA(nullptr, w32::MAKEINTRESOURCEA(kDialogId), nullptr,
                                    StartLikeProc, init);
    }

    // Gives the control ids of the logged commands in order. It also checks that the high word of
    // each is BN_CLICKED, which is 0, so the IDCANCEL sent for Escape passes as well.
    static std::vector<int> CommandIds() {
        std::vector<int> ids;
        for (const Message& m : g_state.log) {
            if (m.message == w32::WM_COMMAND) {
                EXPECT_EQ(w32::HIWORD(m.wParam), w32::BN_CLICKED);
                ids.push_back(w32::LOWORD(m.wParam));
            }
        }
        return ids;
    }
};

// The last field is the wanted state for SetCheck and means nothing for a click.
DialogAction Click(int id) {
    return {DialogActionType::Click, id, false};
}
DialogAction Key(DialogActionType t) {
    return {t, 0, false};
}

TEST_F(ScriptedDialog, ScriptsGiveTheirCommandsAndResults) {
    struct Case {
        const char* what;
        std::vector<DialogAction> script;
        w32::INT_PTR result;
        std::vector<int> commands;
    };
    // Two traces through the focus rules: three Tabs go from 1003 over 108 and 107 to 109, Space
    // presses Help, and one more Tab wraps to 1003. Shift+Tab from 1003 wraps back to 109, and a
    // second one reaches 107, where Space ends the dialog with 1.
    const Case cases[] = {
        {"enter presses the first default button", {Key(DialogActionType::PressEnter)}, 1, {107}},
        {"quit", {Click(108)}, 0, {108}},
        {"play", {Click(107)}, 1, {107}},
        {"escape and help leave it open",
         {Key(DialogActionType::PressEscape), Click(109), Click(109), Click(107)},
         1,
         {w32::IDCANCEL, 109, 109, 107}},
        {"the picture sends nothing", {Click(1032), Click(108)}, 0, {108}},
        {"an unknown id does nothing", {Click(4242), Click(108)}, 0, {108}},
        {"nothing after the end is played", {Click(108), Click(107), Click(109)}, 0, {108}},
        {"a script that runs out gives -1",
         {Key(DialogActionType::PressEscape)},
         -1,
         {w32::IDCANCEL}},
        {"no script gives -1", {}, -1, {}},
        {"the focus starts on the check box",
         {Key(DialogActionType::PressSpace), Click(107)},
         1,
         {1003, 107}},
        {"tab goes through the buttons in template order",
         {Key(DialogActionType::PressTab), Key(DialogActionType::PressTab),
          Key(DialogActionType::PressTab), Key(DialogActionType::PressSpace),
          Key(DialogActionType::PressTab), Key(DialogActionType::PressSpace), Click(107)},
         1,
         {109, 1003, 107}},
        {"shift+tab wraps from the first to the last",
         {Key(DialogActionType::PressShiftTab), Key(DialogActionType::PressSpace),
          Key(DialogActionType::PressShiftTab), Key(DialogActionType::PressSpace)},
         1,
         {109, 107}},
        {"a click takes the focus",
         {Click(109), Key(DialogActionType::PressShiftTab), Key(DialogActionType::PressSpace)},
         1,
         {109, 107}},
        {"enter presses the focused push button",
         {Key(DialogActionType::PressTab), Key(DialogActionType::PressEnter)},
         0,
         {108}},
        {"enter on a clicked push button presses it again",
         {Click(109), Key(DialogActionType::PressEnter), Click(108)},
         0,
         {109, 109, 108}},
        {"with the focus back on the check box enter presses the default",
         {Key(DialogActionType::PressTab), Key(DialogActionType::PressShiftTab),
          Key(DialogActionType::PressEnter)},
         1,
         {107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the test and not once for each case, so without this reset the
        // commands of earlier cases would pile up in the log.
        g_state = ProcState{};
        EXPECT_EQ(Run(c.script), c.result);
        EXPECT_EQ(CommandIds(), c.commands);
    }
}

TEST_F(ScriptedDialog, InitComesFirstWithTheParameterAndMapsDialogUnits) {
    EXPECT_EQ(Run({Click(108)}, 777), 0);
    ASSERT_FALSE(g_state.log.empty());
    EXPECT_EQ(g_state.log[0].message, w32::WM_INITDIALOG);
    EXPECT_EQ(g_state.log[0].lParam, 777);
    // 240 x 95 dialog units at base units 6 x 13.
    EXPECT_EQ(g_state.mapped.right, 360);
    // Across, 240 * 6 / 4 = 360. Down, 95 * 13 / 8 = 154.375, of which the whole part is kept.
    EXPECT_EQ(g_state.mapped.bottom, 154);
    const w32::RECT moved = plat::test::LastDialogWindowRect();
    EXPECT_EQ(moved.left, 100);
    EXPECT_EQ(moved.top, 50);
    // The window rectangle holds edges and not sizes: left 100 plus width 360.
    EXPECT_EQ(moved.right, 460);
    EXPECT_EQ(moved.bottom, 50 + 154 + 40);
}

TEST_F(ScriptedDialog, CheckBoxTogglesBeforeItsCommand) {
    // Checked at init, then clicked: the command arrives with the box already unchecked; a
    // second click checks it again, and Play sees it checked.
    g_state.checkAtInit = true;
    EXPECT_EQ(Run({Click(1003), Click(1003), Click(107)}), 1);
    std::vector<bool> states;
    for (const Message& m : g_state.log)
        if (m.message == w32::WM_COMMAND) states.push_back(m.boxChecked);
    EXPECT_EQ(states, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(CommandIds(), (std::vector<int>{1003, 1003, 107}));
}

// The box starts unchecked, so the first uncheck does nothing, the first check clicks it and the
// second check finds it already set. That leaves a single 1003 command before Play.
TEST_F(ScriptedDialog, SetCheckClicksOnlyWhenTheStateDiffers) {
    const DialogAction check{DialogActionType::SetCheck, 1003, true};
    const DialogAction uncheck{DialogActionType::SetCheck, 1003, false};
    EXPECT_EQ(Run({uncheck, check, check, Click(107)}), 1);
    EXPECT_EQ(CommandIds(), (std::vector<int>{1003, 107}));
    // The last entry is the Play command, so this is the state the procedure would read when the
    // game starts.
    EXPECT_TRUE(g_state.log.back().boxChecked);
}

// Escape arrives as a WM_COMMAND with IDCANCEL, which the procedure leaves alone. Only the
// WM_CLOSE that follows ends the dialog, with 0.
TEST_F(ScriptedDialog, CloseSendsWmCloseAndEscapeDoesNot) {
    EXPECT_EQ(Run({Key(DialogActionType::PressEscape), Key(DialogActionType::Close)}), 0);
    std::vector<w32::UINT> messages;
    for (const Message& m : g_state.log) messages.push_back(m.message);
    EXPECT_EQ(messages,
              (std::vector<w32::UINT>{w32::WM_INITDIALOG, w32::WM_COMMAND, w32::WM_CLOSE}));
}

TEST_F(ScriptedDialog, AProcedureThatIgnoresCloseGetsCancel) {
    g_state.handleClose = false;
    // The 0 comes from the Quit click. The IDCANCEL that follows the ignored WM_CLOSE does not end
    // the dialog, or 108 would be missing from the commands.
    EXPECT_EQ(Run({Key(DialogActionType::Close), Click(108)}), 0);
    ASSERT_GE(g_state.log.size(), 3u);
    EXPECT_EQ(g_state.log[1].message, w32::WM_CLOSE);
    EXPECT_EQ(CommandIds(), (std::vector<int>{w32::IDCANCEL, 108}));
}

TEST_F(ScriptedDialog, ActionsPostedByTheProcedureComeBeforeTheScript) {
    g_state.postAtInit = {Click(109), Click(107)};
    // The result tells the two sources apart: the posted Play gives 1, while the scripted Quit
    // would have given 0. Once Play has ended the dialog, the script is not played.
    EXPECT_EQ(Run({Click(108)}), 1);
    EXPECT_EQ(CommandIds(), (std::vector<int>{109, 107}));
}

TEST_F(ScriptedDialog, UnknownTemplatesAndBadHandlesAreRefused) {
    plat::test::SetDialogScript({Click(107)});
    EXPECT_EQ(w32::DialogBoxParamA(nullptr, w32::MAKEINTRESOURCEA(555), nullptr, StartLikeProc, 0),
              -1);
    // A template named by a string is refused too, as the registered ones are known by number.
    EXPECT_EQ(w32::DialogBoxParamA(nullptr, "START", nullptr, StartLikeProc, 0), -1);
    EXPECT_EQ(w32::DialogBoxParamA(nullptr, w32::MAKEINTRESOURCEA(kDialogId), nullptr, nullptr, 0),
              -1);
    // An empty log proves that the refusals happen before the procedure gets even WM_INITDIALOG.
    EXPECT_TRUE(g_state.log.empty());

    // After the dialog has returned, its handle is refused like any other stranger.
    EXPECT_EQ(Run({Click(107)}), 1);
    int dummy = 0;
    // Three kinds of bad handle: one that was valid until its dialog returned, null, and a
    // non-null pointer that never belonged to a dialog.
    for (w32::HWND h :
         {g_state.dialog, static_cast<w32::HWND>(nullptr), reinterpret_cast<w32::HWND>(&dummy)}) {
        w32::RECT r{1, 1, 8, 8};
        EXPECT_EQ(w32::EndDialog(h, 5), w32::FALSE);
        EXPECT_EQ(w32::CheckDlgButton(h, 1003, w32::BST_CHECKED), w32::FALSE);
        EXPECT_EQ(w32::IsDlgButtonChecked(h, 1003), w32::BST_UNCHECKED);
        EXPECT_EQ(w32::MapDialogRect(h, &r), w32::FALSE);
        // A refused mapping must leave the caller's rectangle as it was.
        EXPECT_EQ(r.right, 8);
        EXPECT_EQ(w32::MoveWindow(h, 0, 0, 10, 10, 1), w32::FALSE);
    }
}

TEST_F(ScriptedDialog, AnInitAnsweredWithZeroLeavesNoFocusForSpace) {
    // WM_INITDIALOG answered with 0: no control has the focus, so Space presses nothing
    // until Tab gives the focus to the first control.
    struct Proc {
        static w32::INT_PTR Run(w32::HWND d, w32::UINT m, w32::WPARAM wp, w32::LPARAM lp) {
            g_state.log.push_back({m, wp, lp, false});
            if (m == w32::WM_COMMAND && w32::LOWORD(wp) == 1003) w32::EndDialog(d, 9);
            // Zero is returned for WM_INITDIALOG alone. The single 1003 in the log then shows that
            // the first Space did nothing and that Tab went to the check box, not past it.
            return m == w32::WM_INITDIALOG ? 0 : 1;
        }
    };
    plat::test::SetDialogScript({Key(DialogActionType::PressSpace), Key(DialogActionType::PressTab),
                                 Key(DialogActionType::PressSpace)});
    EXPECT_EQ(
        w32::DialogBoxParamA(nullptr, w32::MAKEINTRESOURCEA(kDialogId), nullptr, Proc::Run, 0), 9);
    EXPECT_EQ(CommandIds(), std::vector<int>{1003});
}

TEST_F(ScriptedDialog, CheckDlgButtonOnlyTouchesCheckBoxes) {
    struct Probe {
        static w32::INT_PTR Proc(w32::HWND d, w32::UINT m, w32::WPARAM, w32::LPARAM) {
            if (m != w32::WM_INITDIALOG) return 0;
            // The order of the chain matters: the push button has to refuse the check first, and
            // then the check box is set, read, cleared and read again. The first step that fails
            // stops the chain and turns the result into 13.
            const bool ok = w32::CheckDlgButton(d, 107, w32::BST_CHECKED) == w32::FALSE &&
                            w32::IsDlgButtonChecked(d, 107) == w32::BST_UNCHECKED &&
                            w32::CheckDlgButton(d, 1003, w32::BST_CHECKED) == w32::TRUE &&
                            w32::IsDlgButtonChecked(d, 1003) == w32::BST_CHECKED &&
                            w32::CheckDlgButton(d, 1003, w32::BST_UNCHECKED) == w32::TRUE &&
                            w32::IsDlgButtonChecked(d, 1003) == w32::BST_UNCHECKED;
            w32::EndDialog(d, ok ? 42 : 13);
            return 1;
        }
    };
    // An empty script alone would give -1, so getting 42 also shows that ending the dialog during
    // init takes effect before the script is found to be empty.
    plat::test::SetDialogScript({});
    EXPECT_EQ(
        w32::DialogBoxParamA(nullptr, w32::MAKEINTRESOURCEA(kDialogId), nullptr, Probe::Proc, 0),
        42);
}

// ---- A real window -----------------------------------------------------------------------

// A 24-bit BMP of one colour, written here.
std::string WriteSolidBmp(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // BMP rows are padded to a multiple of 4 bytes. A width of 160 needs 480 bytes and no padding,
    // while 161 would need 483 and get 484.
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bytes = {'B', 'M'};
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto le16 = [&](uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    // The 54 is the 14-byte file header plus the 40-byte info header, and it is also the offset of
    // the pixels written below. For 160 x 120 the file size comes to 54 + 480 * 120 = 57654.
    le32(54 + stride * h);
    le32(0);
    le32(54);
    le32(40);
    le32(w);
    le32(h);
    le16(1);
    le16(24);
    // The last six 4-byte fields of the info header. Zero here means uncompressed, and it brings
    // the header to exactly 54 bytes.
    for (int i = 0; i < 6; ++i) le32(0);
    for (int y = 0; y < h; ++y) {
        // BMP stores blue first. Rows normally run from the bottom up, which makes no difference
        // in a picture of one colour.
        for (int x = 0; x < w; ++x) bytes.insert(bytes.end(), {b, g, r});
        bytes.resize(bytes.size() + (stride - w * 3), 0);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// A DISPLAY that is set but empty counts as no display.
bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

TEST(RealDialog, ShowsItsPictureAndAnswersPostedInput) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";
    // Test mode has to be off here, or the dialog would look for a script and open no window.
    plat::test::Disable();
    const sqtest::TempFolder dir("sq-dialog");
    ASSERT_FALSE(dir.Path().empty());
    const std::string picture = WriteSolidBmp(dir.File("dialog.bmp"), 160, 120, 200, 30, 40);
    plat::DialogTemplate t = StartLikeTemplate(picture);
    plat::RegisterDialogTemplate(kDialogId + 1, t);

    struct Proc {
        static w32::INT_PTR Run(w32::HWND d, w32::UINT m, w32::WPARAM wp, w32::LPARAM) {
            g_state.log.push_back({m, wp, 0, w32::IsDlgButtonChecked(d, 1003) != 0});
            if (m == w32::WM_INITDIALOG) {
                // Real input events: a click in the check box, then Enter.
                EXPECT_TRUE(plat::test::PostDialogAction({DialogActionType::Click, 1003, false}));
                EXPECT_TRUE(plat::test::PostDialogAction({DialogActionType::PressEnter, 0, false}));
                return 1;
            }
            // The two values show whether the click on the check box was handled before Enter: 7
            // if the box was checked by then, 3 if not. Enter reaches 107 because the focus is on
            // the check box, which leaves the default button to answer.
            if (m == w32::WM_COMMAND && w32::LOWORD(wp) == 107)
                w32::EndDialog(d, w32::IsDlgButtonChecked(d, 1003) ? 7 : 3);
            return 1;
        }
    };
    g_state = ProcState{};
    const w32::INT_PTR result =
        w32::DialogBoxParamA(nullptr, w32::MAKEINTRESOURCEA(kDialogId + 1), nullptr, Proc::Run, 0);
    ASSERT_NE(result, -1) << "the dialog window could not be opened";
    EXPECT_EQ(result, 7);
    std::vector<int> commands;
    for (const Message& m : g_state.log)
        if (m.message == w32::WM_COMMAND) commands.push_back(w32::LOWORD(m.wParam));
    EXPECT_EQ(commands, (std::vector<int>{1003, 107}));

    // The frame drawn before the input: 250 x 150 dialog units, the picture inside the
    // sunken frame of control 1032 at (5, 10) dialog units = (7, 16) pixels.
    const plat::test::DialogFrame frame = plat::test::LastDialogFrame();
    // 250 * 6 / 4 = 375, and 150 * 13 / 8 = 243.75, cut to 243.
    ASSERT_EQ(frame.width, 375);
    ASSERT_EQ(frame.height, 243);
    // The frame is stored row by row with 4 bytes per pixel, red first. The cast keeps the index
    // arithmetic in size_t.
    auto pixel = [&](int x, int y) {
        return frame.rgba.data() + (static_cast<size_t>(y) * frame.width + x) * 4;
    };
    // One point near the top left and one near the bottom right of the 160 x 120 picture, so a
    // picture that is shifted, scaled down or cut off should miss at least one of them.
    for (auto xy : {std::pair{7 + 5, 16 + 5}, std::pair{7 + 150, 16 + 110}}) {
        const uint8_t* p = pixel(xy.first, xy.second);
        EXPECT_EQ(p[0], 200) << xy.first << "," << xy.second;
        EXPECT_EQ(p[1], 30);
        EXPECT_EQ(p[2], 40);
    }
    // Past the picture's 160 pixels, still inside the 196-pixel control: no picture there.
    EXPECT_NE(pixel(7 + 170, 16 + 50)[0], 200);
}

TEST(RealDialog, EndingInInitReturnsWithoutWaitingAndAMissingPictureIsFine) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";
    plat::test::Disable();
    plat::RegisterDialogTemplate(kDialogId + 2, StartLikeTemplate("/nonexistent/dialog.bmp"));
    struct Proc {
        static w32::INT_PTR Run(w32::HWND d, w32::UINT m, w32::WPARAM, w32::LPARAM) {
            // No input is posted in this test, so a dialog that went on to wait after init would
            // hang here instead of returning 5.
            if (m == w32::WM_INITDIALOG) w32::EndDialog(d, 5);
            return 1;
        }
    };
    EXPECT_EQ(
        w32::DialogBoxParamA(nullptr, w32::MAKEINTRESOURCEA(kDialogId + 2), nullptr, Proc::Run, 0),
        5);
}

TEST(RealDialog, NoDisplayGivesMinusOne) {
    // A display that is not there, and no display at all, where SDL would otherwise fall back
    // to its screenless driver and the dialog would wait for a click that can never come.
    struct Case {
        const char* display;
        const char* driver;
    } cases[] = {{":9876", "x11"}, {nullptr, nullptr}};
    // Each case registers its template under a fresh id, kDialogId + 3 and then + 4.
    int id = kDialogId + 3;
    for (const Case& c : cases) {
        plat::test::Disable();
        sqtest::ScopedEnv display("DISPLAY", c.display);
        // Cleared in both cases, so that SDL cannot find a Wayland session to open the window in.
        sqtest::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        sqtest::ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        plat::RegisterDialogTemplate(id, StartLikeTemplate(""));
        int calls = 0;
        struct Proc {
            static w32::INT_PTR Run(w32::HWND, w32::UINT, w32::WPARAM, w32::LPARAM lp) {
                // The counter comes in through the init parameter, since a static member function
                // of a local struct cannot use the test's local variables.
                ++*reinterpret_cast<int*>(lp);
                return 1;
            }
        };
        const w32::INT_PTR result =
            w32::DialogBoxParamA(nullptr, w32::MAKEINTRESOURCEA(id), nullptr, Proc::Run,
                                 reinterpret_cast<w32::LPARAM>(&calls));
        EXPECT_EQ(result, -1) << (c.display ? c.display : "no DISPLAY");
        // The failure has to come before WM_INITDIALOG, so the procedure never sees a dialog that
        // could not be shown.
        EXPECT_EQ(calls, 0);
        ++id;
    }
}

}  // namespace
