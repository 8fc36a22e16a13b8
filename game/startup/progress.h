// The progress file "sqlevel.raw" in the user's documents folder: the index of the highest
// level reached, four bytes, least significant first. Written whole or not at all.
#pragma once

#include <string>

// The progress file's path in the documents folder.
std::string ProgressFilePath();
// Raises highestLevel to the stored value when that is larger; a missing file reads as 0.
void ReadProgress(int& highestLevel);
// Stores the value; false when the file cannot be written (the old file is kept).
bool WriteProgress(int value);
