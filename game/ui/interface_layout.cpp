// The interface's layout arithmetic and its fixed text buffers. Halves, quarters and thirds of
// integers truncate toward zero; products with fractions are computed in double precision and
// truncated once. Nothing here draws or changes the game.
#include "game/ui/interface_layout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/ui/interface.h"
#include "game/world/coordinates.h"

namespace {

int Trunc(double value) {
    return static_cast<int>(value);
}

// Copies text into a buffer of size n; text that does not fit is cut and ends in "...".
void CopyFitted(char* out, size_t n, const char* text) {
    const size_t length = std::strlen(text);
    if (length < n) {
        std::snprintf(out, n, "%s", text);
        return;
    }
    const size_t keep = n > 4 ? n - 4 : 0;
    std::snprintf(out, n, "%.*s%s", static_cast<int>(keep), text, n > 4 ? "..." : "");
}

}  // namespace

ScreenMetrics CurrentMetrics() {
    ScreenMetrics m;
    m.screenW = g_screenWidth;
    m.screenH = g_screenHeight;
    m.tileW = g_tileWidth;
    m.tileH = g_tileHeight;
    return m;
}

FrameLayout ComputeFrameLayout(const ScreenMetrics& m) {
    FrameLayout f;
    f.columns = m.tileW > 0 ? m.screenW / m.tileW : 0;
    f.bottomLowerY = Trunc(m.screenH - 0.5 * m.tileH);
    f.bottomUpperY = Trunc(m.screenH - 1.5 * m.tileH);
    f.lowerSideY1 = Trunc(m.screenH - 2.5 * m.tileH);
    f.lowerSideY2 = Trunc(m.screenH - 3.5 * m.tileH);
    f.leftX = -(m.tileW / 2);
    f.rightX = m.screenW - m.tileW / 2;
    const int rows = m.tileH > 0 ? m.screenH / m.tileH : 0;
    f.upperSideRows = rows > 2 ? rows - 2 : 0;
    f.topY = -(m.tileH / 2);
    f.topOffsetX = m.tileW / 2;
    return f;
}

namespace {
// The toolbar's slots stand a tile and 10 pixels apart.
int ToolbarStep(const ScreenMetrics& m) {
    return m.tileW + 10;
}
// The fixed icons take the slots from the third one right of the screen's middle.
constexpr int kFirstFixedIconSlot = 2;
}  // namespace

ScreenPoint ToolSlotPosition(const ScreenMetrics& m, int k) {
    return {m.tileW / 4 + k * ToolbarStep(m), m.screenH - m.tileH};
}

ScreenPoint ToolCountPosition(const ScreenMetrics& m, int k) {
    const double x = k * ToolbarStep(m) + m.tileW * 0.9 + m.tileW / 4;
    const double y = m.screenH - m.tileH * 10.0 / 17.0 + 8;
    return {Trunc(x), Trunc(y)};
}

ScreenPoint FixedIconPosition(const ScreenMetrics& m, int k) {
    return {m.screenW / 2 + (kFirstFixedIconSlot + k) * ToolbarStep(m), m.screenH - m.tileH};
}

ScreenPoint NoticePosition(const ScreenMetrics& m, int noticeW, int noticeH, float tileScale) {
    const double x = m.screenW - noticeW - 6.0 * static_cast<double>(tileScale);
    return {Trunc(x), m.screenH - m.tileH / 2 - noticeH / 2};
}

ScreenPoint CreditPosition(const ScreenMetrics& m, int line) {
    return {m.tileW / 4, m.screenH - m.tileH + 1 + 10 * line};
}

ScreenPoint SmallTitlePosition(const ScreenMetrics& m, int titleW) {
    return {m.screenW / 2 - titleW / 2, Trunc(m.screenH - 1.5 * m.tileH)};
}

int DialogLeft(const ScreenMetrics& m, int dialogW) {
    return m.screenW / 2 - dialogW / 2;
}

int DialogRestY(const ScreenMetrics& m, int dialogH) {
    return m.screenH / 2 - dialogH / 2;
}

int FailedDialogY(const ScreenMetrics& m, int dialogH) {
    return DialogRestY(m, dialogH) - 4;
}

ScreenPoint PortraitPosition(const ScreenMetrics& m, int portraitH) {
    return {m.tileW / 2, Trunc(m.screenH - portraitH - 1.5 * m.tileH)};
}

int DialogWordY(int dialogOffset, int word) {
    return dialogOffset + 20 * (word + 1);
}

namespace {
constexpr int kLevelsPerColumn = 15;
constexpr int kLevelColumnStep = 115;
constexpr int kLevelListLeft = 20;
constexpr int kPageWordGap = 30;
}  // namespace

