// Level texts and level loading: splitting a text into fields, reading numbers as atoi does,
// breaking the info text into lines, and building the map and the soldiers from a text.
// A text that cannot give a sound map is not built: the info lines say why.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <string_view>
#include <utility>

#include "engine/k_graphic.h"
#include "game/control/screen.h"
#include "game/effects/effect.h"
#include "game/ui/interface.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"

namespace {

// Positions of the fields the loader reads (counted from 0).
constexpr int kWidthField = 0;
constexpr int kHeightField = 1;
constexpr int kMapField = 2;
constexpr int kAxesField = 3;
constexpr int kBulletsField = 4;
constexpr int kRocketsField = 5;
constexpr int kBlocksField = 6;
constexpr int kInfoField = 9;
constexpr int kFieldsNeeded = 10;
// Info lines break at the first space this far into the line.
constexpr size_t kInfoLineLength = 45;

// What a level text gives, read before anything of the old level is replaced.
struct LevelFields {
    const char* problem = nullptr;
    int width = 0;
    int height = 0;
    std::vector<int> codes;
    int axes = 0;
    int bullets = 0;
    int rockets = 0;
    int blocks = 0;
    std::string info;
};

std::string FieldValue(const std::string& field) {
    std::vector<std::string> pieces;
    SplitString(pieces, field, "=");
    return pieces.size() > 1 ? pieces[1] : std::string();
}

bool IsSoldierCode(int code) {
    return code == kSoldierStartCode || code == kSelectedSoldierStartCode;
}

LevelFields ReadLevelFields(const std::string& text) {
    LevelFields level;
    std::vector<std::string> fields;
    SplitString(fields, text, "&");
    if (static_cast<int>(fields.size()) < kFieldsNeeded) {
        level.problem = "The level text has fewer than 10 fields.";
        return level;
    }
    for (int i : {kWidthField, kHeightField, kMapField, kAxesField, kBulletsField, kRocketsField,
                  kBlocksField, kInfoField}) {
        if (fields[i].find('=') == std::string::npos) {
            level.problem = "A field of the level text has no \"=\".";
            return level;
        }
    }
    level.width = ReadLevelNumber(FieldValue(fields[kWidthField]));
    level.height = ReadLevelNumber(FieldValue(fields[kHeightField]));
    if (level.width < 1 || level.height < 1) {
        level.problem = "The map's width or height is below 1.";
        return level;
    }
    const long long cellCount = static_cast<long long>(level.width) * level.height;
    if (cellCount > kMaxMapCells) {
        level.problem = "The map has more than 100,000 cells.";
        return level;
    }
    // The codes between commas, read in place; a short map is padded with empty cells and a
    // long one cut to width x height.
    const std::string map = FieldValue(fields[kMapField]);
    const std::string_view rest(map);
    level.codes.reserve(static_cast<size_t>(cellCount));
    bool hasSoldier = false;
    size_t start = 0;
    for (long long i = 0; i < cellCount; ++i) {
        int code = kEmptyCell;
        if (start <= rest.size()) {
            size_t end = rest.find(',', start);
            if (end == std::string_view::npos) end = rest.size();
            code = ReadLevelNumber(rest.substr(start, end - start));
            start = end + 1;
        }
        level.codes.push_back(code);
        hasSoldier = hasSoldier || IsSoldierCode(code);
    }
    if (!hasSoldier) {
        level.problem = "The map has no soldier start.";
        return level;
    }
    level.axes = ReadLevelNumber(FieldValue(fields[kAxesField]));
    level.bullets = ReadLevelNumber(FieldValue(fields[kBulletsField]));
    level.rockets = ReadLevelNumber(FieldValue(fields[kRocketsField]));
    level.blocks = ReadLevelNumber(FieldValue(fields[kBlocksField]));
    level.info = FieldValue(fields[kInfoField]);
    return level;
}

}  // namespace

void SplitString(std::vector<std::string>& pieces, const std::string& text,
                 const std::string& delimiters) {
    // Every caller splits at one character: a map of a thousand codes is then counted first,
    // so its list is filled in one go, and searched with memchr.
    const bool oneDelimiter = delimiters.size() == 1;
    if (oneDelimiter) {
        pieces.reserve(pieces.size() + 1 +
                       static_cast<size_t>(std::count(text.begin(), text.end(), delimiters[0])));
    }
    size_t start = 0;
    for (;;) {
        const size_t end =
            oneDelimiter ? text.find(delimiters[0], start) : text.find_first_of(delimiters, start);
        if (end == std::string::npos) {
            pieces.emplace_back(text, start);
            return;
        }
        pieces.emplace_back(text, start, end - start);
        start = end + 1;
    }
}

int ReadLevelNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Numbers past the 32-bit range stay at its ends instead of overflowing.
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::vector<std::string> BreakInfoText(const std::string& info) {
    std::vector<std::string> lines;
    const size_t n = info.size();
    const size_t lastSpace = info.rfind(' ');
    size_t s = 0;
    while (s < n) {
        size_t end = n;  // one past the line's last character
        const size_t farSpace = info.find(' ', s + kInfoLineLength);
        if (farSpace != std::string::npos) {
            end = farSpace + 1;
        } else if (n - s < kInfoLineLength) {
            end = n;
        } else if (s == 0 && n == kInfoLineLength && lastSpace != std::string::npos) {
            end = n;
        } else if (lastSpace != std::string::npos && lastSpace >= s) {
            end = lastSpace + 1;
        }
        // Otherwise no rule ends a line inside the rest, which then makes one line.
        lines.push_back(info.substr(s, end - s));
        s = end;
    }
    return lines;
}

