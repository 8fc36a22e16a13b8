// The headless player: solution text, the messages of the mouse and keys, the clicks a player
// makes (a free point of a soldier or an icon, dragging the map first when it is out of
// view), and the passes of the main loop run without a window.
#include "game/headless/replay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/control/input_hook.h"
#include "game/control/screen.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "platform/crt.h"
#include "platform/win32_window.h"

namespace {

// A window handle the hook accepts; it is never looked into.
w32::HWND FakeWindow() {
    static char record;
    return reinterpret_cast<w32::HWND>(&record);
}

w32::LPARAM Point(int x, int y) {
    return w32::MAKELPARAM(static_cast<w32::WORD>(x), static_cast<w32::WORD>(y));
}

struct Name {
    const char* text;
    int value;
};

const Name kIconNames[] = {
    {"walk-left", kIconWalkLeft},   {"walk-right", kIconWalkRight},
    {"jump-left", kIconJumpLeft},   {"jump-right", kIconJumpRight},
    {"climb-left", kIconClimbLeft}, {"climb-right", kIconClimbRight},
    {"shoot", kIconShoot},          {"dig", kIconDig},
    {"build", kIconBuild},          {"rocket", kIconRocket},
    {"push-left", kIconPushLeft},   {"push-right", kIconPushRight},
};
const Name kToolNames[] = {{"axes", kIconAxesTool},
                           {"bullets", kIconBulletsTool},
                           {"rockets", kIconRocketsTool},
                           {"blocks", kIconBlocksTool}};
const Name kKeyNames[] = {{"escape", w32::VK_ESCAPE}, {"f6", w32::VK_F6}};

template <size_t N>
bool Lookup(const Name (&names)[N], const std::string& word, int& value) {
    for (const Name& name : names) {
        if (word == name.text) {
            value = name.value;
            return true;
        }
    }
    return false;
}

template <size_t N>
const char* NameOf(const Name (&names)[N], int value) {
    for (const Name& name : names) {
        if (name.value == value) return name.text;
    }
    return nullptr;
}

bool ReadInt(const std::string& word, int& value) {
    if (word.empty() || word.size() > 9) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    value = std::atoi(word.c_str());
    return true;
}

bool ParseLine(const std::vector<std::string>& words, int previousTick, CReplayCommand& command,
               std::string& why) {
    const std::string& tickWord = words[0];
    int tick = 0;
    if (!tickWord.empty() && tickWord[0] == '+') {
        if (!ReadInt(tickWord.substr(1), tick)) {
            why = "bad tick";
            return false;
        }
        tick += previousTick;
    } else if (!ReadInt(tickWord, tick)) {
        why = "bad tick";
        return false;
    }
    if (tick < previousTick) {
        why = "tick goes back";
        return false;
    }
    command = CReplayCommand();
    command.tick = tick;
    if (words.size() < 2) {
        why = "no command";
        return false;
    }
    const std::string& verb = words[1];
    const size_t argc = words.size() - 2;
    if (verb == "select" && argc == 1) {
        command.kind = CReplayCommand::kSelect;
        if (ReadInt(words[2], command.soldier)) return true;
        why = "bad soldier number";
        return false;
    }
    if (verb == "icon" && argc == 3) {
        command.kind = CReplayCommand::kIcon;
        if (!Lookup(kIconNames, words[2], command.iconType) &&
            !ReadInt(words[2], command.iconType)) {
            why = "unknown icon type";
            return false;
        }
        if (ReadInt(words[3], command.row) && ReadInt(words[4], command.column)) return true;
        why = "bad cell";
        return false;
    }
    if (verb == "tool" && argc == 1) {
        command.kind = CReplayCommand::kTool;
        if (Lookup(kToolNames, words[2], command.iconType)) return true;
        why = "unknown tool";
        return false;
    }
    if (verb == "key" && argc == 1) {
        command.kind = CReplayCommand::kKey;
        if (Lookup(kKeyNames, words[2], command.key)) return true;
        why = "unknown key";
        return false;
    }
    if (argc == 0 && (verb == "restart" || verb == "menu" || verb == "next")) {
        command.kind = verb == "restart" ? CReplayCommand::kRestart
                       : verb == "menu"  ? CReplayCommand::kMenu
                                         : CReplayCommand::kNextSoldier;
        return true;
    }
    why = "unknown command or wrong number of words";
    return false;
}

bool InClient(int x, int y) {
    return x >= 1 && y >= 1 && x < g_screenWidth && y < g_screenHeight;
}

bool OnAnyIcon(int x, int y, const CPicture* except, bool markerFree) {
    for (CPicture* icon : g_interface.icons) {
        if (icon == except) continue;
        if (markerFree && icon->GetType() == kIconMarker) continue;
        if (icon->GetBox()->ContainsScreenPoint(x, y)) return true;
    }
    return false;
}

bool OnAnySoldier(int x, int y) {
    for (const auto& soldier : g_game->soldiers) {
        if (soldier->GetBox()->ContainsScreenPoint(x, y)) return true;
    }
    return false;
}

bool Selectable(const CSoldier& soldier) {
    return soldier.gone == 0 && soldier.action != kDead;
}

// The screen point of the box nearest its middle (in steps across and down) that passes the
// test, if any; of equally near ones the first in reading order. The points are tried ring by
// ring outwards from the middle, so a free middle costs one test instead of the whole box.
template <typename Test>
bool FindPoint(const CBoundingBox& box, Test test, int& outX, int& outY) {
    const int left = box.GetScreenLeft();
    const int right = box.GetScreenRight();
    const int top = box.GetScreenTop();
    const int bottom = box.GetScreenBottom();
    if (left > right || top > bottom) return false;
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    const int farthest = std::max(cx - left, right - cx) + std::max(cy - top, bottom - cy);
    auto tryPoint = [&](int x, int y) {
        if (x < left || x > right || !InClient(x, y) || !test(x, y)) return false;
        outX = x;
        outY = y;
        return true;
    };
    for (int distance = 0; distance <= farthest; ++distance) {
        for (int y = std::max(top, cy - distance); y <= std::min(bottom, cy + distance); ++y) {
            const int across = distance - std::abs(y - cy);
            if (tryPoint(cx - across, y)) return true;
            if (across > 0 && tryPoint(cx + across, y)) return true;
        }
    }
    return false;
}

CPicture* FindToolbarIcon(int type) {
    for (CPicture* icon : g_interface.icons) {
        if (icon->GetType() == type) return icon;
    }
    return nullptr;
}

// Clicks a free point of the icon's box: no other icon (the inactive marker aside) holds it,
// and, where there is a choice, no soldier either.
bool ClickIconBox(CPicture* icon) {
    const bool toolMode = g_interface.toolMode != kToolNone;
    const CBoundingBox box = *icon->GetBox();
    int x = 0;
    int y = 0;
    auto free = [&](int px, int py) {
        return !OnAnyIcon(px, py, icon, toolMode) && !OnAnySoldier(px, py);
    };
    auto alone = [&](int px, int py) { return !OnAnyIcon(px, py, icon, toolMode); };
    if (!FindPoint(box, free, x, y) && !FindPoint(box, alone, x, y)) return false;
    SendClick(x, y);
    return true;
}

}  // namespace