int LevelColumnsPerPage(const ScreenMetrics& m) {
    // A column fits while its whole step lies on the screen: 5 at 640 wide, 4 at 480.
    const int columns = (m.screenW - kLevelListLeft) / kLevelColumnStep;
    return columns > 0 ? columns : 1;
}

int LevelPageOf(const ScreenMetrics& m, int index) {
    return index / (kLevelsPerColumn * LevelColumnsPerPage(m));
}

int LevelPageCount(const ScreenMetrics& m, int levels) {
    return levels > 0 ? LevelPageOf(m, levels - 1) + 1 : 1;
}

ScreenPoint LevelButtonPosition(const ScreenMetrics& m, int index) {
    // Rows 20 apart from y 20 to 300, columns 115 apart from x 20.
    const int column = (index / kLevelsPerColumn) % LevelColumnsPerPage(m);
    const int row = index % kLevelsPerColumn;
    return {kLevelListLeft + kLevelColumnStep * column, 20 + 20 * row};
}

ScreenPoint BackBoxPosition(const ScreenMetrics& m, int wordW) {
    // Where DrawStringCentered between 0 and the screen's width starts the word.
    return {(m.screenW - wordW) / 2, BackWordY(m)};
}

ScreenPoint PageWordPosition(const ScreenMetrics& m, int backW, int wordW, int side) {
    const int backLeft = BackBoxPosition(m, backW).x;
    const int x = side < 0 ? backLeft - kPageWordGap - wordW : backLeft + backW + kPageWordGap;
    return {x, BackWordY(m)};
}

int BackWordY(const ScreenMetrics& m) {
    return m.screenH - 3 * m.tileH;
}

IntroBoxLayout ComputeIntroBoxLayout(const ScreenMetrics& m, int portraitH, int boxH) {
    IntroBoxLayout b;
    b.panel = {Trunc(2.75 * m.tileW), m.screenH - m.tileH - portraitH};
    b.portrait = {m.tileW / 2, Trunc(m.screenH - portraitH - 1.5 * m.tileH)};
    const int left = b.panel.x;
    const int top = b.panel.y;
    const int bottom = top + boxH;
    b.lineX = Trunc(left + 2.5 * m.tileW);
    b.firstLineY = top + 40;
    for (int k = 0; k < kToolSlotCount; ++k) {
        const int step = k * (m.tileW + 30);
        b.tool[k] = {Trunc(left + 2.5 * m.tileW + step), Trunc(bottom - 1.5 * m.tileH)};
        b.count[k] = {Trunc(left + 3.5 * m.tileW + step), Trunc(bottom - 0.85 * m.tileH)};
    }
    b.titleY = m.screenH / 3;
    b.shadowY = b.titleY + 2;
    return b;
}

namespace {

// One row of the first level's hints: the soldier's cell, and the label and arrow places as
// multiples of a tile from the view's corner, with the pictures' sizes added as the row says.
struct FirstLevelHint {
    int row;
    int column;
    int arrowTilesX;  // arrow x = ox + arrowTilesX * tileW + arrowHalf * aw/2 - arrowBack * aw
    int arrowHalf;
    int arrowBack;
    int tilesY;  // y = oy + tilesY * tileH (+ labelH when belowLabel)
    bool belowLabel;
    bool flipX;
    bool flipY;
};

// The cell (6, 0) is handled apart: it depends on the soldier's selection.
constexpr FirstLevelHint kFirstLevelHints[] = {
    {6, 2, 4, 0, 0, 5, false, false, false},  {6, 5, 7, 0, 0, 5, false, false, false},
    {5, 3, 6, 0, 0, 4, false, false, false},  {5, 6, 8, 0, 0, 5, false, false, false},
    {5, 7, 9, 1, 0, 4, false, true, false},   {5, 9, 11, 0, 1, 6, true, true, true},
    {5, 10, 12, 1, 0, 4, false, true, false}, {5, 12, 14, 0, 1, 6, true, true, true},
};

HintPlacement FirstLevelHintAt(const ScreenMetrics& m, const HintInput& in) {
    HintPlacement h;
    const int ox = std::abs(in.scrollX) - m.tileW / 2;
    const int oy = std::abs(in.scrollY) - m.tileH / 2;
    if (in.row == 6 && in.column == 0) {
        h.shown = true;
        if (!in.soldierSelected) {
            const int y = oy + 6 * m.tileH - in.arrowH / 2;
            h.arrow = {ox + m.tileW, y};
            h.label = {ox + m.tileW + in.arrowW, y};
            return h;
        }
        const int y = 7 * m.tileH - in.scrollY;
        h.label = {Trunc(in.arrowW + 2.5 * m.tileW) - in.scrollX, y};
        h.arrow = {Trunc(2.5 * m.tileW) - in.scrollX, y};
        h.flipY = true;
        return h;
    }
    for (const FirstLevelHint& e : kFirstLevelHints) {
        if (e.row != in.row || e.column != in.column) continue;
        h.shown = true;
        const int ax =
            ox + e.arrowTilesX * m.tileW + e.arrowHalf * (in.arrowW / 2) - e.arrowBack * in.arrowW;
        const int y = oy + e.tilesY * m.tileH + (e.belowLabel ? in.labelH : 0);
        h.arrow = {ax, y};
        // The label stands right of an unflipped arrow and left of a mirrored one.
        h.label = {e.flipX ? ax - in.labelW : ax + in.arrowW, y};
        h.flipX = e.flipX;
        h.flipY = e.flipY;
        return h;
    }
    return h;
}

HintPlacement SecondLevelHint(const ScreenMetrics& m, const HintInput& in) {
    HintPlacement h;
    if (in.axes != 1) return h;
    h.shown = true;
    if (in.toolMode == kToolDig || in.column != 4) {
        const double tiles = in.toolMode == kToolDig ? 5.5 : 4.5;
        const int y = 6 * m.tileH - in.scrollY;
        h.label = {Trunc(in.arrowW + tiles * m.tileW) - in.scrollX, y};
        h.arrow = {Trunc(tiles * m.tileW) - in.scrollX, y};
        h.flipY = true;
        return h;
    }
    const int y = Trunc(m.screenH - 1.5 * m.tileH - in.arrowH / 2);
    h.arrow = {m.tileW, y};
    h.label = {m.tileW + in.arrowW, y};
    return h;
}

}  // namespace

