// What the map effects share: safe access to the occupied grid, the test for a cell inside the
// map, the types of the moving blocks and the block cell they put back into the grid, and the
// soldier search that landings use. Nothing here reads or writes outside the grid.
#pragma once

#include <cstdint>

class CMapCell;
class CTile;
class CSoldier;

bool CellInsideMap(int row, int column);
// The claim a moving block holds on a cell; outside the map there is none to read or write.
uint8_t OccupiedAt(int row, int column);
void SetOccupied(int row, int column, uint8_t value);
// The blocks that move when nothing holds them: heavy blocks, bomb blocks and boulders.
bool IsMovingBlockType(int type);
// A new closed block of the type (value 1, flags 15) showing frame, owned by the caller.
CMapCell* NewBlockCell(int type, CTile* frame);
// The first soldier of the list, whatever its state, whose centre cell is (row, column).
CSoldier* FirstSoldierCentredIn(int row, int column);
