// Shared by the interface's headless tests: forgets every picture and grid reference that
// LoadImages gave the global interface, so no test sees another test's pictures or a grid of
// a game object that is gone.
#pragma once

#include "game/ui/interface.h"

namespace sqtest {

inline void ForgetInterfacePictures() {
    CInterface& ui = g_interface;
    ui.iconImages.clear();
    ui.cursor.ClearFrames();
    ui.cursor.grid = nullptr;
    for (CAnimation* a :
         {&ui.logo, &ui.mainDialog, &ui.titleSmall, &ui.notice, &ui.radioRed, &ui.radioEmpty,
          &ui.radioGreen, &ui.clickHere, &ui.clickHereArrow, &ui.levelIntroDialog, &ui.checkBox,
          &ui.portrait, &ui.missionInfo, &ui.frameTiles}) {
        a->ClearFrames();
    }
}

}  // namespace sqtest
