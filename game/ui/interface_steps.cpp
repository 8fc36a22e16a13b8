// The screen changes the interface's drawing makes by itself: the end of the intro, the slides
// of the main menu and the in-game menu, the placing of the word boxes, the level-select list
// and the tool icons' flash counters. No drawing here, so a headless run makes the same moves.
#include <cstdint>

#include "game/control/screen.h"
#include "game/ui/interface.h"
#include "game/ui/interface_layout.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"

namespace {
// Frames the intro is shown before the main menu slides in, the splash frame included.
constexpr int kIntroFrames = 130;
constexpr int kMainMenuSlideStep = 20;
constexpr int kGameMenuSlideStep = 18;

int WidthOf(const std::function<int(const char*)>& width, const char* text) {
    const int w = width ? width(text) : 0;
    return w > 0 ? w : 0;
}

void PlacePageBox(CBoundingBox& box, const ScreenMetrics& m, int backW, int wordW, int side) {
    const ScreenPoint at = PageWordPosition(m, backW, wordW, side);
    box.SetHeight(20);
    box.SetWidth(wordW + 2 * kPageBoxMargin);
    box.SetScreenPosition(at.x - kPageBoxMargin, at.y);
}
}  // namespace

void CInterface::StepIntro() {
    ++introCounter;
    if (introCounter <= kIntroFrames) return;
    dialogOffset = g_screenHeight + 2;
    g_screen.state = kStateMenuSliding;
}

void CInterface::StepMainMenuSlide(int dialogW, int dialogH) {
    if (dialogOffset > DialogRestY(CurrentMetrics(), dialogH)) {
        dialogOffset -= kMainMenuSlideStep;
        return;
    }
    g_screen.state = kStateMainMenu;
    PlaceDialogBoxes(dialogW);
}

void CInterface::StepGameMenuRise(int dialogW, int dialogH) {
    if (dialogOffset > DialogRestY(CurrentMetrics(), dialogH)) {
        dialogOffset -= kGameMenuSlideStep;
        return;
    }
    g_screen.state = kStateGameMenu;
    PlaceDialogBoxes(dialogW);
}

void CInterface::StepGameMenuSink() {
    if (dialogOffset < g_screenHeight + 2) {
        dialogOffset += kGameMenuSlideStep;
        return;
    }
    // Straight back to play, without a fade.
    g_screen.state = kStatePlay;
}

void CInterface::PlaceDialogBoxes(int dialogW) {
    const int dx = DialogLeft(CurrentMetrics(), dialogW);
    CBoundingBox* boxes[3] = {&menuBox1, &menuBox2, &menuBox3};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->SetWidth(dialogW);
        boxes[i]->SetHeight(kDialogBoxHeight);
        boxes[i]->SetScreenPosition(dx, DialogWordY(dialogOffset, i));
    }
}

void CInterface::BuildLevelButtons(const std::function<int(const char*)>& labelWidth,
                                   const std::function<int(const char*)>& wordWidth) {
    if (!levelButtons.empty() || !g_game) return;
    const ScreenMetrics m = CurrentMetrics();
    const size_t count = g_game->levelTexts.size();
    levelButtons.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        CTextButton button;
        button.label = i < g_game->levelNames.size() ? g_game->levelNames[i] : std::string();
        // The box is as wide as the label the button shows, so a cut name does not reach
        // into the next column.
        char shown[kButtonLabelBuffer];
        FormatButtonLabel(shown, button.label);
        button.SetHeight(kLevelButtonHeight);
        button.SetWidth(WidthOf(labelWidth, shown) + 20);
        const ScreenPoint at = LevelButtonPosition(m, static_cast<int>(i));
        button.SetScreenPosition(at.x, at.y);
        levelButtons.push_back(button);
    }
    levelPage = 0;
    const int wb = WidthOf(wordWidth, "back");
    backBox.SetHeight(20);
    backBox.SetWidth(wb + 3);
    const ScreenPoint back = BackBoxPosition(m, wb);
    backBox.SetScreenPosition(back.x, back.y);
    PlacePageBox(previousPageBox, m, wb, WidthOf(wordWidth, "<"), -1);
    PlacePageBox(nextPageBox, m, wb, WidthOf(wordWidth, ">"), 1);
}

int CInterface::LevelPageCount() const {
    return ::LevelPageCount(CurrentMetrics(), static_cast<int>(levelButtons.size()));
}

bool CInterface::LevelButtonShown(size_t i) const {
    return LevelPageOf(CurrentMetrics(), static_cast<int>(i)) == levelPage;
}

void CInterface::TurnLevelPage(int delta) {
    const int last = LevelPageCount() - 1;
    const int page = levelPage + delta;
    levelPage = page < 0 ? 0 : (page > last ? last : page);
}

bool TakeToolFlash(int iconType) {
    int32_t* counter = nullptr;
    switch (iconType) {
        case kIconAxesTool:
            counter = &g_flashAxes;
            break;
        case kIconBulletsTool:
            counter = &g_flashBullets;
            break;
        case kIconRocketsTool:
            counter = &g_flashRockets;
            break;
        case kIconBlocksTool:
            counter = &g_flashBlocks;
            break;
        default:
            return false;
    }
    if (*counter <= 0) return false;
    --*counter;
    return true;
}
