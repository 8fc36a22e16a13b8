// main() for the game's executable: hands over to the game's WinMain with the command line
// joined as Windows would pass it (the game reads no option from it), then closes the video.
#include <signal.h>

#include <string>

#include "platform/entry.h"
#include "platform/win32.h"

int main(int argc, char** argv) {
    // A save past the file-size limit (ulimit -f) then fails with EFBIG like a full disk, and
    // play goes on, instead of the signal ending the game half-way through the save.
    signal(SIGXFSZ, SIG_IGN);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    constexpr int kShowDefault = 10;
    const int result = WinMain(nullptr, nullptr, commandLine.data(), kShowDefault);
    // Closes whatever windows the program left and SDL's video, restoring the desktop's mode.
    plat::ShutdownVideo();
    return result;
}
