// The interface's drawing by screen state and every screen but play: the intro, the main menu
// sliding in and resting, the options, the level select, mission failed and complete, and the
// in-game menu rising, shown and sinking. The screen changes that the drawing makes by itself
// are the Step functions (interface_steps.cpp); here they are only called in their place.
#include <string>

#include "engine/k_input.h"
#include "engine/k_text.h"
#include "game/control/input_hook.h"
#include "game/control/screen.h"
#include "game/drawing/draw_colour.h"
#include "game/drawing/fonts.h"
#include "game/ui/interface.h"
#include "game/ui/interface_layout.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"

namespace {

const char* const kMainMenuWords[3] = {"play", "level", "options"};
const char* const kOptionsWords[3] = {"sound", "music", "back"};
const char* const kFailedWords[3] = {"retry", "menu", "quit"};
const char* const kGameMenuWords[3] = {"resume", "menu", "quit"};

bool Shows(int number) {
    return g_screen.state == number || g_screen.nextState == number;
}

void DrawCentredWord(KText* font, const char* text, int y) {
    if (font) font->DrawStringCentered(text, 0, g_screenWidth, y, 0);
}

// A dialog word: red while its box holds the mouse on a screen that colours by hover.
void SetWordColour(bool hoverColours, const CBoundingBox& box, int mouseX, int mouseY) {
    if (hoverColours && box.ContainsScreenPoint(mouseX, mouseY)) {
        SetRed();
    } else {
        SetBlack();
    }
}

}  // namespace

void CInterface::Draw() {
    // The mouse is read once a frame, before the first word.
    const int mouseX = KInput::GetMouseX();
    const int mouseY = KInput::GetMouseY();
    if (Shows(kStatePlay)) {
        DrawPlayScreen(mouseX, mouseY);
    } else if (Shows(kStateIntro)) {
        DrawMenuWithLogo();
        StepIntro();
    } else if (g_screen.state == kStateMenuSliding) {
        DrawMainMenu(true, false, mouseX, mouseY);
    } else if (g_screen.state == kStateFade && g_screen.nextState == kStateMenuSliding) {
        // Escape from play fades into the sliding menu: the menu is shown, and it starts to
        // slide once the fade is over.
        DrawMainMenu(false, false, mouseX, mouseY);
    } else if (Shows(kStateLevelSelect)) {
        DrawLevelSelect(mouseX, mouseY);
    } else if (Shows(kStateMainMenu)) {
        DrawMainMenu(false, true, mouseX, mouseY);
    } else if (Shows(kStateOptions)) {
        DrawOptions(mouseX, mouseY);
    } else if (Shows(kStateMissionFailed)) {
        DrawMissionFailed(mouseX, mouseY);
    } else if (Shows(kStateMissionComplete)) {
        DrawMissionComplete();
    } else if (Shows(kStateGameMenuRising)) {
        DrawGameMenu(kStateGameMenuRising, mouseX, mouseY);
    } else if (Shows(kStateGameMenu)) {
        DrawGameMenu(kStateGameMenu, mouseX, mouseY);
    } else if (Shows(kStateGameMenuSinking)) {
        DrawGameMenu(kStateGameMenuSinking, mouseX, mouseY);
    }
}

void CInterface::DrawPointer(int x, int y, int frame) {
    cursor.DrawFrame(frame, x, y);
}

void CInterface::DrawMenuWithLogo() {
    DrawMenuBackground();
    const ScreenMetrics m = CurrentMetrics();
    logo.Draw(m.screenW / 2 - logo.GetFrameWidth(0) / 2,
              m.screenH / 2 - logo.GetFrameHeight(0) / 2);
    DrawCredits();
}

void CInterface::DrawDialogWords(const char* const words[3], bool hoverColours, int mouseX,
                                 int mouseY) {
    const CBoundingBox* boxes[3] = {&menuBox1, &menuBox2, &menuBox3};
    for (int i = 0; i < 3; ++i) {
        SetWordColour(hoverColours, *boxes[i], mouseX, mouseY);
        DrawCentredWord(g_font16, words[i], DialogWordY(dialogOffset, i));
    }
}

void CInterface::DrawMainMenu(bool slide, bool hoverColours, int mouseX, int mouseY) {
    DrawMenuWithLogo();
    const int dialogW = mainDialog.GetFrameWidth(0);
    if (slide) StepMainMenuSlide(dialogW, mainDialog.GetFrameHeight(0));
    mainDialog.Draw(DialogLeft(CurrentMetrics(), dialogW), dialogOffset);
    DrawDialogWords(kMainMenuWords, hoverColours, mouseX, mouseY);
}

