// The built game run as a program of its own in a folder of its own: a copy of the executable
// beside links to the build's pictures and sounds, an empty data folder, a home and a documents
// folder; the start dialog's picture and other music tracks when the test asks. It starts on
// the display it is given or on none, in the platform's test mode or not, under a file-size
// limit when asked; what it prints is collected, every wait is bounded, and a program still
// running when the helper goes is killed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace sqtest {

class RealProgram {
public:
    struct Options {
        std::string display;    // the X display to show on; when empty, none is named at all
        bool testMode = false;  // the start dialog then counts as Play without being shown
        std::optional<rlim_t> fileSizeLimit;
    };

    // Makes the program folder inside root; Built() is false when there is nothing to copy.
    RealProgram(const std::string& build, const std::string& root)
        : build_(build),
          folder_(root + "/program"),
          program_(folder_ + "/squadlings"),
          home_(root + "/home"),
          config_(root + "/config"),
          cache_(home_ + "/.cache") {
        namespace fs = std::filesystem;
        std::error_code error;
        for (const char* part : {"/squadlings", "/images/standard8pt.tga", "/sounds"}) {
            if (!fs::exists(build + part)) return;
        }
        fs::create_directories(folder_ + "/data", error);
        fs::create_directories(Documents(), error);
        fs::create_directories(config_, error);
        // The home stands in for the run-time folder too, which must be the user's alone.
        fs::permissions(home_, fs::perms::owner_all, error);
        fs::copy_file(build + "/squadlings", program_, error);
        fs::create_directory_symlink(build + "/images", folder_ + "/images", error);
        fs::create_directory_symlink(build + "/sounds", folder_ + "/sounds", error);
        built_ = fs::exists(program_) && fs::is_directory(folder_ + "/images") &&
                 fs::is_directory(folder_ + "/sounds") && fs::is_directory(Data()) &&
                 fs::is_directory(Documents());
    }
    ~RealProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;

    bool Built() const { return built_; }
    const std::string& Folder() const { return folder_; }
    std::string Data() const { return folder_ + "/data"; }
    std::string Documents() const { return home_ + "/Documents"; }
    // The program's process id while it runs; -1 before it starts and once its end was seen.
    pid_t Pid() const { return pid_; }

    // What the program has printed so far.
    const std::string& Output() {
        while (Collect(0)) {
        }
        return text_;
    }

    // Links the build's picture of the start dialog into the data folder, for a program whose
    // start dialog is really shown. False when it is not there afterwards.
    bool LinkStartDialog() {
        const std::string picture = "/data/startdialog.png";
        std::error_code error;
        std::filesystem::create_symlink(build_ + picture, folder_ + picture, error);
        return std::filesystem::exists(folder_ + picture);
    }

    // Makes the sounds folder one of the program's own, with links to the build's sounds but a
    // copy of the file in place of each named one. False when a copy could not be made.
    bool ReplaceSounds(const std::vector<std::string>& names, const std::string& file) {
        namespace fs = std::filesystem;
        const std::string sounds = folder_ + "/sounds";
        std::error_code error;
        fs::remove(sounds, error);
        fs::create_directory(sounds, error);
        for (const auto& entry : fs::directory_iterator(build_ + "/sounds", error)) {
            fs::create_symlink(entry.path(), sounds + "/" + entry.path().filename().string(),
                               error);
        }
        for (const std::string& name : names) {
            fs::remove(sounds + "/" + name, error);
            if (!fs::copy_file(file, sounds + "/" + name, error)) return false;
        }
        return true;
    }

    bool Start(const Options& options) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            RunInChild(options, fds[1]);
        }
        close(fds[1]);
        output_ = fds[0];
        fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
        return pid_ > 0;
    }

    // Waits up to timeoutMs for the condition, collecting the program's output meanwhile; an
    // end of the program ends the wait too, since nothing changes after it.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end && !Ended()) {
            Collect(50);
            if (done()) return true;
        }
        while (Collect(0)) {
        }
        return done();
    }

    // The program's wait status once it has ended within timeoutMs; nothing while it runs.
    std::optional<int> WaitForEnd(int timeoutMs) {
        WaitFor([&] { return Ended(); }, timeoutMs);
        return status_;
    }

    void Signal(int signal) {
        if (pid_ > 0) kill(pid_, signal);
    }

    // How a wait status reads in a failure message.
    static std::string Describe(std::optional<int> status) {
        if (!status) return "still running";
        if (WIFEXITED(*status)) return "exit status " + std::to_string(WEXITSTATUS(*status));
        if (WIFSIGNALED(*status)) return "ended by signal " + std::to_string(WTERMSIG(*status));
        return "wait status " + std::to_string(*status);
    }

private:
    // True once the program has ended; its status is then kept.
    bool Ended() {
        int status = 0;
        if (!status_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            pid_ = -1;
        }
        return status_.has_value();
    }

    [[noreturn]] void RunInChild(const Options& options, int output) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        dup2(output, 1);
        dup2(output, 2);
        if (options.display.empty()) {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
                unsetenv(name);
            }
        } else {
            setenv("DISPLAY", options.display.c_str(), 1);
        }
        if (options.testMode) {
            setenv("SQUADLINGS_PLATFORM_TEST", "1", 1);
        } else {
            unsetenv("SQUADLINGS_PLATFORM_TEST");
        }
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home_.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (chdir(folder_.c_str()) != 0) _exit(126);
        if (options.fileSizeLimit) {
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
        }
        execl(program_.c_str(), "squadlings", static_cast<char*>(nullptr));
        _exit(127);
    }

    // Reads what the program printed, waiting up to waitMs for some; false when none came.
    bool Collect(int waitMs) {
        if (output_ < 0) {
            usleep(static_cast<useconds_t>(waitMs) * 1000);
            return false;
        }
        pollfd p{output_, POLLIN, 0};
        if (poll(&p, 1, waitMs) != 1) return false;
        char buffer[4096];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) {
            close(output_);
            output_ = -1;
            return false;
        }
        text_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    std::string build_;
    std::string folder_;
    std::string program_;
    std::string home_;
    std::string config_;
    std::string cache_;
    bool built_ = false;
    pid_t pid_ = -1;
    int output_ = -1;
    std::optional<int> status_;
    std::string text_;
};

}  // namespace sqtest
