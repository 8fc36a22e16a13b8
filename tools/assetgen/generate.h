// The picture side of the asset generator: every picture, font, the help page and the contact
// sheet, written into a program folder. It does not make sounds (see audio/audio.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// One picture as it goes on the contact sheet.
struct SheetEntry {
    std::string name;
    Picture pic;
    int cellW = 0;  // grid cell size for the sheet's cell numbers; 0 for a plain picture
    int cellH = 0;
};

// Writes files under a program folder and keeps count; remembers pictures for the sheet.
class AssetWriter {
public:
    explicit AssetWriter(std::string programDir);

    // relPath uses '/' and lower case, e.g. "images/tiles1.png".
    bool Png(const std::string& relPath, Picture pic, int cellW = 0, int cellH = 0);
    bool Tga(const std::string& relPath, Picture pic);
    bool Text(const std::string& relPath, const std::string& content);

    bool Ok() const { return ok; }
    size_t TotalBytes() const { return totalBytes; }
    const std::vector<std::string>& Files() const { return files; }
    const std::vector<SheetEntry>& Sheet() const { return sheet; }
    const std::string& Dir() const { return dir; }

private:
    bool Record(const std::string& relPath, bool written);

    std::string dir;
    bool ok = true;
    size_t totalBytes = 0;
    std::vector<std::string> files;
    std::vector<SheetEntry> sheet;
};

// Creates the folders, then every picture group. False if any file could not be written.
bool GeneratePictures(AssetWriter& out);

// The groups, each in its own file.
bool WriteTiles(AssetWriter& out);
bool WriteSoldiers(AssetWriter& out);
bool WriteEffects(AssetWriter& out);
bool WriteInterface(AssetWriter& out);
bool WriteFonts(AssetWriter& out);
// Needs the tiles and interface pictures written first.
bool WriteHelpPage(AssetWriter& out);
// All pictures of the writer, labelled, at twice their size, on one PNG.
bool WriteContactSheet(const AssetWriter& out, const std::string& path);

// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& path);

}  // namespace assetgen
