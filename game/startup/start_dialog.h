// The start dialog shown before any game window exists (picture, "Full Screen", Play, Quit,
// Help) and the two one-byte settings files it reads before and writes after it is shown.
// Files are written whole or not at all; nothing here opens a window of the game.
#pragma once

#include <cstdint>

#include "platform/win32_dialog.h"

// Non-zero: run in a window; 0: full screen. Starts at 1 (windowed).
extern uint8_t g_windowed;
// The byte of "data\gamepad.stt", carried along; nothing reads it.
extern uint8_t g_gamepad;

// Ids of the dialog resource and its controls.
constexpr int kStartDialogId = 101;
constexpr int kStartPictureId = 1032;
constexpr int kFullScreenBoxId = 1003;
constexpr int kQuitButtonId = 108;
constexpr int kPlayButtonId = 107;
constexpr int kHelpButtonId = 109;

// Settings files and pages, relative to the program's folder.
inline constexpr const char* kFullScreenFile = "data\\fullscreen.stt";
inline constexpr const char* kGamepadFile = "data\\gamepad.stt";
inline constexpr const char* kHelpPage = "data\\help\\index.html";
inline constexpr const char* kStartPicture = "data\\startdialog.png";

// Reads the settings, shows the dialog, writes the settings back. True: start the game (Play,
// or a dialog that could not be shown); false: Quit or the dialog was closed.
bool RunStartDialog();
w32::INT_PTR StartDialogProc(w32::HWND dialog, w32::UINT message, w32::WPARAM wParam,
                             w32::LPARAM lParam);
// The dialog's template, its picture named from the program's folder.
plat::DialogTemplate StartDialogTemplate();

// Each reads its file's first byte into its global; true when a byte was read. A missing or
// empty file leaves the global as it was.
bool LoadFullScreenSetting();
bool LoadGamepadSetting();
// Each writes its global as the file's one byte; false when it could not be written (the old
// file, if any, is kept).
bool SaveFullScreenSetting();
bool SaveGamepadSetting();

// Opens the help page with the desktop's program for it, maximised; failures show nothing.
void OpenHelpPage();