CPicture* FindIcon(int type, int row, int column) {
    for (CPicture* icon : g_interface.icons) {
        if (icon->GetType() != type) continue;
        if (icon->GetBox()->GetLeft() == column * g_tileWidth &&
            icon->GetBox()->GetTop() == row * g_tileHeight) {
            return icon;
        }
    }
    return nullptr;
}

bool ParseSolution(const std::string& text, std::vector<CReplayCommand>& commands,
                   std::string& error) {
    commands.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int previous = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        std::string word;
        while (in >> word) words.push_back(word);
        if (words.empty()) continue;
        CReplayCommand command;
        std::string why;
        if (!ParseLine(words, previous, command, why)) {
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, "line %d: %s", number, why.c_str());
            error = buffer;
            return false;
        }
        previous = command.tick;
        commands.push_back(command);
    }
    return true;
}

std::string FormatSolution(const std::vector<CReplayCommand>& commands) {
    std::string text;
    char buffer[96];
    for (const CReplayCommand& c : commands) {
        switch (c.kind) {
            case CReplayCommand::kSelect:
                std::snprintf(buffer, sizeof buffer, "%d select %d\n", c.tick, c.soldier);
                break;
            case CReplayCommand::kIcon: {
                const char* name = NameOf(kIconNames, c.iconType);
                if (name) {
                    std::snprintf(buffer, sizeof buffer, "%d icon %s %d %d\n", c.tick, name, c.row,
                                  c.column);
                } else {
                    std::snprintf(buffer, sizeof buffer, "%d icon %d %d %d\n", c.tick, c.iconType,
                                  c.row, c.column);
                }
                break;
            }
            case CReplayCommand::kTool: {
                const char* name = NameOf(kToolNames, c.iconType);
                std::snprintf(buffer, sizeof buffer, "%d tool %s\n", c.tick, name ? name : "?");
                break;
            }
            case CReplayCommand::kKey: {
                const char* name = NameOf(kKeyNames, c.key);
                std::snprintf(buffer, sizeof buffer, "%d key %s\n", c.tick, name ? name : "?");
                break;
            }
            case CReplayCommand::kRestart:
                std::snprintf(buffer, sizeof buffer, "%d restart\n", c.tick);
                break;
            case CReplayCommand::kMenu:
                std::snprintf(buffer, sizeof buffer, "%d menu\n", c.tick);
                break;
            case CReplayCommand::kNextSoldier:
                std::snprintf(buffer, sizeof buffer, "%d next\n", c.tick);
                break;
        }
        text += buffer;
    }
    return text;
}

