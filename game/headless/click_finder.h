// Finding where a player's click would land: the offered icon of a type at a cell, and a free
// point of a soldier or an icon, dragging the map first when it is out of view. The replay
// runner's clicks (ClickSoldier, ClickIcon, ClickToolbar, BringIntoView) are defined in
// click_finder.cpp.
#pragma once

class CPicture;

// The offered icon of the type whose cell is (row, column), or null.
CPicture* FindIcon(int type, int row, int column);
