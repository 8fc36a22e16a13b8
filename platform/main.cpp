// main() for the game's executable: hands over to the game's WinMain with the command line
// joined as Windows would pass it. The game reads no option from it.
#include <string>

#include "platform/entry.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    constexpr int kShowDefault = 10;
    return WinMain(nullptr, nullptr, commandLine.data(), kShowDefault);
}
