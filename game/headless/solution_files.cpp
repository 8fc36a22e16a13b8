// Solution file names and whole-file reads over the platform's file boundary.
#include "game/headless/solution_files.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/crt.h"

// Builds a solution's path by padding the level number with zeros, so 7 gives level07.txt and 123
// gives level123.txt, and reads a file's bytes unchanged into a string.
std::string SolutionFilePath(const std::string& folder, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", number);
    return folder + "/" + name;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    text.clear();
    std::vector<uint8_t> bytes;
    if (!plat::ReadFile(path.c_str(), bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}
