// The dialog's own record, shared by the message model (dialog.cpp) and its SDL window
// (dialog_window.cpp). Internal to platform/dialog; the HWND the procedure sees points here.
#pragma once

#include <deque>
#include <vector>

#include "platform/win32_dialog.h"

namespace plat::dialog {

struct WindowState;

struct Control {
    DialogControlTemplate controlTemplate;
    bool checked = false;
    // A picture control's picture in pixels, once its window has loaded it (0 before, and
    // without a picture): the control then takes the picture's size, its frame around it.
    int pictureWidth = 0;
    int pictureHeight = 0;
};

struct Record {
    DialogTemplate dialogTemplate;
    std::vector<Control> controls;
    w32::DLGPROC procedure = nullptr;
    bool ended = false;
    w32::INT_PTR result = 0;
    int focus = -1;  // index of the control with the keyboard focus, -1 for none
    std::deque<test::DialogAction> pending;  // actions posted in test mode
    WindowState* window = nullptr;           // null in test mode
};

w32::HWND HandleOf(Record& r);
// The live dialog for a handle, or null for anything else.
Record* RecordOf(w32::HWND h);

// Sends one message to the dialog's procedure.
w32::INT_PTR Send(Record& r, w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam);
// What an action means for the dialog, in test mode and in a window alike.
void Perform(Record& r, const test::DialogAction& action);
Control* FindControl(Record& r, int id);
// The button Enter presses and the dark default border marks: the push button with the focus,
// or, while the focus is elsewhere, the template's default (the first push button of the
// default style, else IDOK).
int DefaultButtonId(const Record& r);
// A control's rectangle in pixels inside the dialog's drawing area.
w32::RECT ControlPixels(const Control& c);
// Buttons and check boxes take clicks and the keyboard focus; a picture takes neither, so
// a click on it goes to whatever lies under it.
bool Interactive(const Control& c);
void DialogUnitsToPixels(w32::RECT& rect);

// The window side. OpenWindow leaves the window hidden; false when it cannot be shown.
bool OpenWindow(Record& r);
// Shows the window and runs the modal loop until the dialog ends.
void RunWindow(Record& r);
void CloseWindow(Record& r);
void MoveDialogWindow(Record& r, int x, int y, int width, int height);
bool PostWindowAction(Record& r, const test::DialogAction& action);
void RecordFrame(int width, int height, std::vector<uint8_t>&& rgba);
void RecordWindowRect(const w32::RECT& rect);

}  // namespace plat::dialog