CMapCell* CGame::MakeEmptyTile() {
    // The empty-cell pool: mostly the plain background, now and then a variant.
    static const int kPool[30] = {2, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 0, 7, 8, 7, 8, 7, 8, 9, 10};
    if (emptyCellFrames.empty()) {
        for (int image : kPool) emptyCellFrames.push_back(ImageAt(image));
    }
    CMapCell* cell = new CMapCell();
    cell->SetValue(0);
    cell->SetType(0);
    cell->UseFramePool(&emptyCellFrames);
    return cell;
}

void CGame::ClearMap(int rowCount) {
    for (auto& line : cells) {
        for (CMapCell* cell : line) delete cell;
    }
    cells.clear();
    occupied.clear();
    if (rowCount < 1) return;
    cells.resize(static_cast<size_t>(rowCount));
    occupied.resize(static_cast<size_t>(rowCount));
}

void CGame::PlaceSoldier(int row, int column, int code) {
    boost::shared_ptr<CSoldier> soldier(new CSoldier());
    const double px = static_cast<double>(g_tileWidth / 2) * g_tileScale +
                      static_cast<double>(column) * g_tileWidth - 25.0 * g_tileScale;
    soldier->SetPosition(static_cast<int>(px), (row + 1) * g_tileHeight - 50);
    soldiers.push_back(soldier);
    if (code == kSoldierStartCode) {
        soldier->SnapToCell();
        return;
    }
    g_screen.CentreOn(*soldier);
    soldier->SetSelected(true);
    g_interface.SelectSoldier(static_cast<int>(soldiers.size()) - 1);
}

void CGame::RejectLevel(const char* reason) {
    rows = 0;
    columns = 0;
    ClearMap(0);
    infoLines.clear();
    infoLines.push_back("This level could not be read.");
    infoLines.push_back(reason);
    infoLines.push_back("Press F6 to skip it or Escape to leave.");
    g_interface.RebuildIcons();
}

void CGame::ReloadLevel() {
    const bool listed = levelIndex >= 0 && levelIndex < static_cast<int>(levelTexts.size());
    LoadLevel(listed ? levelTexts[levelIndex] : levelText);
}

void CGame::LoadLevel(std::string text) {
    BuildLevel(std::move(text));
    // The pictures, the menus' first frames and the last level leave memory freed amid the heap:
    // once the level stands, it goes back to the system.
    KGraphic::ReleaseFreedMemory();
}

void CGame::BuildLevel(std::string text) {
    soldiers.clear();
    g_interface.ResetCounters();
    // A tool chosen in the last level must not carry over to counts it never had.
    g_interface.toolMode = kToolNone;
    DeleteEffects();

    g_screen.scrollX = -(g_tileWidth / 2);
    g_screen.scrollY = -(g_tileHeight / 2);
    g_screen.SetScrollTarget(-(g_tileWidth / 2), -(g_tileHeight / 2));

    levelText = text;
    g_interface.selectedIndex = -1;
    g_interface.selectedSoldier.reset();

    const LevelFields level = ReadLevelFields(text);
    if (level.problem) {
        RejectLevel(level.problem);
        return;
    }
    columns = level.width;
    rows = level.height;
    if (rows * g_tileHeight < g_screenHeight) {
        g_screen.scrollY =
            g_screen.scrollY + g_tileHeight - (g_screenHeight - rows * g_tileHeight) / 2;
        g_screen.targetY = g_screen.scrollY;
    }
    if (columns * g_tileWidth < g_screenWidth) {
        g_screen.scrollX =
            g_screen.scrollX + g_tileWidth / 2 - (g_screenWidth - columns * g_tileWidth) / 2;
        g_screen.targetX = g_screen.scrollX;
    }
    g_interface.AddAxes(level.axes);
    g_interface.AddBullets(level.bullets);
    g_interface.AddRockets(level.rockets);
    g_interface.AddBlocks(level.blocks);
    infoLines = BreakInfoText(level.info);

    ClearMap(rows);
    if (images.empty()) return;
    for (int row = 0; row < rows; ++row) {
        cells[row].reserve(static_cast<size_t>(columns));
        occupied[row].reserve(static_cast<size_t>(columns));
    }
    int r = 0;
    int c = 0;
    for (const int code : level.codes) {
        if (IsSoldierCode(code)) PlaceSoldier(r, c, code);
        cells[r].push_back(MakeCellForCode(code));
        occupied[r].push_back(0);
        if (++c == columns) {
            ++r;
            c = 0;
        }
    }
    if (g_interface.selectedIndex < 0 && !soldiers.empty()) {
        g_screen.CentreOn(*soldiers[0]);
        soldiers[0]->SetSelected(true);
        g_interface.SelectSoldier(0);
    }
    g_interface.RebuildIcons();
}
