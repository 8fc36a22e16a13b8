// A file's bytes read or written whole, and a folder's names in one line, for tests that look
// at what a program left in its folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace sqtest {

// The file's bytes; none when it cannot be read.
inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Names in the folder, sorted, each followed by a space, FIFOs marked with "|".
inline std::string Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string() + (entry.is_fifo() ? "|" : ""));
    }
    std::string out;
    for (const std::string& name : names) out += name + " ";
    return out;
}

}  // namespace sqtest
