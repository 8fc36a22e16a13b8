// The start dialog driven by the platform's dialog script: what each way of leaving it returns
// and stores, the check box shown from the stored setting, Help opening the page while the
// dialog stays, Escape leaving it open, its placement, and its template.
#include "platform/crt.h"
#include "platform/test_video.h"
#include "platform/win32.h"
#include "tests/game/startup/startup_fixture.h"

using plat::test::DialogAction;
using plat::test::DialogActionType;
using sqtest::ProgramFolder;
using sqtest::ReadAll;
using Bytes = std::vector<uint8_t>;

namespace {

DialogAction Click(int id) {
    return {DialogActionType::Click, id, false};
}
DialogAction SetCheck(bool checked) {
    return {DialogActionType::SetCheck, kFullScreenBoxId, checked};
}
DialogAction Do(DialogActionType type) {
    return {type, 0, false};
}

struct RunCase {
    const char* label;
    std::optional<Bytes> fullScreenFile;
    std::optional<Bytes> gamepadFile;
    std::vector<DialogAction> script;
    bool starts;
    Bytes fullScreenAfter;
    Bytes gamepadAfter;
    size_t pagesOpened;
};

const RunCase kRunCases[] = {
    {"first start, Play", std::nullopt, std::nullopt, {Click(kPlayButtonId)}, true, {1}, {0}, 0},
    {"first start, Enter",
     std::nullopt,
     std::nullopt,
     {Do(DialogActionType::PressEnter)},
     true,
     {1},
     {0},
     0},
    {"Full Screen and Play",
     std::nullopt,
     std::nullopt,
     {SetCheck(true), Click(kPlayButtonId)},
     true,
     {0},
     {0},
     0},
    // A stored 0 shows the box checked: Play without touching it stays full screen.
    {"stored full screen, Play", Bytes{0}, Bytes{0}, {Click(kPlayButtonId)}, true, {0}, {0}, 0},
    {"stored full screen, unchecked",
     Bytes{0},
     Bytes{0},
     {SetCheck(false), Click(kPlayButtonId)},
     true,
     {1},
     {0},
     0},
    // Play always stores a gamepad byte of 0.
    {"odd gamepad byte, Play", Bytes{1}, Bytes{5}, {Click(kPlayButtonId)}, true, {1}, {0}, 0},
    // Quit and closing store what was read, whatever the box shows.
    {"checked then Quit",
     Bytes{1},
     Bytes{5},
     {SetCheck(true), Click(kQuitButtonId)},
     false,
     {1},
     {5},
     0},
    {"close box",
     Bytes{0},
     Bytes{3},
     {SetCheck(false), Do(DialogActionType::Close)},
     false,
     {0},
     {3},
     0},
    {"first start, Quit", std::nullopt, std::nullopt, {Click(kQuitButtonId)}, false, {1}, {0}, 0},
    // Help opens the page each time and the dialog stays until Play.
    {"Help twice then Play",
     std::nullopt,
     std::nullopt,
     {Click(kHelpButtonId), Click(kHelpButtonId), Click(kPlayButtonId)},
     true,
     {1},
     {0},
     2},
    // Escape is a command that ends nothing: the script runs out with the dialog still open,
    // which counts as a dialog that could not be shown, and the game starts as read.
    {"Escape keeps it open",
     Bytes{0},
     Bytes{4},
     {Do(DialogActionType::PressEscape)},
     true,
     {0},
     {4},
     0},
    {"no user at all", Bytes{0}, Bytes{4}, {}, true, {0}, {4}, 0},
};

}  // namespace

TEST(StartDialog, EachWayOutStartsOrQuitsAndStoresTheSettings) {
    for (const RunCase& c : kRunCases) {
        ProgramFolder program;
        ProgramFolder::Put(program.FullScreenPath(), c.fullScreenFile);
        ProgramFolder::Put(program.GamepadPath(), c.gamepadFile);
        plat::test::SetDialogScript(c.script);
        EXPECT_EQ(RunStartDialog(), c.starts) << c.label;
        EXPECT_EQ(ReadAll(program.FullScreenPath()), c.fullScreenAfter) << c.label;
        EXPECT_EQ(ReadAll(program.GamepadPath()), c.gamepadAfter) << c.label;
        EXPECT_EQ(g_windowed, c.fullScreenAfter[0]) << c.label;
        EXPECT_EQ(plat::test::OpenedPages().size(), c.pagesOpened) << c.label;
    }
}

TEST(StartDialog, HelpOpensTheLocalPageMaximised) {
    ProgramFolder program;
    plat::test::SetDialogScript({Click(kHelpButtonId), Click(kQuitButtonId)});
    EXPECT_FALSE(RunStartDialog());
    const auto pages = plat::test::OpenedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].operation, "open");
    EXPECT_EQ(pages[0].file, std::string(KMiscTools::MakeFilePath("data\\help\\index.html")));
    EXPECT_EQ(pages[0].nativePath, program.folder + "/data/help/index.html");
    EXPECT_EQ(pages[0].show, w32::SW_SHOWMAXIMIZED);
}

