// The command icons around the selected soldier: the toolbar, the movement scans (walk, push,
// jump, climb) and the tool targets. Every cell read goes through the map queries or the safe
// cell reads, so a scan at the map's edge never reads outside the grid.
#include "engine/k_input.h"
#include "engine/k_window.h"
#include "game/control/screen.h"
#include "game/effects/effect_build.h"
#include "game/ui/interface.h"
#include "game/ui/interface_layout.h"
#include "game/ui/picture.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"

namespace {

bool Enterable(int row, int column, int mask) {
    return CanEnterCell(row, column, mask, false);
}
bool Floored(int row, int column) {
    return IsCellBlocked(row, column, kSideTop);
}

// A cell outside the map counts as solid, as the map's edges count as closed.
bool SolidAt(int row, int column) {
    const CMapCell* cell = g_game->GetCell(row, column);
    return !cell || cell->IsSolid();
}

}  // namespace

void CInterface::AddIcon(int type, int x, int y) {
    CPicture* icon = new CPicture();
    icon->SetType(type);
    CBoundingBox* box = icon->GetBox();
    box->SetWidth(g_tileWidth);
    box->SetHeight(g_tileHeight);
    box->SetPosition(x, y);
    int row = 0;
    int column = 0;
    if (selectedSoldier) {
        row = selectedSoldier->CentreRow();
        column = selectedSoldier->CentreColumn();
    }
    icon->SetDelta(x / g_tileWidth - column, y / g_tileHeight - row);
    if (type >= 0 && type < static_cast<int>(iconImages.size())) icon->SetImage(iconImages[type]);
    icons.push_back(icon);
}

void CInterface::AddIconAtCell(int type, int row, int column) {
    AddIcon(type, column * g_tileWidth, row * g_tileHeight);
}

void CInterface::RebuildIcons() {
    DeleteIcons();
    CSoldier* soldier = selectedSoldier.get();
    const int cx = soldier ? soldier->GetX() + soldier->GetBox()->GetWidth() / 2 : 0;
    const int cy = soldier ? soldier->GetY() + soldier->GetBox()->GetHeight() / 2 : 0;
    iconRow = PixelToRow(cy);
    iconColumn = PixelToColumn(cx);
    AddToolbarIcons(iconRow, iconColumn);
    // A dead or saved soldier takes no orders, so nothing is offered around him.
    if (soldier && soldier->selected && soldier->IsLiving()) {
        switch (toolMode) {
            case kToolNone:
                AddMovementIcons(iconRow, iconColumn);
                break;
            case kToolShoot:
                AddIconsInDirections(kIconShoot, 100, kScanEveryDirection);
                break;
            case kToolDig:
                AddIconsInDirections(kIconDig, 1, kScanStraight);
                break;
            case kToolRocket:
                AddIconsInDirections(kIconRocket, 100, kScanRocket);
                break;
            case kToolBuild:
                AddBuildIcons(iconRow, iconColumn);
                break;
            default:
                break;
        }
        if (toolMode >= kToolShoot && toolMode <= kToolRocket) {
            AddIcon(kIconMarker, cx - g_tileWidth / 2, cy - g_tileHeight / 2);
        }
        if (toolMode == kToolShoot && !soldier->busy && !g_toolJustChosen) toolMode = kToolNone;
    }
    ApplyHover();
}

void CInterface::AddToolbarIcons(int, int) {
    const ScreenMetrics m = CurrentMetrics();
    // The toolbar stays put on the screen: its icons' world places follow the scroll.
    auto add = [&](int type, ScreenPoint at) {
        AddIcon(type, ScreenToWorldX(at.x), ScreenToWorldY(at.y));
    };
    for (int k = 0; k < kToolSlotCount; ++k) {
        if (ToolCount(k) > 0) add(ToolIconType(k), ToolSlotPosition(m, k));
    }
    add(kIconRestart, FixedIconPosition(m, 0));
    add(kIconMenu, FixedIconPosition(m, 1));
    if (MapScrolls(*g_game) || g_game->soldiers.size() > 1) {
        add(kIconNextSoldier, FixedIconPosition(m, 2));
    }
}

void CInterface::AddMovementIcons(int row, int column) {
    const int columns = g_game->columns;
    // Jumps: two cells sideways on the same row, drawn one row above the landing cell. On the
    // top row a jump is offered only over a gap or spikes.
    if (column < columns - 2 && Enterable(row, column + 2, kSideLeft) &&
        Enterable(row, column + 1, kSideLeft)) {
        if (row > 0) {
            AddIconAtCell(kIconJumpRight, row - 1, column + 2);
        } else if (Enterable(1, column + 1, kSideTop) ||
                   g_game->CellType(1, column + 1) == kSpikesCell) {
            AddIconAtCell(kIconJumpRight, 0, column + 2);
        }
    }
    if (column > 1 && Enterable(row, column - 2, kSideRight) &&
        Enterable(row, column - 1, kSideRight)) {
        if (row > 0) {
            AddIconAtCell(kIconJumpLeft, row - 1, column - 2);
        } else if (Enterable(1, column - 1, kSideTop) ||
                   g_game->CellType(1, column - 1) == kSpikesCell) {
            AddIconAtCell(kIconJumpLeft, 0, column - 2);
        }
    }
    AddWalkIcons(row, column, 1);
    AddWalkIcons(row, column, -1);
    AddClimbIcons(row, column, 1);
    AddClimbIcons(row, column, -1);
}

