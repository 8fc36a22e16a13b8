// The asset generator's entry: fills <program folder>/images, sounds and data, writes the
// contact sheet beside them and prints the time taken and the total size.
// Usage: assetgen <program folder>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/assetgen/generate.h"
#ifdef SQ_ASSETGEN_AUDIO
#include "tools/assetgen/audio/audio.h"
#endif

namespace {

// Bytes and files below the generated folders, sounds included.
void CountOutput(const std::string& dir, size_t* bytes, size_t* files) {
    *bytes = 0;
    *files = 0;
    for (const char* sub : {"images", "sounds", "data"}) {
        std::error_code ec;
        // The error_code form keeps a missing folder from throwing: ec is set, the loop body does
        // not run and the folder adds nothing.
        std::filesystem::recursive_directory_iterator it(dir + "/" + sub, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            // An entry whose type can't be read is skipped. The increment then sets ec afresh, so
            // only a failed step ends this folder's walk.
            if (!it->is_regular_file(ec)) continue;
            *bytes += size_t(it->file_size(ec));
            ++*files;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <program folder>\n");
        return 2;
    }
    std::string dir = argv[1];
    auto start = std::chrono::steady_clock::now();
    assetgen::AssetWriter out(dir);
    // A failed step only clears ok; the later steps still run and the exit code becomes 1. The
    // contact sheet takes the same writer, so it comes after the pictures.
    bool ok = assetgen::GeneratePictures(out);
    double pictureSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!assetgen::WriteContactSheet(out, dir + "/contact_sheet.png")) {
        std::fprintf(stderr, "assetgen: could not write the contact sheet\n");
        ok = false;
    }
#ifdef SQ_ASSETGEN_AUDIO
    if (!assetgen::GenerateAudio(dir + "/sounds")) {
        std::fprintf(stderr, "assetgen: sound generation failed\n");
        ok = false;
    }
#endif
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    size_t bytes = 0, files = 0;
    // This walk counts what is on disk, so files left by earlier runs are included, while the
    // contact sheet, which lies outside the three folders, is not. The writer's own totals are
    // printed separately.
    CountOutput(dir, &bytes, &files);
    std::printf("assetgen: pictures, fonts and help page: %zu files, %.1f KiB in %.2f s\n",
                out.Files().size(), out.TotalBytes() / 1024.0, pictureSeconds);
    std::printf("assetgen: all output: %zu files, %.1f KiB in %.2f s\n", files, bytes / 1024.0,
                seconds);
    return ok ? 0 : 1;
}
