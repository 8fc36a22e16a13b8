// Runs every picture group into the program folder and counts what was written.
// It writes only below the folder it is given.
#include "tools/assetgen/generate.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace assetgen {

// Tries each prefix that ends before a '/' and then the whole path: "out/data/help" makes "out",
// "out/data" and "out/data/help". Starting at 1 keeps the leading '/' of an absolute path from
// giving an empty name.
bool MakeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        // A folder that is already there is no failure, so the generator can run again into the
        // same place.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // mkdir also reports EEXIST for a plain file of that name, so this makes sure the path really
    // is a folder.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

AssetWriter::AssetWriter(std::string programDir) : dir(std::move(programDir)) {}

// One failure clears ok for good, so Ok() still tells of it after later successes. Only written
// files are counted and listed.
bool AssetWriter::Record(const std::string& relPath, bool written) {
    if (!written) {
        std::fprintf(stderr, "assetgen: could not write %s/%s\n", dir.c_str(), relPath.c_str());
        ok = false;
        return false;
    }
    struct stat st;
    if (stat((dir + "/" + relPath).c_str(), &st) == 0) totalBytes += size_t(st.st_size);
    files.push_back(relPath);
    return true;
}

bool AssetWriter::Png(const std::string& relPath, Picture pic, int cellW, int cellH) {
    // Comes before both uses, so the file and the contact sheet get the same pixels.
    BleedTransparent(pic);
    bool written = WritePng(dir + "/" + relPath, pic);
    sheet.push_back(SheetEntry{relPath, std::move(pic), cellW, cellH});
    return Record(relPath, written);
}

bool AssetWriter::Tga(const std::string& relPath, Picture pic) {
    bool written = WriteTga(dir + "/" + relPath, pic);
    sheet.push_back(SheetEntry{relPath, std::move(pic), 0, 0});
    return Record(relPath, written);
}

bool AssetWriter::Text(const std::string& relPath, const std::string& content) {
    std::string path = dir + "/" + relPath;
    // The text goes to a side file and replaces the real one only when complete; a failed write
    // leaves the older file as it was.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool written = f != nullptr;
    if (f) {
        written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
        // Buffered data may only reach the disk here, so a failing close counts as a failed write.
        if (std::fclose(f) != 0) written = false;
        if (written) written = std::rename(tmp.c_str(), path.c_str()) == 0;
        if (!written) std::remove(tmp.c_str());
    }
    return Record(relPath, written);
}

bool GeneratePictures(AssetWriter& out) {
    const std::string& dir = out.Dir();
    if (!MakeDirs(dir + "/images") || !MakeDirs(dir + "/data/help")) {
        std::fprintf(stderr, "assetgen: cannot create the folders under %s\n", dir.c_str());
        return false;
    }
    bool ok = WriteTiles(out);
    // The call stands left of && so that it runs even after an earlier group has failed.
    ok = WriteSoldiers(out) && ok;
    ok = WriteEffects(out) && ok;
    ok = WriteInterface(out) && ok;
    ok = WriteFonts(out) && ok;
    ok = WriteHelpPage(out) && ok;
    return ok && out.Ok();
}

}  // namespace assetgen
