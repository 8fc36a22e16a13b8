// The input of each screen, called by the input hook by the screen controller's state: the
// menus' in menu_input.cpp, play's in play_input.cpp. Points are client coordinates. Only the
// input hook and these two files include this header.
#pragma once

#include "platform/win32_window.h"

// The click sound every answered click of a menu or of play makes (input_hook.cpp).
void ClickSound();

// Play (play_input.cpp): a press may start a map drag, a move drags, a release ends the drag
// or clicks a command icon or a soldier; F6 skips the level and Escape leaves it.
void PressInPlay(int x, int y);
void MoveInPlay(int x, int y, w32::WPARAM buttons);
void ReleaseInPlay(int x, int y);
void KeyUpInPlay(w32::WPARAM key);

// The menus (menu_input.cpp): a release on each screen, Escape in the main menu and the
// arrow keys in the level select.
void ReleaseInIntro();
void ReleaseInMainMenu(int x, int y);
void KeyDownInMainMenu(w32::WPARAM key);
void ReleaseInMissionFailed(int x, int y);
void ReleaseInLevelSelect(int x, int y);
void KeyDownInLevelSelect(w32::WPARAM key);
void ReleaseInOptions(int x, int y);
void ReleaseInGameMenu(int x, int y);
void ReleaseInMissionComplete();
