// Runs a piece of a test as an ordinary user, so file permissions hold: root may write any
// file, so under root the piece runs in a child process that has become "nobody". The files
// it must own are handed over to that user first (GiveToUser).
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace sqtest {

constexpr uid_t kNobody = 65534;

// Makes the user the steps run as the owner of path and everything under it (under root).
inline void GiveToUser(const std::string& path) {
    if (geteuid() != 0) return;
    std::error_code ignored;
    lchown(path.c_str(), kNobody, kNobody);
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored)) {
        lchown(entry.path().c_str(), kNobody, kNobody);
    }
}

// The steps' result, run as this user, or as "nobody" in a child process under root.
inline bool AsUser(const std::function<bool()>& steps) {
    if (geteuid() != 0) return steps();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const bool dropped =
            setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
        _exit(dropped && steps() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace sqtest
