// CInterface: the game's front end: the selected soldier, the command icons and tool mode,
// the four tool counts, the menu pictures and boxes and the level-select list. One exists,
// g_interface. Here are its fields and the operations that change state; drawing is elsewhere.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/drawing/animation.h"
#include "game/drawing/grid_animation.h"
#include "game/drawing/picture_grid.h"
#include "game/ui/text_button.h"
#include "game/world/bounding_box.h"

class CSoldier;
class CTile;
class CPicture;

// Command icon types.
enum IconType {
    kIconWalkLeft = 0,
    kIconWalkRight = 1,
    kIconJumpLeft = 2,
    kIconJumpRight = 3,
    kIconClimbLeft = 4,
    kIconClimbRight = 5,
    kIconShoot = 6,
    kIconDig = 7,
    kIconBuild = 8,
    kIconRocket = 9,
    kIconAxesTool = 11,
    kIconBulletsTool = 12,
    kIconRocketsTool = 13,
    kIconBlocksTool = 14,
    kIconRestart = 15,
    kIconMenu = 16,
    kIconMarker = 17,
    kIconPushLeft = 18,
    kIconPushRight = 19,
    kIconNextSoldier = 20,
};
constexpr int kIconTypeCount = 21;

// Tool modes.
enum ToolMode { kToolNone = 0, kToolShoot = 1, kToolDig = 2, kToolBuild = 3, kToolRocket = 4 };

// The directions a tool's target scan may take (AddIconsInDirections); no bit at all means
// every direction.
enum ScanDirection {
    kScanUp = 1,
    kScanDown = 2,
    kScanLeft = 4,
    kScanRight = 8,
    kScanUpLeft = 16,
    kScanUpRight = 32,
    kScanDownLeft = 64,
    kScanDownRight = 128,
};
constexpr int kScanEveryDirection = 0;
constexpr int kScanStraight = kScanUp | kScanDown | kScanLeft | kScanRight;
// A rocket is not fired downwards.
constexpr int kScanRocket = kScanUp | kScanLeft | kScanRight;

class CInterface {
public:
    CInterface();
    virtual ~CInterface();
    CInterface(const CInterface&) = delete;
    CInterface& operator=(const CInterface&) = delete;

    void LoadImages();
    // Throws the icons away and builds them again around the selected soldier.
    void RebuildIcons();
    void AddIcon(int type, int x, int y);
    void AddIconsInDirections(int type, int maxCells, int directions);
    void SelectSoldier(int index);
    // Tool counts saturate at the ends of their range: a level may give the largest count,
    // and a pick-up on top of it must not wrap it round.
    void AddBullets(int n) { bullets = SaturatingAdd(bullets, n); }
    void AddAxes(int n) { axes = SaturatingAdd(axes, n); }
    void AddBlocks(int n) { blocks = SaturatingAdd(blocks, n); }
    void AddRockets(int n) { rockets = SaturatingAdd(rockets, n); }
    static int SaturatingAdd(int count, int n);
    // The count of the toolbar's tool slot k (0 axes, 1 bullets, 2 rockets, 3 blocks); 0 for
    // any other k.
    int ToolCount(int k) const;
    void ResetCounters();
    void DeleteIcons();

    // Drawing (on the one global object, inside the frame's render). Draw picks the screen by
    // the screen controller's state; the others are the menu backdrop and the frame around
    // the play screen.
    void Draw();
    void DrawMenuBackground();
    void DrawMenuFrame();
    void DrawMenuOrnaments();
    // The game's own mouse pointer at a client point: frame 0, or 1 while a map drag may run.
    void DrawPointer(int x, int y, int frame);

