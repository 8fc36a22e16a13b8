// The game's pictures: the eight picture grids, the 132-entry image table that map cells,
// item animations and effects name their pictures by, and the tool-icon animation. The table
// only points into the grids, so it can be built before (or without) loading any picture.
#include "game/drawing/tile.h"
#include "game/world/game.h"

namespace {

struct ImageRange {
    int firstEntry;
    int lastEntry;
    int grid;  // index into the grid list below
    int firstCell;
};

// Grids: 0 tiles1, 1 tiles2, 2 explode1, 3 pickups1, 4 pickups2.
const ImageRange kImageRanges[] = {
    {0, 0, 0, 0},      {1, 3, 0, 5},      {4, 7, 0, 1},      {8, 10, 0, 5},     {11, 11, 0, 8},
    {12, 15, 0, 8},    {16, 18, 0, 12},   {19, 20, 0, 15},   {21, 23, 0, 17},   {24, 26, 0, 20},
    {27, 27, 0, 23},   {28, 29, 0, 24},   {30, 30, 0, 26},   {31, 38, 2, 0},    {39, 39, 0, 27},
    {40, 40, 0, 28},   {41, 41, 0, 29},   {42, 42, 0, 30},   {43, 43, 0, 31},   {44, 50, 0, 32},
    {51, 52, 2, 8},    {53, 57, 1, 5},    {58, 58, 0, 39},   {59, 59, 0, 40},   {60, 61, 0, 41},
    {62, 66, 0, 43},   {67, 75, 3, 0},    {76, 80, 3, 9},    {81, 85, 0, 48},   {86, 90, 0, 53},
    {91, 95, 0, 58},   {96, 96, 3, 32},   {97, 104, 4, 0},   {105, 111, 3, 22}, {112, 112, 3, 39},
    {113, 113, 3, 30}, {114, 122, 3, 14}, {123, 128, 2, 10}, {129, 131, 1, 10},
};

}  // namespace

void CGame::BuildImageTable() {
    CPictureGrid* grids[] = {&tiles1Grid, &tiles2Grid, &explode1Grid, &pickups1Grid, &pickups2Grid};
    for (CTile* tile : images) delete tile;
    images.clear();
    emptyCellFrames.clear();
    for (const ImageRange& range : kImageRanges) {
        for (int entry = range.firstEntry; entry <= range.lastEntry; ++entry) {
            images.push_back(
                new CTile(grids[range.grid], range.firstCell + entry - range.firstEntry));
        }
    }
}

bool CGame::LoadGraphics() {
    struct GridFile {
        CPictureGrid* grid;
        const char* file;
        int width;
        int height;
    };
    const GridFile files[] = {
        {&soldier1Grid, "images\\soldier1.png", 50, 50},
        {&soldier2Grid, "images\\soldier2.png", 50, 50},
        {&soldier3Grid, "images\\soldier3.png", 50, 50},
        {&tiles1Grid, "images\\tiles1.png", 32, 32},
        {&tiles2Grid, "images\\tiles2.png", 32, 32},
        {&explode1Grid, "images\\explode1.png", 96, 96},
        {&pickups1Grid, "images\\pickups1.png", 32, 64},
        {&pickups2Grid, "images\\pickups2.png", 32, 64},
    };
    for (const GridFile& file : files) {
        file.grid->LoadPictureGridFile(file.file);
        file.grid->SetCellSize(file.width, file.height);
    }
    BuildImageTable();
    toolIcons.AddFrame("images\\ammoPickaxe.png");
    toolIcons.AddFrame("images\\ammoGun.png");
    toolIcons.AddFrame("images\\ammoBlock.png");
    toolIcons.AddFrame("images\\ammoRocket.png");
    toolIcons.SetBlend(1);
    toolIcons.SetZoom(1.0f);
    return true;
}
