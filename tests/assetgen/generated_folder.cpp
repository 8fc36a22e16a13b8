// Runs the picture generator for the tests into folders below one temporary folder, which is
// removed when the test program ends.
#include "tests/assetgen/generated_folder.h"

#include "tests/support/temp_folder.h"
#include "tools/assetgen/generate.h"

namespace sqtest {

namespace {

const std::string& Root() {
    static const TempFolder root("sq-assetgen");
    return root.Path();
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

}  // namespace sqtest