TEST(StartDialog, UnwritableDataFolderStillStartsWithTheDefaults) {
    ProgramFolder program(false);
    plat::test::SetDialogScript({SetCheck(true), Click(kPlayButtonId)});
    EXPECT_TRUE(RunStartDialog());
    EXPECT_EQ(g_windowed, 0);
    EXPECT_FALSE(std::filesystem::exists(program.folder + "/data"));
}

TEST(StartDialog, IsCentredOnTheScreenAtItsFixedSize) {
    const int caption = w32::GetSystemMetrics(w32::SM_CYCAPTION);
    const struct { int screenW, screenH; } screens[] = {{1024, 768}, {800, 600}, {640, 480}};
    for (const auto& s : screens) {
        ProgramFolder program;
        plat::test::SetFakeDisplayModes({{s.screenW, s.screenH, 60, 24}});
        plat::test::SetDialogScript({Click(kQuitButtonId)});
        RunStartDialog();
        plat::test::ClearFakeDisplayModes();
        // 240 dialog units wide and caption + 95 high, in pixels (base units 6 x 13).
        const int width = 240 * 6 / 4;
        const int height = (caption + 95) * 13 / 8;
        const w32::RECT r = plat::test::LastDialogWindowRect();
        EXPECT_EQ(r.left, (s.screenW - width) / 2) << s.screenW;
        EXPECT_EQ(r.top, (s.screenH - height) / 2) << s.screenW;
        EXPECT_EQ(r.right - r.left, width) << s.screenW;
        EXPECT_EQ(r.bottom - r.top, height + 40) << s.screenW;
    }
}

TEST(StartDialog, ProcedureAnswersOnlyItsOwnMessages) {
    ProgramFolder program;
    // A handle that is no dialog: the procedure still answers, and ends nothing.
    w32::HWND none = nullptr;
    const struct {
        w32::UINT message;
        w32::WPARAM wParam;
        w32::INT_PTR result;
    } cases[] = {
        {w32::WM_COMMAND, w32::MAKEWPARAM(static_cast<w32::WORD>(w32::IDCANCEL), w32::BN_CLICKED),
         1},
        {w32::WM_COMMAND, w32::MAKEWPARAM(4711, w32::BN_CLICKED), 1},
        {w32::WM_PAINT, 0, 0},
        {w32::WM_KEYDOWN, static_cast<w32::WPARAM>(w32::VK_ESCAPE), 0},
        {w32::WM_CLOSE, 0, 1},
    };
    for (const auto& c : cases) {
        g_windowed = 1;
        EXPECT_EQ(StartDialogProc(none, c.message, c.wParam, 0), c.result) << c.message;
        EXPECT_EQ(g_windowed, 1) << c.message;
    }
}

TEST(StartDialog, TemplateHasTheCaptionAndControls) {
    ProgramFolder program;
    const plat::DialogTemplate t = StartDialogTemplate();
    EXPECT_EQ(t.caption, "Welcome to Squadlings!");
    EXPECT_EQ(t.cx, 250);
    EXPECT_EQ(t.cy, 150);
    EXPECT_EQ(t.fontName, "MS Sans Serif");
    EXPECT_EQ(t.fontPoints, 8);
    EXPECT_EQ(t.style, w32::WS_POPUP | w32::WS_VISIBLE | w32::WS_CAPTION | w32::DS_MODALFRAME |
                           w32::DS_SETFONT);
    using plat::DialogControlType;
    const struct {
        int id;
        DialogControlType type;
        const char* text;
        int x, y, cx, cy;
        w32::DWORD style;
    } expected[] = {
        {1032, DialogControlType::StaticBitmap, "", 5, 10, 131, 120,
         w32::SS_BITMAP | w32::SS_SUNKEN},
        {1003, DialogControlType::AutoCheckBox, "Full Screen", 120, 87, 60, 10,
         w32::BS_AUTOCHECKBOX},
        {108, DialogControlType::PushButton, "Quit", 120, 100, 50, 16, w32::BS_PUSHBUTTON},
        {107, DialogControlType::PushButton, "Play", 180, 100, 50, 16, w32::BS_DEFPUSHBUTTON},
        {109, DialogControlType::PushButton, "Help", 5, 100, 50, 16, w32::BS_DEFPUSHBUTTON},
    };
    ASSERT_EQ(t.controls.size(), std::size(expected));
    for (size_t i = 0; i < t.controls.size(); ++i) {
        const plat::DialogControlTemplate& c = t.controls[i];
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.type, expected[i].type) << c.id;
        EXPECT_EQ(c.text, expected[i].text) << c.id;
        EXPECT_EQ(c.x, expected[i].x) << c.id;
        EXPECT_EQ(c.y, expected[i].y) << c.id;
        EXPECT_EQ(c.cx, expected[i].cx) << c.id;
        EXPECT_EQ(c.cy, expected[i].cy) << c.id;
        EXPECT_EQ(c.style, expected[i].style) << c.id;
    }
    // The picture is the generated one in the program's data folder.
    EXPECT_EQ(plat::NativePath(t.controls[0].pictureFile.c_str()),
              program.folder + "/data/startdialog.png");
}
