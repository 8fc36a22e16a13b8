// Play's input: the press, move and release of the map drag, the soldier selection, the
// command icons turned into orders, tool uses and map effects, and the keys of play. The icon
// list is walked by index with its length read afresh, and no icon is held across an action,
// since an action may rebuild the list.
#include <boost/shared_ptr.hpp>

#include "game/control/input_hook.h"
#include "game/control/screen.h"
#include "game/control/screen_input.h"
#include "game/effects/effect_blocks.h"
#include "game/effects/effect_build.h"
#include "game/effects/effect_map.h"
#include "game/effects/explosion.h"
#include "game/effects/rocket.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"
#include "platform/win32_window.h"

int32_t g_dragPressX = 0;
int32_t g_dragPressY = 0;
int32_t g_dragScrollX = 0;
int32_t g_dragScrollY = 0;

namespace {

// The platform sends no mouse message from outside the client area; a point outside it is
// ignored all the same, so that it can never throw the scroll across the map.
bool InsideClient(int x, int y) {
    return x < g_screenWidth && y < g_screenHeight;
}

// What a click needs of an icon, copied so that nothing points into the list.
struct IconHit {
    int type;
    int row;
    int column;
    int dx;
    int dy;
    int left;
    int top;
};

bool IconAt(size_t i, int x, int y, IconHit& hit) {
    if (i >= g_interface.icons.size()) return false;
    CPicture* icon = g_interface.icons[i];
    const CBoundingBox* box = icon->GetBox();
    hit = {icon->GetType(),
           box->GetTop() / g_tileHeight,
           box->GetLeft() / g_tileWidth,
           icon->GetDeltaX(),
           icon->GetDeltaY(),
           box->GetLeft(),
           box->GetTop()};
    return box->ContainsScreenPoint(x, y);
}

void OpenGameMenu() {
    g_screen.state = kStateGameMenuRising;
    g_interface.dialogOffset = g_screenHeight + 2;
}

void Order(CSoldier* soldier, int action, int dx, int dy) {
    if (soldier) soldier->SetAction(action, dx, dy);
}

void StartPush(CSoldier* soldier, const IconHit& hit, int action, int direction) {
    Order(soldier, action, hit.dx, 0);
    ClickSound();
    // The icon may be older than the map: a second click before the icons are rebuilt
    // finds the block already gone and must not push an empty cell.
    CMapCell* cell = g_game->GetCell(hit.row, hit.column);
    if (!cell || cell->GetType() != kHeavyCell) return;
    CPushBlockEffect* push = new CPushBlockEffect(direction);
    push->SetFrame(cell->GetFrame());
    push->SetPosition(hit.column * g_tileWidth, hit.row * g_tileHeight);
    g_game->AddObject(push);
    g_game->ClearCell(hit.row, hit.column);
    SetOccupied(hit.row, hit.column, 1);
}

void NextSoldier() {
    const int count = static_cast<int>(g_game->soldiers.size());
    if (count == 0) return;
    const int current = g_interface.selectedIndex;
    if (current >= 0 && current < count) g_game->soldiers[current]->SetSelected(false);
    const int next = current + 1 < count ? current + 1 : 0;
    g_interface.SelectSoldier(next);
    CSoldier* soldier = g_game->soldiers[next].get();
    soldier->SetSelected(true);
    g_screen.CentreOn(*soldier);
}

void ChooseTool(int mode, bool marks) {
    g_interface.toolMode = mode;
    ClickSound();
    if (marks) g_toolJustChosen = 1;
}

// Mode 0: returns after acting, since the click ends there.
void ActInModeZero(CSoldier* soldier, const IconHit& hit) {
    switch (hit.type) {
        case kIconWalkLeft:
            Order(soldier, kWalkLeft, hit.dx, 0);
            ClickSound();
            break;
        case kIconWalkRight:
            Order(soldier, kWalkRight, hit.dx, 0);
            ClickSound();
            break;
        case kIconJumpLeft:
            Order(soldier, kJumpLeft, hit.dx, 0);
            ClickSound();
            break;
        case kIconJumpRight:
            Order(soldier, kJumpRight, hit.dx, 0);
            ClickSound();
            break;
        case kIconClimbLeft:
            Order(soldier, kClimbLeft, hit.dx, hit.dy);
            ClickSound();
            break;
        case kIconClimbRight:
            Order(soldier, kClimbRight, hit.dx, hit.dy);
            ClickSound();
            break;
        case kIconAxesTool:
            ChooseTool(kToolDig, false);
            break;
        case kIconBulletsTool:
            ChooseTool(kToolShoot, true);
            break;
        case kIconRocketsTool:
            ChooseTool(kToolRocket, true);
            break;
        case kIconBlocksTool:
            ChooseTool(kToolBuild, true);
            break;
        case kIconRestart:
            g_game->ReloadLevel();
            g_screen.FadeIn();
            ClickSound();
            break;
        case kIconMenu:
            OpenGameMenu();
            break;
        case kIconPushLeft:
            StartPush(soldier, hit, kPushLeft, 0);
            break;
        case kIconPushRight:
            StartPush(soldier, hit, kPushRight, 1);
            break;
        case kIconNextSoldier:
            NextSoldier();
            break;
        default:
            break;
    }
}

void UseDestroyingTool(CSoldier* soldier, const IconHit& hit, int action,
                       void (CInterface::*spend)(int)) {
    const CMapCell* cell = g_game->GetCell(hit.row, hit.column);
    if (cell && cell->GetValue() == 1) {
        DestroyCell(hit.row, hit.column);
        (g_interface.*spend)(-1);
    }
    Order(soldier, action, hit.dx, hit.dy);
    g_interface.toolMode = kToolNone;
    g_toolJustChosen = 0;
}

void FireRocket(CSoldier* soldier, const IconHit& hit, int soldierRow, int soldierColumn) {
    const CMapCell* cell = g_game->GetCell(hit.row, hit.column);
    Order(soldier, kFireRocket, hit.dx, hit.dy);
    g_interface.toolMode = kToolNone;
    g_toolJustChosen = 0;
    if (!cell || !cell->IsSolid()) return;
    g_interface.AddRockets(-1);
    CRocketEffect* rocket = new CRocketEffect();
    rocket->direction = DirectionFromDelta(hit.dx, hit.dy);
    rocket->SetPosition(soldierColumn * g_tileWidth, soldierRow * g_tileHeight);
    g_game->AddObject(rocket);
}

void Build(const IconHit& hit) {
    g_interface.toolMode = kToolNone;
    const CMapCell* cell = g_game->GetCell(hit.row, hit.column);
    g_toolJustChosen = 0;
    if (!cell || cell->IsSolid()) return;
    CBuildEffect* build = new CBuildEffect();
    build->SetPosition(hit.left, hit.top);
    g_game->AddObject(build);
    g_interface.AddBlocks(-1);
}

void ActInToolMode(CSoldier* soldier, const IconHit& hit, int soldierRow, int soldierColumn) {
    const int mode = g_interface.toolMode;
    switch (hit.type) {
        case kIconDig:
            if (mode == kToolDig) UseDestroyingTool(soldier, hit, kDig, &CInterface::AddAxes);
            break;
        case kIconShoot:
            if (mode == kToolShoot) {
                UseDestroyingTool(soldier, hit, kShoot, &CInterface::AddBullets);
            }
            break;
        case kIconRocket:
            if (mode == kToolRocket) FireRocket(soldier, hit, soldierRow, soldierColumn);
            break;
        case kIconBuild:
            if (mode == kToolBuild) Build(hit);
            break;
        case kIconAxesTool:
            if (mode != kToolDig) ChooseTool(kToolDig, false);
            break;
        case kIconBulletsTool:
            if (mode != kToolShoot) ChooseTool(kToolShoot, true);
            break;
        case kIconRocketsTool:
            if (mode != kToolRocket) ChooseTool(kToolRocket, true);
            break;
        case kIconBlocksTool:
            if (mode != kToolBuild) ChooseTool(kToolBuild, true);
            break;
        default:
            break;
    }
}

void SelectSoldierAt(int x, int y) {
    const int count = static_cast<int>(g_game->soldiers.size());
    for (int i = 0; i < count; ++i) {
        CSoldier* soldier = g_game->soldiers[i].get();
        if (!soldier->GetBox()->ContainsScreenPoint(x, y)) continue;
        if (soldier->gone != 0 || soldier->GetAction() == kDead) continue;
        g_interface.SelectSoldier(i);
        soldier->SetSelected(true);
        g_screen.CentreOn(*soldier);
        ClickSound();
        if (g_interface.toolMode >= kToolShoot && g_interface.toolMode <= kToolRocket) {
            g_interface.toolMode = kToolNone;
        }
        for (int j = 0; j < count; ++j) {
            if (j != i) g_game->soldiers[j]->SetSelected(false);
        }
        return;
    }
}

void ClickInPlay(int x, int y) {
    // Our own reference: it stays valid whatever the actions do to the soldier list.
    const boost::shared_ptr<CSoldier> soldier = g_interface.selectedSoldier;
    const int soldierRow = soldier ? soldier->CentreRow() : 0;
    const int soldierColumn = soldier ? soldier->CentreColumn() : 0;
    for (size_t i = 0; i < g_interface.icons.size(); ++i) {
        IconHit hit{};
        const bool inside = IconAt(i, x, y, hit);
        const int mode = g_interface.toolMode;
        if (mode == kToolNone) {
            if (!inside) continue;
            ActInModeZero(soldier.get(), hit);
            return;
        }
        if (mode >= kToolShoot && mode <= kToolRocket && inside) {
            ActInToolMode(soldier.get(), hit, soldierRow, soldierColumn);
        }
    }
    SelectSoldierAt(x, y);
}

bool PointOnIconOrSoldier(int x, int y) {
    for (CPicture* icon : g_interface.icons) {
        if (icon->GetBox()->ContainsScreenPoint(x, y)) return true;
    }
    for (const auto& soldier : g_game->soldiers) {
        if (soldier->GetBox()->ContainsScreenPoint(x, y)) return true;
    }
    return false;
}

void ForgetDrag() {
    g_dragPressX = 0;
    g_dragPressY = 0;
    g_showCursor = 0;
}

bool DragStored() {
    return g_dragPressX != 0 && g_dragPressY != 0;
}

// A release while the level's intro box shows answers only the restart and menu icons.
void ReleaseOverIntroBox(int x, int y) {
    g_interface.introBoxShown = 0;
    for (size_t i = 0; i < g_interface.icons.size(); ++i) {
        IconHit hit{};
        if (!IconAt(i, x, y, hit)) continue;
        if (hit.type == kIconRestart) {
            g_game->ReloadLevel();
            ClickSound();
            // The icons walked from here on would be the new level's: the release ends.
            return;
        }
        if (hit.type == kIconMenu) OpenGameMenu();
    }
}

}  // namespace

