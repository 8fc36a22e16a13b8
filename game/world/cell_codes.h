// The cell codes of a level text's map: which cell each code makes. Codes 0, 6, 5000, 5001 and
// every code not listed make an empty cell. Making a cell never places a soldier.
#pragma once

class CMapCell;

// Codes that also place a soldier.
constexpr int kSoldierStartCode = 5000;
constexpr int kSelectedSoldierStartCode = 5001;

// A new cell for the code, owned by the caller.
CMapCell* MakeCellForCode(int code);
