// Where the solution files of levels live and how they are read, for the level checker and
// the tests that replay them: the solution of level N in a folder is levelNN.txt (two digits
// at least). Reading only; nothing here writes a file.
#pragma once

#include <string>

// The path of level number's solution file in folder.
std::string SolutionFilePath(const std::string& folder, int number);
// The whole file, bytes as they are, read through the game's file boundary; false (text
// emptied) when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text);
