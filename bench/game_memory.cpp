// Resident memory of the game in play above an empty window: one child process opens only the
// 640 x 480 window with its GL context and flips empty frames; another loads everything the
// game loads at start (the start dialog aside), plays the first built-in level for a few
// seconds of frames; a third draws one rectangle a frame. Each reports its resident set from
// /proc/self/smaps, by mapping.
// Prints the difference and where it lies, and what the game's heap holds in use and free. Run it
// under Xvfb with Mesa's software renderer. Prints figures only.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/glyph_tables.h"
#include "engine/k_graphic.h"
#include "engine/k_misc_tools.h"
#include "engine/k_text.h"
#include "engine/k_window.h"
#include "game/control/screen.h"
#include "game/drawing/fonts.h"
#include "game/ui/interface.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"

namespace {

constexpr int kFrames = 250;

// The mapping's group: the heap, anonymous memory, or the file's name without its folder.
std::string GroupOf(const std::string& header) {
    std::istringstream fields(header);
    std::string range, perms, offset, device, inode, path;
    fields >> range >> perms >> offset >> device >> inode;
    std::getline(fields, path);
    const size_t first = path.find_first_not_of(' ');
    path = first == std::string::npos ? "" : path.substr(first);
    if (path.empty()) return "[anonymous]";
    if (path[0] == '[') return path;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Resident kilobytes by group, read from this process's smaps.
std::map<std::string, long> ResidentByGroup() {
    std::map<std::string, long> groups;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    std::string group;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        const bool field = colon != std::string::npos && line.find(' ') > colon;
        if (!field) {
            group = GroupOf(line);
            continue;
        }
        if (line.compare(0, 4, "Rss:") == 0) groups[group] += std::atol(line.c_str() + 4);
    }
    return groups;
}

void Report() {
    for (const auto& [group, kb] : ResidentByGroup()) {
        if (kb > 0) std::printf("%ld %s\n", kb, group.c_str());
    }
    const struct mallinfo2 heap = mallinfo2();
    std::printf("# heap: %.1f MB in use, %.1f MB free, %.1f MB in blocks of their own\n",
                heap.uordblks / 1048576.0, heap.fordblks / 1048576.0, heap.hblkhd / 1048576.0);
}

bool OpenWindow() {
    g_screenWidth = 640;
    g_screenHeight = 480;
    return KWindow::CreateGameWindow(640, 480, -1, 1, "Squadlings memory bench");
}

// The empty window, or with one untextured rectangle drawn each frame: the first draw makes the
// software renderer compile, which alone costs most of what the game adds.
int EmptyWindow(bool oneRect) {
    plat::test::Enable();
    if (!OpenWindow()) return 1;
    for (int i = 0; i < kFrames; ++i) {
        if (oneRect) KGraphic::DrawRect(0, 0, 32, 32, 1, 0, 0, 1);
        KWindow::Flip(1, 1);
    }
    Report();
    KWindow::Destroy();
    return 0;
}

// What the game's start-up loads, in its order, then the first level in play.
int GameInPlay(const char* programPath) {
    plat::test::Enable();
    plat::test::SetModulePath(programPath);
    KMiscTools::InitModuleFolder();
    if (!OpenWindow()) return 1;
    g_tileWidth = g_tileHeight = 32;
    g_tileScale = 1.0f;
    g_game = new CGame();
    KGraphic::SetTextureFilter(1);
    g_interface.LoadImages();
    g_font = new KText(KMiscTools::MakeFilePath("images\\standard8pt.tga"), g_glyphs8pt);
    g_game->LoadSounds();
    g_game->LoadGraphics();
    g_font16 = new KText(KMiscTools::MakeFilePath("images\\standard16pt.tga"), g_glyphs16pt);
    g_font8b = new KText(KMiscTools::MakeFilePath("images\\standard8pt2.tga"), g_glyphs8pt);
    g_game->PlayMusic(0);
    g_game->levelIndex = 0;
    g_game->LoadLevel(g_game->levelTexts.at(0));
    g_screen.state = kStatePlay;
    for (int i = 0; i < kFrames; ++i) {
        g_screen.Update();
        g_screen.Render();
    }
    Report();
    return 0;
}

// Runs a child and sums its report by group; its remarks (lines from '#') go to notes.
std::map<std::string, long> RunChild(const std::string& command, long& total, std::string& notes) {
    std::map<std::string, long> groups;
    total = 0;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return groups;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        if (line[0] == '#') {
            notes += line + 2;
            continue;
        }
        char name[400] = {};
        long kb = 0;
        if (std::sscanf(line, "%ld %399[^\n]", &kb, name) != 2) continue;
        groups[name] += kb;
        total += kb;
    }
    if (pclose(out) != 0) total = -1;
    return groups;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "window") == 0) return EmptyWindow(false);
    if (argc > 1 && std::strcmp(argv[1], "rect") == 0) return EmptyWindow(true);
    if (argc > 2 && std::strcmp(argv[1], "game") == 0) return GameInPlay(argv[2]);
    const std::string self = argv[0];
    // The program folder is the build folder, above bench/, where images/ and sounds/ are.
    std::string folder = self.substr(0, self.rfind('/'));
    folder = folder.substr(0, folder.rfind('/'));
    long windowTotal = 0;
    long gameTotal = 0;
    long rectTotal = 0;
    std::string windowNotes;
    std::string rectNotes;
    std::string gameNotes;
    const auto window = RunChild("'" + self + "' window", windowTotal, windowNotes);
    RunChild("'" + self + "' rect", rectTotal, rectNotes);
    const auto game =
        RunChild("'" + self + "' game '" + folder + "/squadlings'", gameTotal, gameNotes);
    if (windowTotal <= 0 || gameTotal <= 0 || rectTotal <= 0) {
        std::printf("no window: run under xvfb-run\n");
        return 0;
    }
    std::printf("resident: empty window %.1f MB, game in play %.1f MB, above the window %.1f MB\n",
                windowTotal / 1024.0, gameTotal / 1024.0, (gameTotal - windowTotal) / 1024.0);
    std::printf("one rectangle drawn each frame: %.1f MB above the window\n",
                (rectTotal - windowTotal) / 1024.0);
    std::printf("game in play, %s", gameNotes.c_str());
    // Where the difference lies, largest first.
    std::vector<std::pair<long, std::string>> above;
    for (const auto& [name, kb] : game) {
        const auto it = window.find(name);
        const long extra = kb - (it == window.end() ? 0 : it->second);
        if (extra != 0) above.push_back({extra, name});
    }
    for (const auto& [name, kb] : window) {
        if (game.find(name) == game.end()) above.push_back({-kb, name});
    }
    std::sort(above.rbegin(), above.rend());
    for (const auto& [kb, name] : above) {
        if (kb >= 256 || kb <= -256) std::printf("  %+8.1f MB  %s\n", kb / 1024.0, name.c_str());
    }
    return 0;
}
