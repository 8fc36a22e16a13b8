// CGame: the game object. It holds the world of the level being played (cells, claimed cells,
// soldiers, effects, size, info lines), the list of every level, and the resources the game
// draws and plays. One exists, in g_game; every part of the game reaches the world through it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/drawing/animation.h"
#include "game/drawing/picture_grid.h"
#include "game/startup/sound_slots.h"
#include "game/world/map_cell.h"

class CSoldier;
class CTile;
class CEffect;
class KSound;

// Number of image-table entries.
constexpr int kImageTableSize = 132;
// The largest map a level may have; larger texts are not built.
constexpr long long kMaxMapCells = 100000;

class CGame {
public:
    CGame();
    virtual ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // Pictures: loads the eight grids, then builds the image table and the tool icons.
    bool LoadGraphics();
    // The 132 image cells over the grids, whether or not their pictures are loaded.
    void BuildImageTable();
    // The muzzle flash's pictures, loaded with the first soldier and shared by every soldier.
    const CAnimation& MuzzleFlashPictures();
    bool LoadSounds();
    void PlayMusic(int track);
    void StopMusic();

    // Level loading.
    void LoadLevel(std::string text);
    // Loads the current level's own text again; the text loaded last when no level of the
    // list is current.
    void ReloadLevel();
    void ClearMap(int rowCount);
    CMapCell* MakeEmptyTile();

    // Cell edits.
    void ClearCell(int row, int column);
    void PutBlankTile(int row, int column);
    void PutTakenItemCell(int row, int column);
    void PutAnimTile(int row, int column, int code);
    void PutAnimTileWithFlags(int row, int column, int code, int flags);
    void AddObject(CEffect* effect);

    // The map's drawing, and the life of item cells that the drawing runs for the cells in
    // view. UpdateCellLife is the change one drawn cell goes through after its draw;
    // StepCellLives makes the same change, step included, for a window of cells without
    // drawing anything (for runs with no display). StepSoldierSprites steps the soldiers'
    // animations as one map drawing does (dying soldiers twice). StepCellsInView is every
    // change one DrawMap at that scroll makes, without drawing: call it once per tick in
    // which the map would be drawn.
    void DrawMap(int scrollX, int scrollY);
    void UpdateCellLife(int row, int column);
    void StepCellLives(int firstRow, int firstColumn, int rowCount, int columnCount);
    void StepSoldierSprites();
    void StepCellsInView(int scrollX, int scrollY);

    void UpdateFallingTiles();
    void NextLevel();

    // Safe reads: null or -1 outside the grid. Inline: the rules of every tick ask them of
    // many cells.
    CMapCell* GetCell(int row, int column) const {
        if (row < 0 || column < 0 || static_cast<size_t>(row) >= cells.size()) return nullptr;
        const std::vector<CMapCell*>& line = cells[row];
        if (static_cast<size_t>(column) >= line.size()) return nullptr;
        return line[column];
    }
    int CellType(int row, int column) const {
        const CMapCell* cell = GetCell(row, column);
        return cell ? cell->GetType() : -1;
    }
    // Entry i of the image table, or null when the table has no such entry.
    CTile* ImageAt(int i) const;
    // Sound slots: nothing happens for a slot that does not exist (no sounds loaded).
    void PlaySoundSlot(int slot);
    bool IsSoundSlotPlaying(int slot);
    void StopSoundSlot(int slot);

    std::vector<std::vector<CMapCell*>> cells;
    std::vector<std::vector<uint8_t>> occupied;
    std::vector<boost::shared_ptr<CSoldier>> soldiers;
    std::vector<KSound*> sounds;
    KSound* music = nullptr;
    std::vector<std::string> levelNames;
    std::vector<CTile*> images;
    // The frames every empty cell picks from, over the image table: made with the first empty
    // cell after the table is built, shared by all of them.
    std::vector<CTile*> emptyCellFrames;
    std::vector<std::string> infoLines;
    std::vector<CEffect*> effects;
    int rows = 0;
    int columns = 0;
    std::string levelText;
    std::vector<std::string> levelTexts;
    int levelIndex = -1;
    CAnimation toolIcons;
    CAnimation muzzleFlashPictures;
    int highestLevel = 0;
    CPictureGrid soldier1Grid;
    CPictureGrid soldier2Grid;
    CPictureGrid soldier3Grid;
    CPictureGrid tiles1Grid;
    CPictureGrid tiles2Grid;
    CPictureGrid explode1Grid;
    CPictureGrid pickups1Grid;
    CPictureGrid pickups2Grid;
    int musicTrack = -1;

private:
    // LoadLevel's work before the freed memory is given back.
    void BuildLevel(std::string text);
    void DeleteEffects();
    void PlaceSoldier(int row, int column, int code);
    void RejectLevel(const char* reason);
};

extern CGame* g_game;

// Appends the pieces of text between delimiter characters; empty pieces stay.
void SplitString(std::vector<std::string>& pieces, const std::string& text,
                 const std::string& delimiters);
// A level number as the C library's atoi reads it, kept inside the 32-bit range.
int ReadLevelNumber(std::string_view text);
// Breaks an info text into lines of about 45 characters at spaces.
std::vector<std::string> BreakInfoText(const std::string& info);
// Appends the levels of a pack file (one text a line) to texts; nothing when it does not open.
// Reading ends at an empty line, after a line cut at 2,999 characters, and before the line
// that would take the pack's levels past 64 MB of text.
void ReadLevelPack(const char* path, std::vector<std::string>& texts);
// The display name of the level text at index (counted from 0).
std::string LevelNameFor(const std::string& text, int index);

// Map queries: whether a cell is closed on every side of mask (or taken), and whether it can
// be entered through the sides of mask.
bool IsCellBlocked(int row, int column, int mask);
bool CanEnterCell(int row, int column, int mask, bool ignoreSoldiers);
// Puts cell into the grid, destroying the one that stood there.
void SetCell(int row, int column, CMapCell* cell);

// Decides at a soldier's saving or death whether the level is won or lost.
void CheckLevelEnd();
