// The real program run as a player runs it, for the tests of what it does in its own window:
// an X server of the test's own (so the screen has the size the test asks for and no other
// test's window takes the focus), the program started in a program folder of the test's with
// its home and settings under the test's folder, and Play pressed in its start dialog. The
// server and the program end with the test program and never outlive it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/support/x_input.h"

namespace sqtest {

// An X server of the test's own, 640 x 480, so the screen has the full-screen mode's size.
class XServer {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            // The server ends with the test program, and keeps its messages to itself, so
            // that nothing outlives the test holding the test's output open.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 1);
            dup2(devNull, 2);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number and a line end once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char ch = 0;
        while (poll(&p, 1, 10000) == 1 && read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        if (ch == '\n' && !number.empty()) display = ":" + number;
        close(fds[0]);
        return !display.empty();
    }
    ~XServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
    std::string display;
};

// Starts the program (the path of its file in its program folder) from that folder on the
// display, with its home (and documents) at root/home, its settings at root/config, the dummy
// sound output and Mesa's software renderer; what it prints goes to root/game.log. The child's
// id, or -1.
inline pid_t StartProgram(const std::string& program, const std::string& root,
                          const std::string& display) {
    const pid_t child = fork();
    if (child != 0) return child;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const std::string folder = program.substr(0, program.find_last_of('/'));
    if (chdir(folder.c_str()) != 0) _exit(126);
    const std::string log = root + "/game.log";
    if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen(log.c_str(), "a", stderr))
        _exit(125);
    execl(program.c_str(), "squadlings", static_cast<char*>(nullptr));
    _exit(127);
}

// Presses Play in the start dialog (Enter, with the pointer over the screen's middle) until
// the game's window shows, for up to timeoutMs; the window, or 0 when none came.
inline unsigned long PressPlay(XInput& x, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        x.MoveTo(320, 240);
        x.Key("Return");
        const unsigned long window = x.WaitForWindow("Squadlings", 500);
        if (window != 0) return window;
    } while (std::chrono::steady_clock::now() < end);
    return 0;
}

}  // namespace sqtest
