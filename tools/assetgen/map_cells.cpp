// The map's cell pictures. Every cell is lit from the top left, outlined where it meets air,
// and keeps its meaning by shape as well as colour: joints for walls, pebbles for earth, cracks
// for brittle planks, rivets for steel, a fuse for bombs, stripes for explosives.
#include "tools/assetgen/map_cells.h"

#include <cmath>

#include "tools/assetgen/draw.h"

namespace assetgen {

namespace {

// Lays the backdrop for cells whose shapes leave gaps. It has to come before any other drawing,
// because the fill covers the full 32 x 32 box and would wipe out what is already there.
void Flat(cairo_t* cr) {
    SetColor(cr, pal::kBackground);
    cairo_rectangle(cr, 0, 0, 32, 32);
    cairo_fill(cr);
}

// Fine speckles over an area, so flat fills look like material rather than plastic.
void Speckle(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Color c, int count,
             double maxAlpha) {
    // A speckle takes three random numbers: x, y, then alpha. Changing the count therefore shifts
    // the random sequence for whatever the caller draws next from the same generator. A count of
    // zero or less draws nothing.
    for (int i = 0; i < count; ++i) {
        // The two declarators are evaluated left to right, so x is drawn before y. Moving both
        // calls into one argument list would leave their order to the compiler, and the picture
        // could change between builds.
        double px = x + rng.Uniform(0, w), py = y + rng.Uniform(0, h);
        SetColor(cr, WithAlpha(c, rng.Uniform(0.25, 1.0) * maxAlpha));
        // Rounding down puts the speckle on a whole unit square: 3.7 becomes 3, covering 3 to 4.
        // Without it the square would straddle pixels and blur into a faint smudge.
        cairo_rectangle(cr, std::floor(px), std::floor(py), 1, 1);
        cairo_fill(cr);
    }
}

// A masonry block with a light top/left rim and a dark bottom/right rim.
void StoneBlock(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Color base) {
    Color b = Mix(base, Hex(rng.Int(0, 1) ? 0x9aa0a8 : 0x7f858e), rng.Uniform(0, 0.35));
    BevelRect(cr, x, y, w, h, b, 1.0);
    // The speckle count follows the area, so large and small blocks look equally rough: a 16 x 16
    // block gets 256 / 14 = 18 dark and 256 / 30 = 8 light ones, the 32 x 32 slab 73 and 34. The
    // inset of 1 keeps the bevelled rim free of grain.
    Speckle(cr, rng, x + 1, y + 1, w - 2, h - 2, Darker(b, 0.35), int(w * h / 14), 0.5);
    Speckle(cr, rng, x + 1, y + 1, w - 2, h - 2, Lighter(b, 0.3), int(w * h / 30), 0.5);
}

void Rivet(cairo_t* cr, double x, double y, Color plate) {
    ShadedCircle(cr, x, y, 1.6, Lighter(plate, 0.15));
    SetColor(cr, WithAlpha(Darker(plate, 0.6), 0.6));
    // Angles grow clockwise on screen because y points down, so 0.2 to 1.8 radians runs from just
    // below the right side to just past the bottom. That is the side turned away from the light.
    cairo_arc(cr, x + 0.6, y + 0.8, 1.6, 0.2, 1.8);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

// Diagonal yellow and black warning stripes across a rectangle.
void HazardBand(cairo_t* cr, double x, double y, double w, double h) {
    // The clip set below can be undone only by the matching restore; without the pair, everything
    // drawn after the band would be cut to its rectangle.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    SetColor(cr, pal::kHazard);
    // Paint has no shape of its own and fills the whole clip, here exactly the band.
    cairo_paint(cr);
    SetColor(cr, Hex(0x1c1c1c));
    // A stripe is 3 wide in a step of 6, so yellow and black get equal shares, and it leans right
    // by h over a height of h, which gives 45 degrees. Starting h to the left and running h past
    // the right end covers both corners; the clip trims the rest. For a 28 x 5 band at x = 2, sx
    // runs from -3 to 33, seven stripes.
    for (double sx = x - h; sx < x + w + h; sx += 6) {
        cairo_move_to(cr, sx, y + h);
        cairo_line_to(cr, sx + h, y);
        cairo_line_to(cr, sx + h + 3, y);
        cairo_line_to(cr, sx + 3, y + h);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void Plank(cairo_t* cr, double x, double y, double w, double h, Color wood) {
    cairo_rectangle(cr, x, y, w, h);
    // The plank is built up from back to front: shaded body, grain line, top edge, outline. The
    // grain is translucent and needs the body beneath it.
    FillVertical(cr, y, y + h, Lighter(wood, 0.25), Darker(wood, 0.2));
    SetColor(cr, WithAlpha(Darker(wood, 0.45), 0.5));
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, x + 2, y + h * 0.45);
    // The control points pull the grain up in the first part and down in the second, giving a
    // shallow S. Its heights are fractions of h, so the 6-high shelf of the stand and the roughly
    // 11-high brittle planks share one shape.
    cairo_curve_to(cr, x + w * 0.3, y + h * 0.3, x + w * 0.6, y + h * 0.7, x + w - 2, y + h * 0.5);
    cairo_stroke(cr);
    SetColor(cr, Lighter(wood, 0.45));
    cairo_rectangle(cr, x, y, w, 1);
    cairo_fill(cr);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    // A stroke is centred on its path, so insetting by half a unit puts the 1-wide line on whole
    // pixels and wholly inside the plank. Stacked planks thus do not paint over each other's
    // edges.
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
}

}  // namespace

void DrawBackground(cairo_t* cr, int variant) {
    Flat(cr);
    Color faint = Lighter(pal::kBackground, 0.06);
    Color dark = Darker(pal::kBackground, 0.35);
    // The generator is seeded from the variant, so a variant comes out the same on each run. The
    // other pictures start from different hundreds, which keeps their patterns apart.
    Rng rng(100 + variant);
    switch (variant) {
        case 1:  // two small pebbles on the ground line
            SetColor(cr, faint);
            cairo_arc(cr, 9, 29, 1.6, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, 13, 30, 1.0, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case 2:  // a hairline crack in the far wall
            SetColor(cr, dark);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, 20, 6);
            cairo_line_to(cr, 23, 10);
            cairo_line_to(cr, 22, 14);
            cairo_line_to(cr, 25, 17);
            cairo_stroke(cr);
            break;
        case 3:  // a faint bolt head of a distant girder
            SetColor(cr, faint);
            cairo_rectangle(cr, 5, 5, 3, 3);
            cairo_fill(cr);
            SetColor(cr, dark);
            cairo_rectangle(cr, 6, 8, 3, 1);
            cairo_fill(cr);
            break;
        case 4:  // scattered dust
        // Both dust variants run the same code and differ just through their seeds, 104 and 105.
        case 5:
            Speckle(cr, rng, 0, 0, 32, 32, faint, 5, 1.0);
            Speckle(cr, rng, 0, 0, 32, 32, dark, 4, 1.0);
            break;
        case 6:  // a faint seam of the cave wall
            SetColor(cr, WithAlpha(faint, 0.8));
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, 0, 21.5);
            // The seam enters at y = 21.5 on the left edge and leaves at 21.5 on the right, so it
            // joins up when two such cells stand side by side. Moving one end breaks that.
            cairo_curve_to(cr, 8, 20, 14, 23, 32, 21.5);
            cairo_stroke(cr);
            break;
        case 7:  // a tiny crystal glint
            SetColor(cr, Hex(0x2c3a52));
            cairo_move_to(cr, 24, 10);
            cairo_line_to(cr, 26, 13);
            cairo_line_to(cr, 24, 16);
            cairo_line_to(cr, 22, 13);
            cairo_close_path(cr);
            cairo_fill(cr);
            SetColor(cr, Hex(0x4a6a8c));
            // Half a unit left of x = 24 centres the bright dot on the crystal's vertical axis,
            // just above its widest point at y = 13.
            cairo_rectangle(cr, 23.5, 12, 1, 1);
            cairo_fill(cr);
            break;
        default:
            break;
    }
}

// The variant picks the block layout, and its seed picks the tints and grain. Blocks take their
// random numbers in drawing order, so adding or moving a StoneBlock call changes the look of those
// after it.
void DrawWall(cairo_t* cr, int variant) {
    Rng rng(200 + variant);
    Color base = pal::kConcrete;
    switch (variant) {
        case 0:  // running bond: two courses, offset by half a block
            StoneBlock(cr, rng, 0, 0, 16, 16, base);
            StoneBlock(cr, rng, 16, 0, 16, 16, base);
            // The blocks at x = -8 and x = 24 hang half over the cell's sides. The 8 visible units
            // on the right of one cell and the 8 on the left of the next make up one 16-wide
            // block. No clip is set here, so the overhang is limited only by the context passed
            // in.
            StoneBlock(cr, rng, -8, 16, 16, 16, base);
            StoneBlock(cr, rng, 8, 16, 16, 16, base);
            StoneBlock(cr, rng, 24, 16, 16, 16, base);
            break;
        case 1:  // one big slab
            StoneBlock(cr, rng, 0, 0, 32, 32, base);
            break;
        case 2:  // three courses of bricks
            for (int row = 0; row < 3; ++row) {
                // Two courses of 11 and a last one of 10 add up to exactly 32.
                double h = row == 2 ? 10 : 11;
                double off = row % 2 ? -5 : 0;
                // The even courses start bricks at 0, 11 and 22, the middle one at -5, 6, 17 and
                // 28, so the upright joints do not line up. The loop runs until the cell is
                // covered, and the last brick may stick out on the right.
                for (double x = off; x < 32; x += 11) StoneBlock(cr, rng, x, row * 11, 11, h, base);
            }
            break;
        default:  // four square blocks
            StoneBlock(cr, rng, 0, 0, 16, 16, base);
            StoneBlock(cr, rng, 16, 0, 16, 16, base);
            StoneBlock(cr, rng, 0, 16, 16, 16, base);
            StoneBlock(cr, rng, 16, 16, 16, 16, base);
            break;
    }
    // This comes after the switch because the crack must lie over the slab's fill and speckles.
    if (variant == 1) {
        // A chipped corner and a crack make the slab read as concrete.
        SetColor(cr, Darker(base, 0.45));
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, 8, 31);
        cairo_line_to(cr, 11, 24);
        cairo_line_to(cr, 10, 19);
        cairo_line_to(cr, 14, 14);
        cairo_stroke(cr);
        // The light line follows the lowest part of the crack one unit to the right. With the
        // light from the top left, that far edge catches it, which makes the dark line look like a
        // groove.
        SetColor(cr, Lighter(base, 0.3));
        cairo_move_to(cr, 9, 31);
        cairo_line_to(cr, 12, 24);
        cairo_stroke(cr);
    }
}

void DrawBreakable(cairo_t* cr, int variant) {
    Rng rng(300 + variant);
    cairo_rectangle(cr, 0, 0, 32, 32);
    // The rectangle given here repeats the path's own bounds, so the shading runs over the full
    // cell.
    FillLit(cr, 0, 0, 32, 32, pal::kEarth, 0.1);
    // Soft clods of darker and lighter earth.
    for (int i = 0; i < 9; ++i) {
        double x = rng.Uniform(2, 30), y = rng.Uniform(2, 30), r = rng.Uniform(2, 4.5);
        // Odd clods are darker and even ones lighter, so nine clods give four dark and five light.
        // At 0.6 alpha, overlapping ones blend instead of showing hard discs.
        SetColor(cr,
                 WithAlpha(i % 2 ? Darker(pal::kEarth, 0.25) : Lighter(pal::kEarth, 0.12), 0.6));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    Speckle(cr, rng, 0, 0, 32, 32, Darker(pal::kEarth, 0.5), 40, 0.7);
    // Pebbles, lit from the top left.
    int pebbles = 4 + variant;
    // Variants 0, 1 and 2 get 4, 5 and 6 pebbles. Shadow and stone are drawn together per pebble,
    // so a later pebble can lie on top of an earlier one.
    for (int i = 0; i < pebbles; ++i) {
        double x = rng.Uniform(4, 28), y = rng.Uniform(4, 28);
        double rx = rng.Uniform(1.6, 2.8), ry = rx * rng.Uniform(0.6, 0.9);
        Color stone = Mix(Hex(0xc9b08a), Hex(0x9d8f80), rng.Uniform(0, 1));
        // Cairo has no ellipse call, so a unit circle is added under a scaled matrix. The restore
        // brings back the matrix but keeps the path, which lets the fill that follows work in
        // plain cell coordinates.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        // The shift is in scaled units: with rx = 2 and ry = 1.5 the shadow moves 0.3 right and
        // 0.45 down, so it grows with the pebble and peeps out at the lower right.
        cairo_arc(cr, 0.15, 0.3, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, WithAlpha(Darker(pal::kEarth, 0.6), 0.8));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        // The box passed in is the ellipse's bounds in cell coordinates. It matches the path only
        // because the scale was undone first.
        FillLit(cr, x - rx, y - ry, 2 * rx, 2 * ry, stone, 0.3);
    }
    // A lumpy rim so single blocks stay apart from each other.
    cairo_set_line_width(cr, 1);
    SetColor(cr, WithAlpha(Lighter(pal::kEarth, 0.35), 0.8));
    // One open path goes up the left side and along the top for the light edge; the next goes down
    // the right side and back along the bottom for the dark one.
    cairo_move_to(cr, 0.5, 31);
    cairo_line_to(cr, 0.5, 0.5);
    cairo_line_to(cr, 31, 0.5);
    cairo_stroke(cr);
    SetColor(cr, Darker(pal::kEarth, 0.55));
    cairo_move_to(cr, 31.5, 1);
    cairo_line_to(cr, 31.5, 31.5);
    cairo_line_to(cr, 1, 31.5);
    cairo_stroke(cr);
}

void DrawBomb(cairo_t* cr, int variant) {
    // A dark steel crate with a warning band, a round bomb mark and a lit fuse on top.
    BevelRect(cr, 0, 0, 32, 32, pal::kBomb, 1.5);
    // Variant 0 has one band along the bottom; any other value gets two upright bands at the
    // sides. The same test recurs below for the outlines and the bomb's height, and the three must
    // agree.
    if (variant == 0) {
        HazardBand(cr, 2, 25, 28, 5);
    } else {
        HazardBand(cr, 2, 2, 5, 28);
        HazardBand(cr, 25, 2, 5, 28);
    }
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    if (variant == 0) {
        // The outline is the band's rectangle moved in by half a unit: 2, 25, 28, 5 becomes 2.5,
        // 25.5, 27, 4. The line then covers the band's outermost pixels and not the crate around
        // it.
        cairo_rectangle(cr, 2.5, 25.5, 27, 4);
    } else {
        cairo_rectangle(cr, 2.5, 2.5, 4, 27);
        cairo_rectangle(cr, 25.5, 2.5, 4, 27);
    }
    cairo_stroke(cr);
    // The bomb, cap, fuse and spark are placed from cy, so they move as one. At 15 the ball ends
    // at 21.5, clear of the bottom band at 25; at 17 it sits lower, as the side bands leave that
    // space free.
    double cy = variant == 0 ? 15 : 17;
    // Fuse from the bomb's cap up to a spark near the top edge.
    SetColor(cr, Hex(0xd9c6a0));
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 19, cy - 6);
    // The fuse starts inside the area of the cap and ends one unit below the spark's centre. Ball,
    // cap and spark are drawn later and hide both of its ends.
    cairo_curve_to(cr, 21, cy - 9, 23, cy - 9, 23, cy - 11);
    cairo_stroke(cr);
    ShadedCircle(cr, 16, cy, 6.5, Hex(0x20232b));
    SetColor(cr, pal::kOutline);
    cairo_arc(cr, 16, cy, 6.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 17, cy - 8, 3.5, 3);
    FillStroke(cr, Hex(0x6c7380), pal::kOutline, 0.8);
    DrawSparkle(cr, 23, cy - 12, 3.5, 1.0);
    SetColor(cr, pal::kFire);
    cairo_arc(cr, 23, cy - 12, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    // The warning mark: an exclamation on the bomb.
    SetColor(cr, pal::kHazard);
    // The bar runs from cy - 3.5 to cy + 1 and the dot from cy + 2 to cy + 3.8, leaving a gap of
    // one unit. Both are centred on the ball at x = 16.
    cairo_rectangle(cr, 15, cy - 3.5, 2, 4.5);
    cairo_rectangle(cr, 15, cy + 2, 2, 1.8);
    cairo_fill(cr);
}

void DrawCollapsing(cairo_t* cr, int variant) {
    // Three worn planks with dark gaps, cracked through: brittle, it will give way.
    Rng rng(400 + variant);
    Color wood = Mix(pal::kPlank, Hex(0x9a8f7c), 0.35);
    for (int i = 0; i < 3; ++i) {
        double y = i * 32.0 / 3;
        // Both edges are rounded and the height is their difference, so a plank ends exactly where
        // the next begins. The edges 0, 10.67, 21.33 and 32 become 0, 11, 21 and 32, giving
        // heights 11, 10 and 11. Rounding the height by itself would leave a gap or an overlap.
        Plank(cr, 0, std::round(y), 32, std::round(y + 32.0 / 3) - std::round(y),
              Mix(wood, Hex(0x8b6a45), rng.Uniform(0, 0.5)));
    }
    // Cracks: zigzags through the planks, with a light edge below the dark split.
    int cracks = 2 + (variant == 2);
    // Variants 0 and 1 have two cracks, variant 2 has a third.
    for (int c = 0; c < cracks; ++c) {
        // The offset of 9 spreads the starts down the cell: the first lies between y = 1 and 8,
        // the second between 10 and 17, the third between 19 and 26.
        double x = rng.Uniform(5, 27), y = rng.Uniform(1, 8) + c * 9;
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 4; ++k) {
            x += rng.Uniform(-3.5, 3.5);
            // A step goes down by 2 to 4 and may lean either way, so four steps descend 8 to 16 in
            // all. A crack from y = 5 ends between 13 and 21 and so crosses the joint at 11.
            y += rng.Uniform(2, 4);
            cairo_line_to(cr, x, y);
        }
        // Colour and width take effect at the stroke, so they can be set after the path is built.
        SetColor(cr, Hex(0x2a1d12));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Nails at the plank ends.
    for (int i = 0; i < 3; ++i) {
        // The centres 5.3, 15.97 and 26.63 round to 5, 16 and 27, which puts the nail tops at 4,
        // 15 and 26, near the middle of the three planks. The x positions 2 and 28.5 mirror each
        // other around the cell's centre.
        double y = i * 32.0 / 3 + 5.3;
        SetColor(cr, Hex(0x4a4a4a));
        cairo_rectangle(cr, 2, std::round(y) - 1, 1.5, 1.5);
        cairo_rectangle(cr, 28.5, std::round(y) - 1, 1.5, 1.5);
        cairo_fill(cr);
    }
}

void DrawHeavySteel(cairo_t* cr, int variant) {
    Color plate = pal::kSteel;
    BevelRect(cr, 0, 0, 32, 32, plate, 2);
    // An inner panel pressed into the plate.
    cairo_rectangle(cr, 5.5, 5.5, 21, 21);
    SetColor(cr, Darker(plate, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The light line is on the lower right, the reverse of the plate's own bevel. That swap is
    // what makes the panel look sunk instead of raised.
    cairo_move_to(cr, 6, 27);
    cairo_line_to(cr, 27, 27);
    cairo_line_to(cr, 27, 6);
    SetColor(cr, Lighter(plate, 0.3));
    cairo_stroke(cr);
    switch (variant) {
        case 0:  // an X brace
            // The brace is drawn twice: a wide dark X, then a thin light one moved about a unit
            // towards the top left, which reads as the lit edge of a thick bar.
            cairo_set_line_width(cr, 2.5);
            SetColor(cr, Darker(plate, 0.25));
            cairo_move_to(cr, 7, 7);
            cairo_line_to(cr, 25, 25);
            cairo_move_to(cr, 25, 7);
            cairo_line_to(cr, 7, 25);
            cairo_stroke(cr);
            cairo_set_line_width(cr, 0.8);
            SetColor(cr, Lighter(plate, 0.35));
            cairo_move_to(cr, 7, 6);
            cairo_line_to(cr, 25, 24);
            cairo_move_to(cr, 24, 7);
            cairo_line_to(cr, 6.5, 24.5);
            cairo_stroke(cr);
            break;
        case 1:  // ribs
            for (int i = 0; i < 3; ++i) {
                // The ribs lie at y = 9.5, 15.5 and 21.5, each with a thin shadow directly
                // beneath. The last shadow ends at 24.3, inside the panel.
                double y = 9.5 + i * 6;
                cairo_rectangle(cr, 8, y, 16, 2);
                FillLit(cr, 8, y, 16, 2, plate, 0.3);
                SetColor(cr, Darker(plate, 0.5));
                cairo_rectangle(cr, 8, y + 2, 16, 0.8);
                cairo_fill(cr);
            }
            break;
        default:  // a diagonal sheen
            cairo_move_to(cr, 8, 20);
            cairo_line_to(cr, 20, 8);
            cairo_line_to(cr, 24, 8);
            cairo_line_to(cr, 8, 24);
            cairo_close_path(cr);
            // The low alpha lets the panel show through, so the band looks like reflected light
            // and not like paint.
            SetColor(cr, WithAlpha(Lighter(plate, 0.5), 0.35));
            cairo_fill(cr);
            break;
    }
    // The rivets sit in the frame outside the panel. They and the outline follow the switch, so
    // all variants share them and no variant's detail covers them.
    Rivet(cr, 3.5, 3.5, plate);
    Rivet(cr, 28.5, 3.5, plate);
    Rivet(cr, 3.5, 28.5, plate);
    Rivet(cr, 28.5, 28.5, plate);
    cairo_rectangle(cr, 0.5, 0.5, 31, 31);
    SetColor(cr, WithAlpha(pal::kOutline, 0.9));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void DrawHeavyStone(cairo_t* cr, int variant) {
    // A dressed stone block: chamfered rim, chisel marks and a carved square.
    Rng rng(500 + variant);
    Color stone = pal::kStone;
    BevelRect(cr, 0, 0, 32, 32, stone, 3);
    // The speckled area from 3 to 29 leaves out the 3-wide bevel. The speckles go on before the
    // carving, so that grooves cut through the grain.
    Speckle(cr, rng, 3, 3, 26, 26, Darker(stone, 0.35), 50, 0.6);
    Speckle(cr, rng, 3, 3, 26, 26, Lighter(stone, 0.3), 25, 0.6);
    if (variant == 0) {
        cairo_rectangle(cr, 8.5, 8.5, 15, 15);
        SetColor(cr, Darker(stone, 0.4));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // As with the steel panel, light on the lower and right sides of a dark square makes it
        // look carved in.
        cairo_move_to(cr, 9, 24);
        cairo_line_to(cr, 24, 24);
        cairo_line_to(cr, 24, 9);
        SetColor(cr, Lighter(stone, 0.35));
        cairo_stroke(cr);
    } else if (variant == 1) {
        SetColor(cr, Darker(stone, 0.5));
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, 5, 12);
        cairo_line_to(cr, 11, 14);
        cairo_line_to(cr, 14, 20);
        cairo_line_to(cr, 20, 21);
        cairo_stroke(cr);
    } else {
        // Any variant other than 0 and 1 ends up here: four chisel marks at y = 8, 13, 18 and 23,
        // each dropping by 1 on its way to the right.
        for (int i = 0; i < 4; ++i) {
            double y = 8 + i * 5;
            SetColor(cr, WithAlpha(Darker(stone, 0.4), 0.7));
            cairo_move_to(cr, 6, y);
            cairo_line_to(cr, 26, y + 1);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    cairo_rectangle(cr, 0.5, 0.5, 31, 31);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void DrawExit(cairo_t* cr) {
    // The background must go first, since the doorway's glow is translucent and needs something to
    // shine on.
    Flat(cr);
    DrawDoorway(cr);
}

void DrawDoorway(cairo_t* cr) {
    // The light spilling out around the doorway.
    cairo_pattern_t* glow = cairo_pattern_create_radial(16, 22, 2, 16, 22, 20);
    // The glow fades from 0.55 alpha near the centre to nothing at radius 20. At the cell's side,
    // 16 away, about 0.12 is left. The paint covers the context's whole clip, but beyond the
    // radius the last stop applies and nothing shows.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.4, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // The context holds its own reference to the pattern once it is the source, so this gives up
    // just the local one. Leaving it out would leak a pattern per call.
    cairo_pattern_destroy(glow);
    // Stone frame with a round arch.
    cairo_move_to(cr, 4, 32);
    cairo_line_to(cr, 4, 12);
    // From pi to 2 pi the arc goes from the left over the top to the right, because y points down.
    // With centre 12 and radius 12 it touches the cell's top edge and meets both upright sides
    // exactly.
    cairo_arc(cr, 16, 12, 12, M_PI, 2 * M_PI);
    cairo_line_to(cr, 28, 32);
    cairo_close_path(cr);
    // The stroke below adds no path of its own, so the arch has to survive this fill; the final
    // argument is what asks for that. The bright opening works the same way.
    FillLit(cr, 4, 0, 24, 32, Hex(0x9b8f7e), 0.2, true);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The bright opening.
    cairo_move_to(cr, 8, 32);
    cairo_line_to(cr, 8, 13);
    // The opening is 4 narrower than the frame on either side. Its arch peaks at 13 - 8 = 5, which
    // is also where its vertical gradient starts.
    cairo_arc(cr, 16, 13, 8, M_PI, 2 * M_PI);
    cairo_line_to(cr, 24, 32);
    cairo_close_path(cr);
    FillVertical(cr, 5, 32, Hex(0xfff7d0), Hex(0xffb43c), true);
    SetColor(cr, Darker(pal::kExitGlow, 0.55));
    cairo_stroke(cr);
    // Keystone and an arrow into the light.
    cairo_rectangle(cr, 14, 0.5, 4, 4);
    FillStroke(cr, Hex(0xb5a893), pal::kOutline, 0.8);
    cairo_move_to(cr, 11, 21);
    cairo_line_to(cr, 16, 21);
    cairo_line_to(cr, 16, 18);
    cairo_line_to(cr, 21, 23);
    cairo_line_to(cr, 16, 28);
    cairo_line_to(cr, 16, 25);
    cairo_line_to(cr, 11, 25);
    cairo_close_path(cr);
    FillStroke(cr, pal::kGood, Darker(pal::kGood, 0.6), 1);
}

namespace {

// A red oil drum standing on the cell floor, between x0 and x1.
void Drum(cairo_t* cr, double x0, double x1, double top, bool big) {
    double w = x1 - x0, ry = 2.2;
    cairo_move_to(cr, x0, top + ry);
    cairo_line_to(cr, x0, 31 - ry);
    // The bulging base is a curve whose control points lie at 31.5, but its lowest point is only
    // about 30.8, so the drum rests just above the cell's bottom. The base does not depend on top,
    // so drums of unequal height stand on one floor.
    cairo_curve_to(cr, x0, 31.5, x1, 31.5, x1, 31 - ry);
    cairo_line_to(cr, x1, top + ry);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    Color c = pal::kBarrel, hi = Lighter(c, 0.45), lo = Darker(c, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0, c.r, c.g, c.b);
    // The brightest line lies 28% across and the darkest at the right edge, which rounds the drum
    // under light from the left. For a drum from 6 to 26 the highlight is at x = 11.6.
    cairo_pattern_add_color_stop_rgb(p, 0.28, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Top lid.
    cairo_save(cr);
    // The matrix is restored before the lid is stroked; otherwise the outline would be stretched
    // with the ellipse and come out thicker at the sides. The lid also covers the straight top
    // edge of the body.
    cairo_translate(cr, x0 + w / 2, top + ry);
    cairo_scale(cr, w / 2, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    FillStroke(cr, Darker(c, 0.25), pal::kOutline, 1);
    // Rolling hoops.
    for (double y : {top + 6.5, 26.5}) {
        cairo_move_to(cr, x0 + 0.5, y);
        cairo_curve_to(cr, x0 + 0.5, y + 1.5, x1 - 0.5, y + 1.5, x1 - 0.5, y);
        SetColor(cr, Darker(c, 0.55));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The hazard stripe, wrapped around the middle.
    double by = big ? 14 : 15;
    double bh = big ? 7 : 5;
    // The stripe's height is fixed and ignores top, so the bands of two drums side by side line
    // up.
    HazardBand(cr, x0 + 0.5, by, w - 1, bh);
    cairo_rectangle(cr, x0 + 0.5, by, w - 1, bh);
    SetColor(cr, WithAlpha(pal::kOutline, 0.8));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Shade the stripe like the curved drum.
    cairo_rectangle(cr, x0 + 0.5, by, w - 1, bh);
    // The band's flat colours hide the drum's gradient, so a translucent one goes over them:
    // darker at the left, lightest at 30%, darkest at the right. The first pattern is already
    // released, and this new one needs its own destroy.
    p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.2);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void DrawExplosive(cairo_t* cr, int variant) {
    Flat(cr);
    if (variant == 0) {
        Drum(cr, 6, 26, 2, false);
    } else {
        // Two smaller drums side by side.
        Drum(cr, 2, 15.5, 6, false);
        // A gap of 1 separates the drums, from 15.5 to 16.5, and the right one is taller since its
        // top is at 3 instead of 6.
        Drum(cr, 16.5, 30, 3, false);
    }
}

void DrawBigExplosive(cairo_t* cr) {
    Flat(cr);
    Drum(cr, 2, 30, 1, true);
    // A white diamond with a black burst: the big one.
    cairo_move_to(cr, 16, 4.5);
    cairo_line_to(cr, 21.5, 10);
    cairo_line_to(cr, 16, 15.5);
    cairo_line_to(cr, 10.5, 10);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xf6f1e4), pal::kOutline, 1);
    cairo_save(cr);
    cairo_translate(cr, 16, 10);
    cairo_move_to(cr, 0, -3.5);
    for (int i = 1; i < 16; ++i) {
        // Sixteen points in steps of 22.5 degrees alternate between radius 3.5 and 1.4, which
        // makes eight rays. Point 0 is the move to (0, -3.5) above, so the loop starts at 1 with
        // an inner point; i = 4 gives the tip at (3.5, 0).
        double a = -M_PI / 2 + i * M_PI / 8, r = i % 2 ? 1.4 : 3.5;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    SetColor(cr, Hex(0x1c1c1c));
    cairo_fill(cr);
    cairo_restore(cr);
    // Second band, lower down.
    HazardBand(cr, 2.5, 23.5, 27, 3);
}

void DrawStand(cairo_t* cr) {
    Flat(cr);
    // Brackets under the plank ends; the sides stay open.
    for (double x : {3.0, 29.0}) {
        // The sign turns one bracket shape into a mirrored pair: the left one reaches from 3 to 8,
        // the right one from 29 back to 24.
        double dir = x < 16 ? 1 : -1;
        cairo_move_to(cr, x, 5);
        cairo_line_to(cr, x, 10);
        cairo_line_to(cr, x + dir * 5, 5);
        cairo_close_path(cr);
        FillStroke(cr, Hex(0x5c6470), pal::kOutline, 0.8);
    }
    // The plank covers y = 0 to 6 and goes over the brackets, hiding their top edges at y = 5 so
    // they seem fixed beneath it.
    Plank(cr, 0, 0, 32, 6, pal::kWood);
    SetColor(cr, Hex(0x3a3a3a));
    cairo_rectangle(cr, 3, 2.5, 1.5, 1.5);
    cairo_rectangle(cr, 27.5, 2.5, 1.5, 1.5);
    cairo_fill(cr);
}

void DrawSpikes(cairo_t* cr) {
    Flat(cr);
    // Base plate.
    cairo_rectangle(cr, 0, 26, 32, 6);
    FillLit(cr, 0, 26, 32, 6, Hex(0x5a606a), 0.2, true);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Four steel points: lit left face, shaded right face.
    for (int i = 0; i < 4; ++i) {
        // The tips stand at x = 4, 12, 20 and 28. With a half width of 4 the bases touch and fill
        // the cell from 0 to 32, while the heights alternate between 6 and 9.
        double x = 4 + i * 8, top = i % 2 ? 9 : 6;
        cairo_move_to(cr, x - 4, 26);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x, 26);
        cairo_close_path(cr);
        SetColor(cr, Lighter(pal::kSpike, 0.3));
        cairo_fill(cr);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + 4, 26);
        cairo_line_to(cr, x, 26);
        cairo_close_path(cr);
        SetColor(cr, Darker(pal::kSpike, 0.4));
        cairo_fill(cr);
        // The path is left open, so the outline follows the two slopes and draws no line across
        // the foot.
        cairo_move_to(cr, x - 4, 26);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + 4, 26);
        SetColor(cr, pal::kOutline);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        SetColor(cr, Hex(0xffffff, 0.9));
        cairo_rectangle(cr, x - 0.5, top, 1, 1.5);
        cairo_fill(cr);
    }
}

void DrawBoulder(cairo_t* cr) {
    Flat(cr);
    // Contact shadow, then the stone.
    SetColor(cr, Hex(0x000000, 0.35));
    cairo_save(cr);
    // The shadow's centre is one unit right of the boulder's, away from the light. It is drawn
    // first, so the stone covers most of it.
    cairo_translate(cr, 17, 30.5);
    cairo_scale(cr, 12, 1.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    ShadedCircle(cr, 16, 16.5, 14.5, pal::kBoulder);
    Rng rng(600);
    cairo_save(cr);
    // Pits near the edge could reach past the stone. The clip at radius 14, just inside the
    // stone's 14.5, cuts them off.
    cairo_arc(cr, 16, 16.5, 14, 0, 2 * M_PI);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        double x = rng.Uniform(6, 26), y = rng.Uniform(6, 27);
        SetColor(cr, WithAlpha(Darker(pal::kBoulder, 0.45), 0.45));
        cairo_arc(cr, x, y, rng.Uniform(1, 2.2), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    SetColor(cr, WithAlpha(Darker(pal::kBoulder, 0.6), 0.8));
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 20, 5);
    cairo_line_to(cr, 18, 10);
    cairo_line_to(cr, 21, 14);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The outline lies between radius 14 and 15, outside the clip, so it has to wait for the
    // restore above.
    cairo_arc(cr, 16, 16.5, 14.5, 0, 2 * M_PI);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    SetColor(cr, Hex(0xffffff, 0.35));
    cairo_arc(cr, 10.5, 10, 3, 0, 2 * M_PI);
    cairo_fill(cr);
}

void DrawBuiltBlock(cairo_t* cr) {
    // The soldier's own sandy bricks, brighter than the wall so a built path is easy to see.
    Rng rng(700);
    // The seed is a constant, so the bricks get the same tints on each call. DrawBuilding relies
    // on this: with a changing seed the bricks would flicker from frame to frame.
    Color brick = Hex(0xcf9b55);
    for (int row = 0; row < 4; ++row) {
        // Odd rows begin at -8 and so show a half brick at either side, which carries the bond on
        // into a neighbouring block.
        double off = row % 2 ? -8 : 0;
        for (double x = off; x < 32; x += 16) {
            Color b = Mix(brick, Hex(0xb7793f), rng.Uniform(0, 0.5));
            BevelRect(cr, x, row * 8, 16, 8, b, 1);
        }
    }
    cairo_rectangle(cr, 0.5, 0.5, 31, 31);
    SetColor(cr, WithAlpha(pal::kOutline, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void DrawItem(cairo_t* cr, Tool tool, int glint) {
    DrawStand(cr);
    cairo_pattern_t* halo = cairo_pattern_create_radial(16, 19, 1, 16, 19, 13);
    // The halo has radius 13 around y = 19, so it reaches from 6 to 32. The rectangle filled below
    // starts at 6 as well and leaves the plank untinted.
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.9, 0.55, 0.35);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.9, 0.55, 0);
    cairo_set_source(cr, halo);
    cairo_rectangle(cr, 0, 6, 32, 26);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    DrawTool(cr, tool, 16, 19.5, 0.85);
    // The glint runs across the item from top left to bottom right and fades at the end.
    static const double kX[5] = {0, 9, 14, 20, 23};
    // Entry 0 is a filler that lets glint serve directly as the index. Glint 3, for example, gives
    // a sparkle at (20, 22) with radius 5 and alpha 0.8.
    static const double kY[5] = {0, 11, 16, 22, 25};
    static const double kR[5] = {0, 4, 6, 5, 2.5};
    static const double kA[5] = {0, 0.8, 1.0, 0.8, 0.35};
    // The range test both leaves the plain item without a sparkle and keeps the index inside the
    // five entries.
    if (glint >= 1 && glint <= 4) DrawSparkle(cr, kX[glint], kY[glint], kR[glint], kA[glint]);
}

void DrawBuilding(cairo_t* cr, int frame) {
    // The finished block, revealed course by course from the bottom, with a bright top edge.
    double h = 32.0 * frame / 6.0;
    // The height grows by a sixth of the cell per frame: frame 1 shows 5.33 units with its top at
    // 26.67, frame 5 shows 26.67 with its top at 5.33. The full block would be frame 6.
    double top = 32 - h;
    cairo_save(cr);
    // The whole block is drawn each time and the clip lets the lower part through, so the bricks
    // stay in place while the edge rises.
    cairo_rectangle(cr, 0, top, 32, h);
    cairo_clip(cr);
    DrawBuiltBlock(cr);
    cairo_restore(cr);
    // A dashed outline shows where the block will stand.
    cairo_rectangle(cr, 1.5, 1.5, 29, 29);
    double dash[2] = {3, 3};
    // Dashes of 3 and gaps of 3 repeat after 6 units. Moving the start by one unit per frame makes
    // the outline creep along.
    cairo_set_dash(cr, dash, 2, frame * 1.0);
    SetColor(cr, Hex(0xfff2c0, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // There is no save around the dashed stroke, so the dash pattern must be cleared by hand or
    // later strokes on this context would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    SetColor(cr, Hex(0xfff6d0, 0.9));
    cairo_rectangle(cr, 0, top, 32, 1.5);
    cairo_fill(cr);
    // The sparkle rides on the rising edge and moves right by 4 per frame, from x = 10 to x = 26.
    DrawSparkle(cr, 6 + frame * 4, top, 3.5, 0.9);
}

}  // namespace assetgen
