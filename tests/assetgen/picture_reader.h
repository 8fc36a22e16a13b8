// Reads the generator's PNG and TGA files back for the tests: straight RGBA, top row first.
// The PNG reader also reports which colour-space chunks a file carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sqtest {

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> px;
    bool ok = false;
    // PNG only: the header's colour type and depth, and the colour-space chunks present.
    int colorType = -1;
    int bitDepth = 0;
    bool hasColourSpaceChunk = false;

    const uint8_t* At(int x, int y) const { return &px[(size_t(y) * width + x) * 4]; }
    uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
};

Rgba ReadPng(const std::string& path);
// 32-bit uncompressed true-colour TGA; honours the top-left origin bit.
Rgba ReadTga(const std::string& path);
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace sqtest