    // The state moves the drawing makes by itself, one call per drawn frame; a headless run
    // calls them directly with the dialog picture's size.
    // Intro: counts the frame; after 131 frames the main menu starts sliding in.
    void StepIntro();
    // Main menu sliding in: 20 pixels up a frame; resting, it becomes the main menu and the
    // three word boxes are placed.
    void StepMainMenuSlide(int dialogW, int dialogH);
    // In-game menu rising (18 pixels a frame) and sinking back to play.
    void StepGameMenuRise(int dialogW, int dialogH);
    void StepGameMenuSink();
    // The three word boxes: the dialog's width, 19 high, 20 apart below dialogOffset.
    void PlaceDialogBoxes(int dialogW);
    // The level-select list, built when empty: one button per level, labelWidth giving the
    // width of a text in the 8-point font and wordWidth in 16 point (for "back", "<" and ">").
    // A new list opens on its first page.
    void BuildLevelButtons(const std::function<int(const char*)>& labelWidth,
                           const std::function<int(const char*)>& wordWidth);
    // The level select's pages: the page count of the list, whether level button i is on the
    // page shown, and a turn by delta pages that stops at the first and the last page.
    int LevelPageCount() const;
    bool LevelButtonShown(size_t i) const;
    void TurnLevelPage(int delta);

    boost::shared_ptr<CSoldier> selectedSoldier;
    int selectedIndex = -1;
    CGridAnimation cursor;
    std::vector<boost::shared_ptr<CTile>> iconImages;
    std::vector<CPicture*> icons;
    int toolMode = 0;
    CPictureGrid background;
    CAnimation logo;
    CAnimation mainDialog;
    CAnimation titleSmall;
    CAnimation notice;
    CAnimation radioRed;
    CAnimation radioEmpty;
    CAnimation radioGreen;
    CAnimation clickHere;
    CAnimation clickHereArrow;
    CAnimation levelIntroDialog;
    CAnimation checkBox;
    CAnimation portrait;
    CAnimation missionInfo;
    CBoundingBox menuBox1;
    CBoundingBox menuBox2;
    CBoundingBox menuBox3;
    CBoundingBox backBox;
    CBoundingBox infoBox;
    CAnimation frameTiles;
    int bullets = 0;
    int axes = 0;
    int blocks = 0;
    int rockets = 0;
    int introCounter = 0;
    int dialogOffset = 0;
    uint8_t introBoxShown = 0;
    std::vector<CTextButton> levelButtons;
    // The level select's page shown, and the boxes of its "<" and ">" words.
    int levelPage = 0;
    CBoundingBox previousPageBox;
    CBoundingBox nextPageBox;

private:
    void AddToolbarIcons(int soldierRow, int soldierColumn);
    void AddMovementIcons(int row, int column);
    void AddWalkIcons(int row, int column, int step);
    void AddClimbIcons(int row, int column, int step);
    void AddBuildIcons(int row, int column);
    void AddIconAtCell(int type, int row, int column);
    void ApplyHover();
    // Screens of Draw.
    void DrawPlayScreen(int mouseX, int mouseY);
    void DrawIntroBox();
    void DrawPlayIcons(int mouseX, int mouseY);
    void DrawFixedTooltips(int mouseX, int mouseY);
    void DrawHint();
    void DrawUsedUpTools();
    void DrawMenuWithLogo();
    void DrawDialogWords(const char* const words[3], bool hoverColours, int mouseX, int mouseY);
    // The main menu; slide: one step of the slide-in; hoverColours: words red under the mouse.
    void DrawMainMenu(bool slide, bool hoverColours, int mouseX, int mouseY);
    void DrawOptions(int mouseX, int mouseY);
    void DrawLevelSelect(int mouseX, int mouseY);
    void DrawMissionFailed(int mouseX, int mouseY);
    void DrawMissionComplete();
    void DrawGameMenu(int state, int mouseX, int mouseY);
    // The selected soldier's centre cell, kept while the icons are built.
    int iconRow = 0;
    int iconColumn = 0;
};

extern CInterface g_interface;

// Frames left in which a just picked-up tool's icon is shown at full opacity.
extern int32_t g_flashBullets;
extern int32_t g_flashAxes;
extern int32_t g_flashRockets;
extern int32_t g_flashBlocks;
// Set while a chosen tool (shoot, rocket, build) waits for its first use.
extern uint8_t g_toolJustChosen;

// The flash counter of a tool icon type (11 to 14): true when the icon is still highlighted
// after a pick-up, and then one frame of it is used up. Other types: false.
bool TakeToolFlash(int iconType);

// The two credit lines at the bottom left of the intro, main menu and options screens.
void DrawCredits();
