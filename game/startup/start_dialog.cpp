// The start dialog's template and procedure, and the settings files read before and written
// after it. The settings are single bytes; a missing, empty or unreadable file keeps the
// default, and a file that cannot be written is left as it was.
#include "game/startup/start_dialog.h"

#include <cstdio>
#include <string>

#include "engine/k_misc_tools.h"
#include "platform/crt.h"
#include "platform/win32_dialog.h"
#include "platform/win32_system.h"
#include "platform/win32_window.h"

uint8_t g_windowed = 1;
uint8_t g_gamepad = 0;

namespace {

// The dialog's extent before the frame is added, in dialog units; the caption's pixel height
// is added to the units, which leaves room for the check box and buttons below the picture.
constexpr int kDialogUnitsWide = 240;
constexpr int kDialogUnitsHigh = 95;
// Pixels added to the dialog's height for its frame.
constexpr int kExtraHeightPixels = 40;

// The full path of a data file; MakeFilePath's buffer is copied before anything else runs.
std::string DataPath(const char* name) {
    return std::string(KMiscTools::MakeFilePath(name));
}

bool LoadByte(const char* name, uint8_t& value) {
    const std::string path = DataPath(name);
    FILE* file = plat::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t byte = 0;
    const size_t got = std::fread(&byte, 1, 1, file);
    std::fclose(file);
    if (got != 1) return false;
    value = byte;
    return true;
}

bool SaveByte(const char* name, uint8_t value) {
    const std::string path = DataPath(name);
    return plat::WriteFileAtomic(path.c_str(), &value, 1);
}

plat::DialogControlTemplate Control(int id, plat::DialogControlType type, const char* text, int x,
                                    int y, int cx, int cy, w32::DWORD style) {
    plat::DialogControlTemplate control;
    control.id = id;
    control.type = type;
    control.text = text;
    control.x = x;
    control.y = y;
    control.cx = cx;
    control.cy = cy;
    control.style = style;
    return control;
}

// Centres the dialog on the screen at its fixed size.
void PlaceDialog(w32::HWND dialog) {
    w32::RECT rect{0, 0, kDialogUnitsWide,
                   w32::GetSystemMetrics(w32::SM_CYCAPTION) + kDialogUnitsHigh};
    w32::MapDialogRect(dialog, &rect);
    const int width = rect.right;
    const int height = rect.bottom;
    const int left = (w32::GetSystemMetrics(w32::SM_CXSCREEN) - width) / 2;
    const int top = (w32::GetSystemMetrics(w32::SM_CYSCREEN) - height) / 2;
    w32::MoveWindow(dialog, left, top, width, height + kExtraHeightPixels, w32::TRUE);
}

}  // namespace

bool LoadFullScreenSetting() {
    return LoadByte(kFullScreenFile, g_windowed);
}

bool LoadGamepadSetting() {
    return LoadByte(kGamepadFile, g_gamepad);
}

bool SaveFullScreenSetting() {
    return SaveByte(kFullScreenFile, g_windowed);
}

bool SaveGamepadSetting() {
    return SaveByte(kGamepadFile, g_gamepad);
}

void OpenHelpPage() {
    const std::string path = DataPath(kHelpPage);
    w32::ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, w32::SW_SHOWMAXIMIZED);
}

plat::DialogTemplate StartDialogTemplate() {
    using plat::DialogControlType;
    plat::DialogTemplate t;
    t.caption = "Welcome to Squadlings!";
    t.style =
        w32::WS_POPUP | w32::WS_VISIBLE | w32::WS_CAPTION | w32::DS_MODALFRAME | w32::DS_SETFONT;
    t.cx = 250;
    t.cy = 150;
    t.fontName = "MS Sans Serif";
    t.fontPoints = 8;
    plat::DialogControlTemplate picture =
        Control(kStartPictureId, DialogControlType::StaticBitmap, "", 5, 10, 131, 120,
                w32::SS_BITMAP | w32::SS_SUNKEN);
    picture.pictureFile = DataPath(kStartPicture);
    t.controls.push_back(picture);
    t.controls.push_back(Control(kFullScreenBoxId, DialogControlType::AutoCheckBox, "Full Screen",
                                 120, 87, 60, 10, w32::BS_AUTOCHECKBOX));
    t.controls.push_back(Control(kQuitButtonId, DialogControlType::PushButton, "Quit", 120, 100, 50,
                                 16, w32::BS_PUSHBUTTON));
    t.controls.push_back(Control(kPlayButtonId, DialogControlType::PushButton, "Play", 180, 100, 50,
                                 16, w32::BS_DEFPUSHBUTTON));
    t.controls.push_back(Control(kHelpButtonId, DialogControlType::PushButton, "Help", 5, 100, 50,
                                 16, w32::BS_DEFPUSHBUTTON));
    return t;
}

w32::INT_PTR StartDialogProc(w32::HWND dialog, w32::UINT message, w32::WPARAM wParam, w32::LPARAM) {
    switch (message) {
        case w32::WM_INITDIALOG:
            PlaceDialog(dialog);
            if (g_windowed == 0) w32::CheckDlgButton(dialog, kFullScreenBoxId, w32::BST_CHECKED);
            return 1;
        case w32::WM_CLOSE:
            w32::EndDialog(dialog, 0);
            return 1;
        case w32::WM_COMMAND:
            break;
        default:
            return 0;
    }
    switch (w32::LOWORD(wParam)) {
        case kPlayButtonId:
            g_windowed =
                w32::IsDlgButtonChecked(dialog, kFullScreenBoxId) == w32::BST_CHECKED ? 0 : 1;
            g_gamepad = 0;
            w32::EndDialog(dialog, 1);
            break;
        case kQuitButtonId:
            w32::EndDialog(dialog, 0);
            break;
        case kHelpButtonId:
            OpenHelpPage();
            break;
        default:
            break;
    }
    return 1;
}

bool RunStartDialog() {
    KMiscTools::InitModuleFolder();
    LoadFullScreenSetting();
    LoadGamepadSetting();
    plat::RegisterDialogTemplate(kStartDialogId, StartDialogTemplate());
    const w32::INT_PTR result = w32::DialogBoxParamA(nullptr, w32::MAKEINTRESOURCEA(kStartDialogId),
                                                     nullptr, StartDialogProc, 0);
    SaveFullScreenSetting();
    SaveGamepadSetting();
    return result != 0;
}