void CInterface::AddWalkIcons(int row, int column, int step) {
    const int walkIcon = step > 0 ? kIconWalkRight : kIconWalkLeft;
    const int pushIcon = step > 0 ? kIconPushRight : kIconPushLeft;
    const int lastRow = g_game->rows - 1;
    for (int c = column + step; c >= 0 && c < g_game->columns; c += step) {
        if (!Enterable(row, c, kSideLeft | kSideRight)) {
            if (c == column + step && g_game->CellType(row, c) == kHeavyCell &&
                Enterable(row, c + step, kAllSides)) {
                AddIconAtCell(pushIcon, row, c);
            }
            return;
        }
        AddIconAtCell(walkIcon, row, c);
        // The walk ends on the last row, where the floor ends, or above spikes.
        if (row == lastRow || !Floored(row + 1, c) || g_game->CellType(row + 1, c) == kSpikesCell) {
            return;
        }
    }
}

void CInterface::AddClimbIcons(int row, int column, int step) {
    if (step > 0 && column >= g_game->columns - 1) return;
    if (step < 0 && (column < 1 || row < 1)) return;
    const int sideMask = step > 0 ? kSideLeft : kSideRight;
    const int icon = step > 0 ? kIconClimbRight : kIconClimbLeft;
    int r = row;
    int c = column + step;
    while (r > 0) {
        if (!Floored(r, c)) return;
        --r;
        if (!Enterable(r, c, sideMask) || !Enterable(r, c - step, kSideBottom)) return;
        AddIconAtCell(icon, r, c);
        c += step;
    }
}

void CInterface::AddBuildIcons(int row, int column) {
    // The block drops into a gap below the side cell, so that is where it would stand.
    if (column > 0 && Enterable(row, column - 1, kSideRight) && !SolidAt(row, column - 1)) {
        const int target = SolidAt(row + 1, column - 1) ? row : row + 1;
        if (BuildTargetFree(target, column - 1)) AddIconAtCell(kIconBuild, target, column - 1);
    }
    if (column < g_game->columns - 1 && Enterable(row, column + 1, kSideLeft) &&
        !SolidAt(row, column + 1)) {
        const int target = SolidAt(row + 1, column + 1) ? row : row + 1;
        if (BuildTargetFree(target, column + 1)) AddIconAtCell(kIconBuild, target, column + 1);
    }
}

void CInterface::AddIconsInDirections(int type, int maxCells, int directions) {
    struct Direction {
        int bit;
        int dr;
        int dc;
    };
    // Scanned in this order: right, left, up, down, then the diagonals.
    const Direction kDirections[] = {{kScanRight, 0, 1},     {kScanLeft, 0, -1},
                                     {kScanUp, -1, 0},       {kScanDown, 1, 0},
                                     {kScanUpRight, -1, 1},  {kScanUpLeft, -1, -1},
                                     {kScanDownRight, 1, 1}, {kScanDownLeft, 1, -1}};
    if (!selectedSoldier) return;
    const int startRow = selectedSoldier->CentreRow();
    const int startColumn = selectedSoldier->CentreColumn();
    for (const Direction& d : kDirections) {
        if (directions != 0 && !(directions & d.bit)) continue;
        const bool diagonal = d.dr != 0 && d.dc != 0;
        int r = startRow;
        int c = startColumn;
        for (int n = 0; n < maxCells; ++n) {
            const int nr = r + d.dr;
            const int nc = c + d.dc;
            if (nr < 0 || nr >= g_game->rows || nc >= g_game->columns) break;
            // The left diagonals stop before the first column.
            if (nc < (diagonal && d.dc < 0 ? 1 : 0)) break;
            if (!diagonal) {
                const CMapCell* cell = g_game->GetCell(nr, nc);
                if (!cell) break;
                if (cell->IsSolid()) {
                    if (cell->GetValue() != 0) AddIconAtCell(type, nr, nc);
                    break;
                }
            } else {
                // No squeezing between two closed corners.
                const CMapCell* beside = g_game->GetCell(nr, c);
                const CMapCell* across = g_game->GetCell(r, nc);
                const int besideMask = d.dr < 0 ? kSideBottom : kSideTop;
                const int acrossMask = d.dc > 0 ? kSideLeft : kSideRight;
                if (beside && across && beside->HasFlags(besideMask) &&
                    across->HasFlags(acrossMask)) {
                    break;
                }
                const CMapCell* cell = g_game->GetCell(nr, nc);
                if (!cell) break;
                if (cell->GetValue() != 0) {
                    AddIconAtCell(type, nr, nc);
                    break;
                }
            }
            r = nr;
            c = nc;
        }
    }
}

void CInterface::ApplyHover() {
    // Without a window there is no mouse to hover with.
    const bool hasMouse = g_hwnd != nullptr;
    const int mx = hasMouse ? KInput::GetMouseX() : -100000;
    const int my = hasMouse ? KInput::GetMouseY() : -100000;
    for (CPicture* icon : icons) {
        icon->SetAlpha(hasMouse && icon->GetBox()->ContainsScreenPoint(mx, my) ? 1.0f : 0.7f);
    }
}
