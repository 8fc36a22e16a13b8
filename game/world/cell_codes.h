// The cell types and the cell codes of a level text's map: the one place that names them,
// and which cell each code makes. Codes 0, 6, 5000, 5001 and every code not listed make an
// empty cell. Making a cell never places a soldier.
#pragma once

class CMapCell;

// Cell types. A level code makes the cell of the same type, but for code 10 (below).
constexpr int kEmptyCell = 0;
// A wall: steps and landings on it sound like concrete.
constexpr int kWallCell = 1;
constexpr int kBreakableCell = 2;
constexpr int kCollapsingFloorCell = 3;
constexpr int kExplosiveCell = 4;
constexpr int kHeavyCell = 5;
constexpr int kBombCell = 7;
constexpr int kBigExplosiveCell = 8;
constexpr int kBoulderCell = 9;
// A collapsing floor whose collapse has begun; made only during play.
constexpr int kCollapsingCell = 100;
constexpr int kExitCell = 2500;
constexpr int kStandCell = 2501;
// The four items, first to last: pickaxe, bullets, rocket, block.
constexpr int kPickaxeCell = 2502;
constexpr int kBulletsCell = 2503;
constexpr int kRocketCell = 2504;
constexpr int kBlockItemCell = 2505;
constexpr int kSpikesCell = 2506;

// The glint of an item and its item-taken animation are the item's type plus these.
constexpr int kGlintOffset = 1000;
constexpr int kTakenOffset = 2000;

// Level codes that are not a cell type of their own.
constexpr int kSecondHeavyCode = 10;
constexpr int kSoldierStartCode = 5000;
constexpr int kSelectedSoldierStartCode = 5001;

inline bool IsItemType(int type) {
    return type >= kPickaxeCell && type <= kBlockItemCell;
}
inline bool IsGlintType(int type) {
    return IsItemType(type - kGlintOffset);
}
inline bool IsItemTakenType(int type) {
    return IsItemType(type - kTakenOffset);
}

// A new cell for the code, owned by the caller.
CMapCell* MakeCellForCode(int code);
// The first frame (image-table entry) of the cell the code makes: the picture that cells made
// during play (a boulder put back, a glint ended, an item taken) show. -1 for an empty cell.
int FirstFrameForCode(int code);
