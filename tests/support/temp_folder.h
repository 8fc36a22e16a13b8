// A folder of its own under the system's temporary folder for one test's files, removed with
// everything in it when the helper goes. Path() is empty when no folder could be made, so a
// test asserts on it before writing there.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace sqtest {

class TempFolder {
public:
    // The folder's name starts with the prefix, so a folder left by a crashed run says whose it is.
    explicit TempFolder(const std::string& prefix = "sq-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char* made = mkdtemp(buffer.data());
        path_ = made != nullptr ? made : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Writes the bytes to the named file inside, making its folders; returns its full path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string full = File(name);
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ignored);
        std::ofstream out(full, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return full;
    }

private:
    std::string path_;
};

}  // namespace sqtest
