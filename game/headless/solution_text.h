// A level's solution as text: one command a line, each named by what a player clicks, with
// the tick it is given at. Reading and writing only; the replay runner gives the commands.
#pragma once

#include <string>
#include <vector>

// One command of a solution, given before the pass of its tick runs (tick 0 is before the
// first pass).
struct CReplayCommand {
    enum Kind { kSelect, kIcon, kTool, kRestart, kMenu, kNextSoldier, kKey };
    int tick = 0;
    Kind kind = kSelect;
    int soldier = 0;   // kSelect: index in the level's soldier list, from 0
    int iconType = 0;  // kIcon: the icon type; kTool: the toolbar icon type (11 to 14)
    int row = 0;       // kIcon: the icon's cell
    int column = 0;
    int key = 0;  // kKey: the virtual-key code, sent as a key down and a key up
};

// The solution text: one command a line, "#" starts a comment, blank lines are skipped.
//   <tick> select <soldier>
//   <tick> icon <type> <row> <column>     type: a number or walk-left, walk-right, jump-left,
//                                         jump-right, climb-left, climb-right, shoot, dig,
//                                         build, rocket, push-left, push-right
//   <tick> tool axes|bullets|rockets|blocks
//   <tick> restart | menu | next
//   <tick> key escape|f6
// A tick is a number, or +n for n passes after the previous command's tick. Ticks never
// go back. On a bad line: false, with the line's number and the reason in error.
bool ParseSolution(const std::string& text, std::vector<CReplayCommand>& commands,
                   std::string& error);
std::string FormatSolution(const std::vector<CReplayCommand>& commands);
