// The modal dialog of the Windows-style interface: a dialog built from a template the game
// registers in code, run modally and driven through its dialog procedure (WM_INITDIALOG,
// WM_COMMAND, WM_CLOSE). Our own declarations with the documented values; no SDL here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32_types.h"
#include "platform/win32_window.h"

namespace w32 {

using INT_PTR = intptr_t;
// Returns non-zero when it handled the message.
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

constexpr int IDCANCEL = 2;
constexpr WORD BN_CLICKED = 0;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// Template styles the dialog understands.
constexpr DWORD DS_SETFONT = 0x00000040;
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr DWORD SS_BITMAP = 0x0000000E;
constexpr DWORD SS_SUNKEN = 0x00001000;
constexpr DWORD BS_PUSHBUTTON = 0x00000000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr DWORD BS_AUTOCHECKBOX = 0x00000003;

// Shows the dialog registered under templateName (MAKEINTRESOURCEA(id)) modally, sends the
// procedure WM_INITDIALOG (lParam = initParam), then runs until EndDialog. The keyboard: Tab
// and Shift+Tab move the focus through the buttons and check boxes in template order (it
// starts on the first when WM_INITDIALOG answers non-zero), Space clicks the focused one,
// Enter the push button with the focus, or the default button while the focus is on another
// control (the dark default border shows which), Escape sends IDCANCEL and Alt+F4 sends
// WM_CLOSE. Returns the value given to EndDialog, or -1 when the dialog cannot be shown
// (unknown template, no display). In test mode no window opens: the dialog script
// (plat::test) plays the user.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                        LPARAM initParam);
// Ends the dialog once the current message has been handled; DialogBoxParamA returns result.
BOOL EndDialog(HWND dialog, INT_PTR result);
// Dialog units to pixels: base units 6 x 13, so x * 6 / 4 and y * 13 / 8.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// Places the dialog's window: x, y, width and height in pixels, frame included.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// BST_CHECKED or BST_UNCHECKED (also for an id that is not a check box).
UINT IsDlgButtonChecked(HWND dialog, int id);

}  // namespace w32

namespace plat {

enum class DialogControlType { StaticBitmap, AutoCheckBox, PushButton };

// One control; position and size in dialog units.
struct DialogControlTemplate {
    int id = 0;
    DialogControlType type = DialogControlType::PushButton;
    std::string text;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    // SS_SUNKEN for a sunken picture frame, BS_DEFPUSHBUTTON for a default button.
    w32::DWORD style = 0;
    // StaticBitmap only: the picture file, opened through the image kit as given (a full
    // path from the game's folder). The control takes the picture's size (its sunken frame
    // around it) in place of cx, cy; a missing picture leaves an empty frame of cx, cy.
    std::string pictureFile;
};

struct DialogTemplate {
    std::string caption;
    w32::DWORD style = 0;
    int cx = 0;  // size in dialog units
    int cy = 0;
    std::string fontName;  // shown with the platform's own sans-serif font at this size
    int fontPoints = 8;
    std::vector<DialogControlTemplate> controls;
};

// Registers (or replaces) the template that DialogBoxParamA(MAKEINTRESOURCEA(id)) shows.
void RegisterDialogTemplate(int id, const DialogTemplate& dialogTemplate);

}  // namespace plat

namespace plat::test {

// What the user does in a scripted or test-posted dialog.
enum class DialogActionType {
    Click,          // a click on control id (a check box toggles first)
    SetCheck,       // clicks check box id only when its state differs from `checked`
    PressEnter,     // the focused push button, else the default button
    PressEscape,    // IDCANCEL
    Close,          // the window's close box or Alt+F4: WM_CLOSE
    PressTab,       // the focus to the next button or check box, in template order
    PressShiftTab,  // the focus to the one before
    PressSpace,     // a click on the control with the focus
};

struct DialogAction {
    DialogActionType type = DialogActionType::Click;
    int id = 0;
    bool checked = false;
};

// In test mode the next DialogBoxParamA plays these actions one by one, with no window; when
// they run out before EndDialog, it returns -1 (as a dialog that cannot be shown). With no
// script set, a test-mode dialog also returns -1 at once, after WM_INITDIALOG.
void SetDialogScript(const std::vector<DialogAction>& actions);

// For a real window: queues the action as the matching input event (a mouse click at the
// control's centre, a key press, a close request) for the dialog now showing. Call it from the
// dialog procedure (e.g. in WM_INITDIALOG). False when no dialog is showing.
bool PostDialogAction(const DialogAction& action);

// The last window rectangle given by MoveWindow (left, top, right, bottom), and the size of
// the window's drawing area in pixels; both for the dialog run last.
w32::RECT LastDialogWindowRect();

// Pixels of the last frame a real dialog drew, RGBA top row first, with its size; empty
// before any dialog window has been drawn.
struct DialogFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
DialogFrame LastDialogFrame();

}  // namespace plat::test
