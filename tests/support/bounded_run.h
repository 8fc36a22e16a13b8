// Runs a piece of a test that might wait for ever (an open of a FIFO) in a child process with
// an alarm, so a step that hangs ends as "hung" within the time given and the test goes on.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <ostream>

namespace sqtest {

enum class Outcome { Yes, No, Hung };

inline const char* Describe(Outcome outcome) {
    return outcome == Outcome::Yes ? "yes" : (outcome == Outcome::No ? "no" : "hung");
}

// Test failures print the outcome by its name.
inline void PrintTo(Outcome outcome, std::ostream* out) {
    *out << Describe(outcome);
}

// The steps' answer, or Hung when they had not ended after the seconds given.
inline Outcome WithinSeconds(unsigned seconds, const std::function<bool()>& steps) {
    const pid_t child = fork();
    if (child < 0) return Outcome::No;
    if (child == 0) {
        signal(SIGALRM, SIG_DFL);
        alarm(seconds);
        _exit(steps() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return Outcome::No;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return Outcome::Hung;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Yes : Outcome::No;
}

}  // namespace sqtest