const char* OutcomeName(CReplayOutcome outcome) {
    switch (outcome) {
        case CReplayOutcome::kWon:
            return "won";
        case CReplayOutcome::kLost:
            return "lost";
        case CReplayOutcome::kFailed:
            return "failed";
        default:
            return "running";
    }
}

void SendPress(int x, int y) {
    GameMessageHook(FakeWindow(), w32::WM_LBUTTONDOWN, w32::MK_LBUTTON, Point(x, y));
}

void SendRelease(int x, int y) {
    GameMessageHook(FakeWindow(), w32::WM_LBUTTONUP, 0, Point(x, y));
}

void SendMove(int x, int y, bool buttonHeld) {
    GameMessageHook(FakeWindow(), w32::WM_MOUSEMOVE, buttonHeld ? w32::MK_LBUTTON : 0, Point(x, y));
}

void SendKeyDown(int key) {
    GameMessageHook(FakeWindow(), w32::WM_KEYDOWN, static_cast<w32::WPARAM>(key), 1);
}

void SendKeyUp(int key) {
    GameMessageHook(FakeWindow(), w32::WM_KEYUP, static_cast<w32::WPARAM>(key),
                    static_cast<w32::LPARAM>(0xC0000001u));
}

void SendClick(int x, int y) {
    SendMove(x, y, false);
    SendPress(x, y);
    SendRelease(x, y);
}

CReplayRunner::CReplayRunner() {
    if (g_game && g_game->images.empty()) g_game->BuildImageTable();
}

