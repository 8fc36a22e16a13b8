// A game with no window, picture or sound device, for the replay tools, the level checker,
// fuzzing and tests: the platform's test mode on, the program and documents folders in a
// temporary folder of its own (in memory where the system has one; removed again), the
// engine's screen size set, and the game object with its image table.
#pragma once

#include <string>

class CHeadlessSession {
public:
    CHeadlessSession() = default;
    ~CHeadlessSession();
    CHeadlessSession(const CHeadlessSession&) = delete;
    CHeadlessSession& operator=(const CHeadlessSession&) = delete;

    // Builds g_game for a screen of the given size; false when no temporary folder can be made.
    bool Open(int screenWidth = 640, int screenHeight = 480);
    // The temporary folder that stands for both the program and the documents folder.
    const std::string& Folder() const { return folder; }

private:
    std::string folder;
};