HintPlacement ComputeHint(const ScreenMetrics& m, const HintInput& in) {
    if (in.levelIndex == 0) {
        if (in.introBoxShown) return HintPlacement{};
        return FirstLevelHintAt(m, in);
    }
    if (in.levelIndex == 1) return SecondLevelHint(m, in);
    return HintPlacement{};
}

IconDrawPlan PlanIconDraw(int type, bool ruleA, bool introBoxShown, int levelIndex, bool hovered) {
    IconDrawPlan plan;
    const bool tutorial = ruleA && !introBoxShown && levelIndex <= 1 && hovered;
    if (type >= kIconAxesTool && type <= kIconBlocksTool) {
        plan.draws = 1;
        if (tutorial && type == kIconAxesTool) plan.tooltip = "dig";
        if (tutorial && type == kIconBulletsTool) plan.tooltip = "shoot";
        return plan;
    }
    if (type == kIconRestart || type == kIconMenu || type == kIconNextSoldier) {
        plan.draws = 2;
        return plan;
    }
    if (!ruleA || introBoxShown) return plan;
    plan.draws = 1;
    if (!tutorial) return plan;
    if (type == kIconWalkLeft || type == kIconWalkRight) plan.tooltip = "walk";
    if (type == kIconJumpLeft || type == kIconJumpRight) plan.tooltip = "jump";
    if (type == kIconClimbLeft || type == kIconClimbRight) plan.tooltip = "climb";
    return plan;
}

const char* FixedIconTooltip(int type, bool hovered) {
    if (!hovered) return nullptr;
    if (type == kIconRestart) return "restart";
    if (type == kIconMenu) return "menu";
    if (type == kIconNextSoldier) return "next soldier";
    return nullptr;
}

int PlaceholderIconType(int k) {
    static constexpr int kTypes[kToolSlotCount] = {kIconDig, kIconShoot, kIconRocket, kIconBuild};
    return k >= 0 && k < kToolSlotCount ? kTypes[k] : kIconDig;
}

int ToolIconType(int k) {
    return kIconAxesTool + (k >= 0 && k < kToolSlotCount ? k : 0);
}

void FormatToolCount(char (&out)[kToolCountBuffer], int count) {
    int shown = count;
    if (shown > 999) shown = 999;
    if (shown < -99) shown = -99;
    std::snprintf(out, sizeof out, "x%i", shown);
}

void FormatLevelTitle(char (&out)[kLevelTitleBuffer], int number, const std::string& name) {
    // A wider scratch buffer first: a title it cuts is longer than the real one holds anyway,
    // so it is cut again below and ends in "...".
    char full[4 * kLevelTitleBuffer];
    std::snprintf(full, sizeof full, "%i. %s", number, name.c_str());
    CopyFitted(out, sizeof out, full);
}

void FormatButtonLabel(char (&out)[kButtonLabelBuffer], const std::string& label) {
    CopyFitted(out, sizeof out, label.c_str());
}

const char* CreditLine(int line) {
    static constexpr const char* kLines[2] = {
        "Squadlings by the Squadlings team",
        "Pictures, sounds and code made here",
    };
    return line == 1 ? kLines[1] : kLines[0];
}