void CReplayRunner::Start(const std::string& levelText, unsigned seed) {
    plat::crt_srand(seed);
    g_game->levelTexts.assign(1, levelText);
    g_game->levelIndex = 0;
    g_toolJustChosen = 0;
    g_dragPressX = 0;
    g_dragPressY = 0;
    g_showCursor = 0;
    g_game->LoadLevel(levelText);
    g_interface.introBoxShown = 0;
    g_screen.state = kStatePlay;
    g_screen.nextState = kStateNone;
    ticks = 0;
    outcome = CReplayOutcome::kRunning;
    held = g_game->soldiers;
    saved = 0;
    dead = 0;
}

void CReplayRunner::Tick() {
    if (outcome != CReplayOutcome::kRunning) return;
    held = g_game->soldiers;
    g_screen.Update();
    const int state = g_screen.state;
    const bool mapShown = state == kStatePlay || state == kStateGameMenuRising ||
                          state == kStateGameMenu || state == kStateGameMenuSinking ||
                          (state == kStateFade && g_screen.nextState == kStatePlay);
    if (mapShown) g_game->StepCellsInView(g_screen.scrollX, g_screen.scrollY);
    ++ticks;
    Judge();
}

void CReplayRunner::Judge() {
    const int state = g_screen.state;
    const bool lost = state == kStateMissionFailed ||
                      (state == kStateFade && g_screen.nextState == kStateMissionFailed);
    if (state == kStateMissionComplete) outcome = CReplayOutcome::kWon;
    if (lost) outcome = CReplayOutcome::kLost;
    // A loss has already put the level back: the squad's end is in the held soldiers.
    const auto& squad = lost ? held : g_game->soldiers;
    saved = 0;
    dead = 0;
    for (const auto& soldier : squad) {
        saved += soldier->gone == 1;
        dead += soldier->action == kDead;
    }
}

void CReplayRunner::Resume(int tickCount) {
    ticks = tickCount;
    outcome = CReplayOutcome::kRunning;
    held = g_game->soldiers;
    saved = 0;
    dead = 0;
}

CReplayResult CReplayRunner::Result() const {
    CReplayResult result;
    result.outcome = outcome;
    result.ticks = ticks;
    result.saved = saved;
    result.dead = dead;
    return result;
}

bool CReplayRunner::BringIntoView(int worldX, int worldY, int margin) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int sx = WorldToScreenX(worldX);
        const int sy = WorldToScreenY(worldY);
        const bool inX = sx >= margin && sx < g_screenWidth - margin;
        const bool inY = sy >= margin && sy < g_screenHeight - margin - g_tileHeight;
        if (inX && inY) return true;
        // The drag that would put the point in the middle of the view, cut to what one drag
        // inside the client area can do.
        int dx = inX ? 0 : sx - g_screenWidth / 2;
        int dy = inY ? 0 : sy - g_screenHeight / 2;
        const int reachX = g_screenWidth / 2 - 20;
        const int reachY = g_screenHeight / 2 - 20;
        if (dx > reachX) dx = reachX;
        if (dx < -reachX) dx = -reachX;
        if (dy > reachY) dy = reachY;
        if (dy < -reachY) dy = -reachY;
        // Dragging the pointer by -d moves the scroll by +d.
        bool pressed = false;
        for (int py = 2; py < g_screenHeight - 1 && !pressed; py += 7) {
            for (int px = 18; px < g_screenWidth - 1 && !pressed; px += 7) {
                const int ex = px - dx;
                const int ey = py - dy;
                if (ex <= 16 || ey < 1 || ex >= g_screenWidth || ey >= g_screenHeight) continue;
                if (OnAnyIcon(px, py, nullptr, false) || OnAnySoldier(px, py)) continue;
                const int beforeX = g_screen.scrollX;
                const int beforeY = g_screen.scrollY;
                SendMove(px, py, false);
                SendPress(px, py);
                SendMove(ex, ey, true);
                SendRelease(ex, ey);
                pressed = true;
                if (g_screen.scrollX == beforeX && g_screen.scrollY == beforeY) return false;
            }
        }
        if (!pressed) return false;
    }
    return false;
}

