// The real program's screen as a player has it, for the tests of what it does in its own
// window: an X server of the test's own (so the screen has the size the test asks for and no
// other test's window takes the focus), ending with the test program and never outliving it,
// and Play pressed in the program's start dialog. The program itself is run by RealProgram.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
