// Runs the picture generator for the tests into folders below one temporary folder, which is
// removed when the test program ends.
#include "tests/assetgen/generated_folder.h"

#include <stdlib.h>

#include <filesystem>

#include "tools/assetgen/generate.h"

namespace assetgen_test {

namespace {

struct TempRoot {
    std::string path;
    TempRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "assetgen-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempRoot() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

const std::string& Root() {
    static TempRoot root;
    return root.path;
}

}  // namespace

std::string GenerateInto(const std::string& name) {
    if (Root().empty()) return "";
    std::string dir = Root() + "/" + name;
    assetgen::AssetWriter out(dir);
    if (!assetgen::GeneratePictures(out)) return "";
    return dir;
}

const std::string& GeneratedDir() {
    static const std::string dir = GenerateInto("first");
    return dir;
}

}  // namespace assetgen_test