void PressInPlay(int x, int y) {
    g_interface.introBoxShown = 0;
    if (PointOnIconOrSoldier(x, y)) return;
    if (MapScrolls(*g_game)) g_showCursor = 1;
    g_dragPressX = x;
    g_dragPressY = y;
    g_dragScrollX = g_screen.GetScrollX();
    g_dragScrollY = g_screen.GetScrollY();
}

void MoveInPlay(int x, int y, w32::WPARAM buttons) {
    if (x <= kScrollMargin || !InsideClient(x, y)) return;
    if (!(buttons & w32::MK_LBUTTON)) {
        ForgetDrag();
        return;
    }
    if (!DragStored()) return;
    g_screen.SetScroll(g_dragScrollX - x + g_dragPressX, g_dragScrollY - y + g_dragPressY);
    g_interface.RebuildIcons();
}

void ReleaseInPlay(int x, int y) {
    if (DragStored()) {
        if (InsideClient(x, y)) {
            g_screen.SetScrollTarget(g_dragScrollX - x + g_dragPressX,
                                     g_dragScrollY - y + g_dragPressY);
        }
        ForgetDrag();
        return;
    }
    if (!InsideClient(x, y)) return;
    if (g_interface.introBoxShown) {
        ReleaseOverIntroBox(x, y);
        return;
    }
    ClickInPlay(x, y);
}

void KeyUpInPlay(w32::WPARAM key) {
    if (key == static_cast<w32::WPARAM>(w32::VK_F6)) {
        g_game->NextLevel();
    } else if (key == static_cast<w32::WPARAM>(w32::VK_ESCAPE)) {
        // The main menu comes in as from the in-game menu: its dialog slides to rest and only
        // then are its word boxes placed, so the words react where they are drawn. The dialog
        // may lie below the screen (the in-game menu sank there on "resume").
        g_screen.state = kStateMenuSliding;
        g_screen.FadeIn();
    }
}