void CInterface::DrawOptions(int mouseX, int mouseY) {
    DrawMenuWithLogo();
    const ScreenMetrics m = CurrentMetrics();
    levelIntroDialog.Draw(DialogLeft(m, levelIntroDialog.GetFrameWidth(0)), dialogOffset);
    // The check boxes stand at the left of the boxes that the main menu placed.
    SetWordColour(true, menuBox1, mouseX, mouseY);
    DrawCentredWord(g_font16, kOptionsWords[0], DialogWordY(dialogOffset, 0));
    SetWhite();
    checkBox.DrawFrame(g_soundOn ? 0 : 1, menuBox1.GetScreenLeft(), DialogWordY(dialogOffset, 0));
    SetWordColour(true, menuBox2, mouseX, mouseY);
    DrawCentredWord(g_font16, kOptionsWords[1], DialogWordY(dialogOffset, 1));
    SetWhite();
    checkBox.DrawFrame(g_musicOn ? 0 : 1, menuBox2.GetScreenLeft(), DialogWordY(dialogOffset, 1));
    SetWordColour(true, menuBox3, mouseX, mouseY);
    DrawCentredWord(g_font16, kOptionsWords[2], DialogWordY(dialogOffset, 2));
}

void CInterface::DrawLevelSelect(int mouseX, int mouseY) {
    BuildLevelButtons(
        [](const char* text) { return g_font ? g_font->GetStringWidth(text, 0) : 0; },
        [](const char* text) { return g_font16 ? g_font16->GetStringWidth(text, 0) : 0; });
    DrawMenuBackground();
    const int highest = g_game ? g_game->highestLevel : 0;
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        if (!LevelButtonShown(i)) continue;
        const bool locked = static_cast<int>(i) > highest;
        if (locked) {
            SetGrey();
        } else {
            SetWhite();
        }
        levelButtons[i].Draw(locked ? 1 : 0);
    }
    const ScreenMetrics m = CurrentMetrics();
    if (backBox.ContainsScreenPoint(mouseX, mouseY)) SetRed();
    DrawCentredWord(g_font16, "back", BackWordY(m));
    SetWhite();
    if (LevelPageCount() > 1 && g_font16) {
        // A page word leads nowhere on the first or last page: it is grey there.
        const bool can[2] = {levelPage > 0, levelPage < LevelPageCount() - 1};
        const CBoundingBox* boxes[2] = {&previousPageBox, &nextPageBox};
        const char* words[2] = {"<", ">"};
        for (int k = 0; k < 2; ++k) {
            if (!can[k]) {
                SetGrey();
            } else if (boxes[k]->ContainsScreenPoint(mouseX, mouseY)) {
                SetRed();
            }
            g_font16->DrawString(words[k], boxes[k]->GetScreenLeft() + kPageBoxMargin, BackWordY(m),
                                 0);
            SetWhite();
        }
    }
}

void CInterface::DrawMissionFailed(int mouseX, int mouseY) {
    DrawMenuBackground();
    const ScreenMetrics m = CurrentMetrics();
    const int dialogW = mainDialog.GetFrameWidth(0);
    const int y0 = FailedDialogY(m, mainDialog.GetFrameHeight(0));
    mainDialog.Draw(DialogLeft(m, dialogW), y0);
    const ScreenPoint face = PortraitPosition(m, portrait.GetFrameHeight(1));
    portrait.DrawFrame(1, face.x, face.y);
    SetWhite();
    DrawCentredWord(g_font16, "You have failed to complete your mission.", 60);
    dialogOffset = y0;
    PlaceDialogBoxes(dialogW);
    DrawDialogWords(kFailedWords, true, mouseX, mouseY);
}

void CInterface::DrawMissionComplete() {
    DrawMenuBackground();
    const ScreenPoint face = PortraitPosition(CurrentMetrics(), portrait.GetFrameHeight(2));
    portrait.DrawFrame(2, face.x, face.y);
    SetWhite();
    DrawCentredWord(g_font16, "Mission Complete!   Good job Soldier.", 60);
    SetWhite();
    DrawCentredWord(g_font, "Click to continue...", 90);
}

void CInterface::DrawGameMenu(int state, int mouseX, int mouseY) {
    // The frame over the map that the screen controller has drawn.
    DrawMenuOrnaments();
    DrawMenuFrame();
    const int dialogW = mainDialog.GetFrameWidth(0);
    if (state == kStateGameMenuRising) StepGameMenuRise(dialogW, mainDialog.GetFrameHeight(0));
    if (state == kStateGameMenuSinking) StepGameMenuSink();
    mainDialog.Draw(DialogLeft(CurrentMetrics(), dialogW), dialogOffset);
    DrawDialogWords(kGameMenuWords, state == kStateGameMenu, mouseX, mouseY);
}
