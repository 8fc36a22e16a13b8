// The solution text: the words of icons, tools and keys, the reading of one line with its
// tick, and the writing of a list of commands back as text.
#include "game/headless/solution_text.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/ui/interface.h"
#include "platform/win32_window.h"

namespace {

// Turns solution text into commands and back. ParseSolution cuts and splits each line, and
// ParseLine works out its tick from the previous command's and picks the command by its verb and
// number of words. The name tables serve both directions: Lookup finds the value of a word for
// reading, NameOf the word of a value for FormatSolution. Ticks are written back as plain numbers,
// so a +n comes out as the tick it stood for.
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

// The table's length is taken from the array type, so a row can be added without changing a count.
// A word that is not found leaves value untouched.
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

// The returned text belongs to the table and must not be freed; null means that the value has no
// word.
template <size_t N>
const char* NameOf(const Name (&names)[N], int value) {
    for (const Name& name : names) {
        if (name.value == value) return name.text;
    }
    return nullptr;
}

bool ReadInt(const std::string& word, int& value) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so atoi cannot overflow. Signs
    // are refused below, so "-1" is not a number here.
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
    // After a command at tick 120, "+30" gives 150. A lone "+" leaves an empty word, which ReadInt
    // refuses.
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
    // An equal tick passes, so several commands can share one; the runner's loop relies on ticks
    // that never decrease.
    if (tick < previousTick) {
        why = "tick goes back";
        return false;
    }
    // Starting from the defaults leaves the fields that this kind of command does not use at zero.
    command = CReplayCommand();
    command.tick = tick;
    if (words.size() < 2) {
        why = "no command";
        return false;
    }
    const std::string& verb = words[1];
    // The size test above must come first: the subtraction is unsigned and would wrap for a line
    // with a tick alone.
    const size_t argc = words.size() - 2;
    // Each verb is tested together with its word count, so "select" without a number matches no
    // branch and ends at the last message.
    if (verb == "select" && argc == 1) {
        command.kind = CReplayCommand::kSelect;
        if (ReadInt(words[2], command.soldier)) return true;
        why = "bad soldier number";
        return false;
    }
    if (verb == "icon" && argc == 3) {
        command.kind = CReplayCommand::kIcon;
        // Names are tried first, then a plain number, so an icon type without a word in the table
        // can still be given.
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

}  // namespace

bool ParseSolution(const std::string& text, std::vector<CReplayCommand>& commands,
                   std::string& error) {
    commands.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int previous = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in an error is the line's place
        // in the text, from 1.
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
        // Commands read before the bad line stay in the list, so a caller must go by the returned
        // value and not by the list being empty.
        if (!ParseLine(words, previous, command, why)) {
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, "line %d: %s", number, why.c_str());
            error = buffer;
            return false;
        }
        // Only a parsed command moves this on: "10 select 0", a blank line and "+5 next" give
        // ticks 10 and 15.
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
                // A type without a word is written as its number, which ParseLine accepts in the
                // same place.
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
