// Where the interface puts things: every position of the menu frame, the menu screens and the
// play screen's toolbar, intro box and tutorial hints, computed from the screen size, the tile
// size and the pictures' frame sizes; and the fixed text buffers the screens write. Pure
// arithmetic and formatting: nothing here draws, reads the mouse or changes the game.
#pragma once

#include <cstddef>
#include <string>

// The sizes every layout is computed from: the screen and one map tile, in pixels.
struct ScreenMetrics {
    int screenW = 640;
    int screenH = 480;
    int tileW = 32;
    int tileH = 32;
};

// The metrics of the running game (the coordinate globals).
ScreenMetrics CurrentMetrics();

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// The menu frame of wall tiles: the two rows along the bottom edge, the side walls and the top.
struct FrameLayout {
    int columns = 0;       // tiles along the bottom and the top wall
    int bottomLowerY = 0;  // lower bottom row (drawn flipped), half beyond the edge
    int bottomUpperY = 0;  // upper bottom row; also the bottom corners and the small title
    int lowerSideY1 = 0;   // the two lower side-wall rows
    int lowerSideY2 = 0;
    int leftX = 0;  // the side columns, half beyond the screen's edges
    int rightX = 0;
    int upperSideRows = 0;  // upper side-wall rows, from y 0 one tile apart
    int topY = 0;           // the top row, half above the edge
    int topOffsetX = 0;     // the top row is shifted by half a tile against the bottom rows
};
FrameLayout ComputeFrameLayout(const ScreenMetrics& m);

// Tool slot k (0 axes, 1 bullets, 2 rockets, 3 blocks) of the toolbar: the icon's place, and
// the place of its count over the icon's lower right part.
constexpr int kToolSlotCount = 4;
ScreenPoint ToolSlotPosition(const ScreenMetrics& m, int k);
ScreenPoint ToolCountPosition(const ScreenMetrics& m, int k);
// The toolbar's fixed icon k (0 restart, 1 menu, 2 next soldier), in the screen's right half
// with the tool slots' spacing.
ScreenPoint FixedIconPosition(const ScreenMetrics& m, int k);

// The notice picture at the bottom right of the menu backdrop.
ScreenPoint NoticePosition(const ScreenMetrics& m, int noticeW, int noticeH, float tileScale);
// Credit line 0 or 1 at the bottom left.
ScreenPoint CreditPosition(const ScreenMetrics& m, int line);
// The small title centred in the bottom wall.
ScreenPoint SmallTitlePosition(const ScreenMetrics& m, int titleW);

// The sliding dialog: its left edge and the place where a slide comes to rest.
int DialogLeft(const ScreenMetrics& m, int dialogW);
int DialogRestY(const ScreenMetrics& m, int dialogH);
// The mission-failed dialog stands a little higher than the resting place.
int FailedDialogY(const ScreenMetrics& m, int dialogH);
// A portrait standing on the bottom frame at the left (failed and complete screens).
ScreenPoint PortraitPosition(const ScreenMetrics& m, int portraitH);
// The three dialog words and their boxes lie 20 pixels apart below the dialog's top edge.
int DialogWordY(int dialogOffset, int word);
constexpr int kDialogBoxHeight = 19;

// The level-select list: a column holds 15 buttons and a page as many columns as fit the
// screen's width; a long list goes on over further pages, each laid out like the first.
int LevelColumnsPerPage(const ScreenMetrics& m);
int LevelPageOf(const ScreenMetrics& m, int index);
int LevelPageCount(const ScreenMetrics& m, int levels);
// Button i's top-left on its own page.
ScreenPoint LevelButtonPosition(const ScreenMetrics& m, int index);
constexpr int kLevelButtonHeight = 16;
// The "back" word of the level select, centred on the screen, and the top-left of its box,
// which starts where the word does (wordW is the word's width in 16 pt).
ScreenPoint BackBoxPosition(const ScreenMetrics& m, int wordW);
int BackWordY(const ScreenMetrics& m);
// The page words "<" (side -1) and ">" (side +1) beside "back": where the word is written,
// and its box, a little wider than the small word so it is easy to hit.
ScreenPoint PageWordPosition(const ScreenMetrics& m, int backW, int wordW, int side);
constexpr int kPageBoxMargin = 8;

// The level's intro box: the panel's top-left (from the intro portrait's height), the info
// lines, the tool row with its counts and the title with its shadow.
struct IntroBoxLayout {
    ScreenPoint panel;
    ScreenPoint portrait;
    int lineX = 0;
    int firstLineY = 0;
    int lineStep = 10;
    ScreenPoint tool[kToolSlotCount];
    ScreenPoint count[kToolSlotCount];
    int titleY = 0;
    int shadowX1 = 3;
    int shadowY = 0;
};
// boxH is the intro box's fixed height.
IntroBoxLayout ComputeIntroBoxLayout(const ScreenMetrics& m, int portraitH, int boxH);

// The tutorial hint of the first two levels: the click-here label and its arrow.
struct HintInput {
    int levelIndex = -1;
    bool introBoxShown = false;
    int row = 0;  // the selected soldier's centre cell
    int column = 0;
    bool soldierSelected = false;
    int axes = 0;
    int toolMode = 0;
    int scrollX = 0;
    int scrollY = 0;
    int arrowW = 0;  // frame 0 of the arrow and of the label
    int arrowH = 0;
    int labelW = 0;
    int labelH = 0;
};
struct HintPlacement {
    bool shown = false;
    ScreenPoint label;
    ScreenPoint arrow;
    bool flipX = false;
    bool flipY = false;
};
HintPlacement ComputeHint(const ScreenMetrics& m, const HintInput& in);

// How one command icon of the play screen is drawn. ruleA: the selected soldier stands idle
// and is marked selected, so its movement and target icons show.
struct IconDrawPlan {
    int draws = 0;                  // 0, 1, or 2 for the fixed icons drawn one over the other
    const char* tooltip = nullptr;  // movement and tool tooltip of the first two levels
};
IconDrawPlan PlanIconDraw(int type, bool ruleA, bool introBoxShown, int levelIndex, bool hovered);
// Tooltip of the restart, menu and next-soldier icons, shown on hover in every case.
const char* FixedIconTooltip(int type, bool hovered);
// The image type shown faintly in a used-up tool's slot k.
int PlaceholderIconType(int k);
// The icon type of tool slot k.
int ToolIconType(int k);

// Fixed text buffers. A tool count holds "x" and at most three digits: counts beyond that are
// shown at the nearest end (x999, x-99). A title or label that does not fit is cut and ends
// in "..." so the player sees it was cut.
constexpr size_t kToolCountBuffer = 5;
constexpr size_t kLevelTitleBuffer = 32;
constexpr size_t kButtonLabelBuffer = 16;
constexpr size_t kCreditBuffer = 100;
void FormatToolCount(char (&out)[kToolCountBuffer], int count);
void FormatLevelTitle(char (&out)[kLevelTitleBuffer], int number, const std::string& name);
void FormatButtonLabel(char (&out)[kButtonLabelBuffer], const std::string& label);

// The two credit lines naming the game's makers.
const char* CreditLine(int line);
