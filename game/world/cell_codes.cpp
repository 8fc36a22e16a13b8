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
    {1, 1, 3, 15, {12, 13, 14, 15}},  // wall
    {2, 2, 1, 15, {16, 17, 18}},      // breakable
    {3, 3, 1, 15, {21, 22, 23}},      // collapsing floor
    {4, 4, 1, 15, {28, 29}},          // explosive
    {5, 5, 1, 15, {24, 25, 26}},      // heavy block
    {7, 7, 1, 15, {19, 20}},          // bomb block
    {8, 8, 1, 15, {30}},              // big explosive
    {9, 9, 1, 15, {58}},              // boulder
    {10, 5, 1, 15, {129, 130, 131}},  // heavy block, second look
    {2500, 2500, 0, 10, {27}},        // exit
    {2501, 2501, 1, 2, {39}},         // stand
    {2502, 2502, 0, 2, {43}},         // pickaxe
    {2503, 2503, 0, 2, {41}},         // bullets
    {2504, 2504, 0, 2, {59}},         // rocket
    {2505, 2505, 0, 2, {42}},         // block
    {2506, 2506, 0, 15, {40}},        // spikes
};

}  // namespace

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
