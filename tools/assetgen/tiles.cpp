// The two tile sheets (32 x 32 cells, 8 per row) and the four tool-icon copies. This file only
// places pictures in their cells; the pictures themselves are drawn in map_cells and map_icons.
#include <cmath>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/generate.h"
#include "tools/assetgen/item_icons.h"
#include "tools/assetgen/map_cells.h"
#include "tools/assetgen/map_icons.h"

namespace assetgen {

namespace {

// Both sheets and the icon crops share this size. The canvases are a literal 256 x 256, which is 8
// cells of 32 each way, so a change here or to kCols must be matched there.
constexpr int kCell = 32;
constexpr int kCols = 8;

// Takes the drawing step as a callable, so callers draw in coordinates local to the cell, where
// 16, 16 is the middle.
template <class F>
void Cell(Canvas& c, int n, F draw) {
    InCell(c.Cr(), n, kCols, kCell, kCell, draw);
}

// Fills all 64 cells without gaps or overlaps. Each group starts where the previous one ends, so
// adding a variant would paint over the next group unless every later number moves.
Picture MakeTiles1() {
    Canvas c(256, 256);
    cairo_t* cr = c.Cr();
    for (int v = 0; v < 8; ++v) Cell(c, v, [&] { DrawBackground(cr, v); });
    for (int v = 0; v < 4; ++v) Cell(c, 8 + v, [&] { DrawWall(cr, v); });
    for (int v = 0; v < 3; ++v) Cell(c, 12 + v, [&] { DrawBreakable(cr, v); });
    for (int v = 0; v < 2; ++v) Cell(c, 15 + v, [&] { DrawBomb(cr, v); });
    for (int v = 0; v < 3; ++v) Cell(c, 17 + v, [&] { DrawCollapsing(cr, v); });
    for (int v = 0; v < 3; ++v) Cell(c, 20 + v, [&] { DrawHeavySteel(cr, v); });
    Cell(c, 23, [&] { DrawExit(cr); });
    for (int v = 0; v < 2; ++v) Cell(c, 24 + v, [&] { DrawExplosive(cr, v); });
    Cell(c, 26, [&] { DrawBigExplosive(cr); });
    Cell(c, 27, [&] { DrawStand(cr); });
    Cell(c, 28, [&] { DrawSpikes(cr); });
    Cell(c, 29, [&] { DrawItem(cr, Tool::Bullets, 0); });
    Cell(c, 30, [&] { DrawItem(cr, Tool::Block, 0); });
    Cell(c, 31, [&] { DrawItem(cr, Tool::Pickaxe, 0); });
    // Build frames: 32 is frame 0 (never seen), 33-37 the rising block, 38 the built block.
    for (int f = 0; f <= 5; ++f) Cell(c, 32 + f, [&] { DrawBuilding(cr, f == 0 ? 1 : f); });
    Cell(c, 38, [&] { DrawBuiltBlock(cr); });
    Cell(c, 39, [&] { DrawBoulder(cr); });
    Cell(c, 40, [&] { DrawItem(cr, Tool::Rocket, 0); });
    Cell(c, 41, [&] { DrawFlyingRocket(cr, 17, 16, 1.0, true); });
    // The origin moves first, so the quarter turn pivots on 16, 15 inside the cell; a negative
    // angle turns counterclockwise on screen because y grows downwards.
    Cell(c, 42, [&] {
        cairo_translate(cr, 16, 15);
        cairo_rotate(cr, -M_PI / 2);
        DrawFlyingRocket(cr, 0, 0, 1.0, true);
    });
    // Glints: five frames per item, frame 0 the plain item.
    const Tool glintTools[4] = {Tool::Bullets, Tool::Block, Tool::Pickaxe, Tool::Rocket};
    // Item t, frame g lands in cell 43 + 5t + g: the pickaxe (t = 2) at g = 3 is cell 56, and the
    // last rocket frame is cell 62.
    for (int t = 0; t < 4; ++t) {
        for (int g = 0; g < 5; ++g)
            Cell(c, 43 + t * 5 + g, [&] { DrawItem(cr, glintTools[t], g); });
    }
    Cell(c, 63, [&] { DrawBackground(cr, 0); });
    return c.ToPicture();
}

// Paints only cells 5 to 34; nothing is drawn in the others.
Picture MakeTiles2() {
    Canvas c(256, 256);
    cairo_t* cr = c.Cr();
    for (int f = 0; f < 5; ++f) Cell(c, 5 + f, [&] { DrawCrumble(cr, f); });
    for (int v = 0; v < 3; ++v) Cell(c, 10 + v, [&] { DrawHeavyStone(cr, v); });
    const Icon icons[] = {Icon::WalkLeft,    Icon::WalkRight,    Icon::JumpLeft,    Icon::JumpRight,
                          Icon::ClimbLeft,   Icon::ClimbRight,   Icon::ShootTarget, Icon::DigTarget,
                          Icon::BuildTarget, Icon::RocketTarget, Icon::Pointer};
    // The bound must equal the length of the icon list; the 11 icons fill cells 13 to 23, right up
    // to the tools at 24.
    for (int i = 0; i < 11; ++i) Cell(c, 13 + i, [&] { DrawIcon(cr, icons[i]); });
    const Tool tools[4] = {Tool::Pickaxe, Tool::Bullets, Tool::Rocket, Tool::Block};
    for (int i = 0; i < 4; ++i) Cell(c, 24 + i, [&] { DrawTool(cr, tools[i], 16, 16, 1.0); });
    const Icon more[] = {Icon::Restart,   Icon::Menu,        Icon::Marker,     Icon::PushLeft,
                         Icon::PushRight, Icon::DragPointer, Icon::NextSoldier};
    for (int i = 0; i < 7; ++i) Cell(c, 28 + i, [&] { DrawIcon(cr, more[i]); });
    return c.ToPicture();
}

}  // namespace

bool WriteTiles(AssetWriter& out) {
    Picture t1 = MakeTiles1();
    Picture t2 = MakeTiles2();
    bool ok = out.Png("images/tiles1.png", t1, kCell, kCell);
    // The write stands before && so that it still runs after an earlier failure, while ok keeps
    // that failure.
    ok = out.Png("images/tiles2.png", t2, kCell, kCell) && ok;
    // The tool icons as single pictures: pickaxe, rifle bullets, block, rocket.
    const int cells[4] = {24, 25, 27, 26};
    const char* names[4] = {"images/ammopickaxe.png", "images/ammogun.png", "images/ammoblock.png",
                            "images/ammorocket.png"};
    for (int i = 0; i < 4; ++i) {
        int n = cells[i];
        // Cell 27 gives column 3, row 3, so its crop starts at pixel 96, 96.
        ok = out.Png(names[i], Crop(t2, (n % kCols) * kCell, (n / kCols) * kCell, kCell, kCell)) &&
             ok;
    }
    return ok;
}

}  // namespace assetgen
