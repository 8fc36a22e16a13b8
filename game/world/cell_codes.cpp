// The table of cell codes: type, value, frames (image-table entries) and closed sides.
// Cells the table gives no value (exit, items, spikes) keep 0, so shots and digs never take
// them as targets.
#include "game/world/cell_codes.h"

#include <initializer_list>

#include "game/world/game.h"
#include "game/world/map_cell.h"

namespace {

struct CodeRecord {
    int code;
    int type;
    int value;
    int flags;
    std::initializer_list<int> frames;
};

const CodeRecord kCodes[] = {
    {kWallCell, kWallCell, 3, kAllSides, {12, 13, 14, 15}},
    {kBreakableCell, kBreakableCell, 1, kAllSides, {16, 17, 18}},
    {kCollapsingFloorCell, kCollapsingFloorCell, 1, kAllSides, {21, 22, 23}},
    {kExplosiveCell, kExplosiveCell, 1, kAllSides, {28, 29}},
    {kHeavyCell, kHeavyCell, 1, kAllSides, {24, 25, 26}},
    {kBombCell, kBombCell, 1, kAllSides, {19, 20}},
    {kBigExplosiveCell, kBigExplosiveCell, 1, kAllSides, {30}},
    {kBoulderCell, kBoulderCell, 1, kAllSides, {58}},
    {kSecondHeavyCode, kHeavyCell, 1, kAllSides, {129, 130, 131}},  // heavy block, second look
    {kExitCell, kExitCell, 0, kSideTop | kSideBottom, {27}},
    {kStandCell, kStandCell, 1, kSideTop, {39}},
    {kPickaxeCell, kPickaxeCell, 0, kSideTop, {43}},
    {kBulletsCell, kBulletsCell, 0, kSideTop, {41}},
    {kRocketCell, kRocketCell, 0, kSideTop, {59}},
    {kBlockItemCell, kBlockItemCell, 0, kSideTop, {42}},
    {kSpikesCell, kSpikesCell, 0, kAllSides, {40}},
};

}  // namespace

int FirstFrameForCode(int code) {
    for (const CodeRecord& record : kCodes) {
        if (record.code == code) return *record.frames.begin();
    }
    return -1;
}

CMapCell* MakeCellForCode(int code) {
    for (const CodeRecord& record : kCodes) {
        if (record.code != code) continue;
        CMapCell* cell = new CMapCell();
        cell->SetType(record.type);
        cell->SetValue(record.value);
        for (int frame : record.frames) cell->AddFrame(g_game->ImageAt(frame));
        cell->SetFlags(record.flags);
        return cell;
    }
    return g_game->MakeEmptyTile();
}