bool CReplayRunner::ClickSoldier(int index, std::string& why) {
    if (index < 0 || index >= static_cast<int>(g_game->soldiers.size())) {
        why = "no such soldier";
        return false;
    }
    CSoldier* target = g_game->soldiers[index].get();
    if (!Selectable(*target)) {
        why = "the soldier is saved or dead";
        return false;
    }
    const bool toolMode = g_interface.toolMode != kToolNone;
    // The point must not reach an icon first, nor an earlier soldier the click would choose.
    auto test = [&](int x, int y) {
        if (OnAnyIcon(x, y, nullptr, toolMode)) return false;
        for (int j = 0; j < index; ++j) {
            const CSoldier& other = *g_game->soldiers[j];
            if (Selectable(other) && other.box.ContainsScreenPoint(x, y)) return false;
        }
        return true;
    };
    for (int pass = 0; pass < 2; ++pass) {
        int x = 0;
        int y = 0;
        if (FindPoint(target->box, test, x, y)) {
            SendClick(x, y);
            return true;
        }
        const CBoundingBox& box = target->box;
        if (pass == 0 && !BringIntoView((box.GetLeft() + box.GetRight()) / 2,
                                        (box.GetTop() + box.GetBottom()) / 2, 60)) {
            break;
        }
    }
    why = "no free point of the soldier can be clicked";
    return false;
}

bool CReplayRunner::ClickIcon(int type, int row, int column, std::string& why) {
    for (int pass = 0; pass < 2; ++pass) {
        CPicture* icon = FindIcon(type, row, column);
        if (!icon) {
            why = "no such icon at that cell";
            return false;
        }
        if (ClickIconBox(icon)) return true;
        if (pass == 0 && !BringIntoView(column * g_tileWidth + g_tileWidth / 2,
                                        row * g_tileHeight + g_tileHeight / 2, 60)) {
            break;
        }
    }
    why = "no free point of the icon can be clicked";
    return false;
}

bool CReplayRunner::ClickToolbar(int type, std::string& why) {
    CPicture* icon = FindToolbarIcon(type);
    if (!icon) {
        why = "the toolbar has no such icon";
        return false;
    }
    if (ClickIconBox(icon)) return true;
    why = "the toolbar icon cannot be clicked";
    return false;
}

bool CReplayRunner::Apply(const CReplayCommand& command, std::string& why) {
    switch (command.kind) {
        case CReplayCommand::kSelect:
            return ClickSoldier(command.soldier, why);
        case CReplayCommand::kIcon:
            return ClickIcon(command.iconType, command.row, command.column, why);
        case CReplayCommand::kTool:
            return ClickToolbar(command.iconType, why);
        case CReplayCommand::kRestart:
            return ClickToolbar(kIconRestart, why);
        case CReplayCommand::kMenu:
            return ClickToolbar(kIconMenu, why);
        case CReplayCommand::kNextSoldier:
            return ClickToolbar(kIconNextSoldier, why);
        case CReplayCommand::kKey:
            SendKeyDown(command.key);
            SendKeyUp(command.key);
            return true;
    }
    why = "unknown command";
    return false;
}

CReplayResult CReplayRunner::Run(const std::string& levelText,
                                 const std::vector<CReplayCommand>& commands, int maxTicks) {
    Start(levelText);
    size_t next = 0;
    while (outcome == CReplayOutcome::kRunning) {
        while (next < commands.size() && commands[next].tick <= ticks) {
            std::string why;
            if (!Apply(commands[next], why)) {
                CReplayResult result = Result();
                result.outcome = CReplayOutcome::kFailed;
                result.failedCommand = static_cast<int>(next);
                result.message = why;
                result.commandsGiven = static_cast<int>(next);
                return result;
            }
            ++next;
        }
        if (ticks >= maxTicks) break;
        Tick();
    }
    CReplayResult result = Result();
    result.commandsGiven = static_cast<int>(next);
    return result;
}
