// The help page for players, data/help/index.html, with its pictures beside it. The pictures
// are drawn by the same code as the game's own, at twice the size, so the page always shows
// what the game shows. The page is plain HTML with its style inside; it loads nothing else.
#include <string>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/generate.h"
#include "tools/assetgen/item_icons.h"
#include "tools/assetgen/map_cells.h"
#include "tools/assetgen/map_icons.h"
#include "tools/assetgen/soldier_figure.h"

namespace assetgen {

namespace {

// A 32 x 32 drawing at twice the size, over the map's background so icons read as in play.
template <class F>
Picture Cell2x(F draw, bool onBackground) {
    // A cell of 32 units at two pixels each fills this canvas exactly. The page states the same 64
    // x 64 in its img tags, so a change of size here has to be made there too.
    Canvas c(64, 64);
    cairo_t* cr = c.Cr();
    // From here on the drawing code works in cell units: the point (16, 16) lands on pixel (32,
    // 32). The shapes are scaled before they become pixels, so they come out finer than a 32 x 32
    // picture enlarged afterwards.
    cairo_scale(cr, 2, 2);
    // Has to come before the drawing, because cairo paints over what is already there; the other
    // way round the background would be laid over the icon.
    if (onBackground) DrawBackground(cr, 0);
    draw(cr);
    return c.ToPicture();
}

// One row of the tables below, which link the two halves of the page: WritePictures saves the
// images and Cards writes the HTML that shows them.
struct HelpPicture {
    // A bare name without a folder. WritePictures puts data/help/ in front of it, while the page
    // uses it as it stands, since index.html lies in that same folder.
    const char* file;
    // Used twice by Cards, as the heading and as the image's alt text. Title and text are plain
    // text here, not HTML; Escape turns the special characters into entities when the card is
    // built.
    const char* title;
    const char* text;
};

// The cells, in the order a player meets them.
const HelpPicture kCells[] = {
    {"wall.png", "Wall", "Solid concrete. Nothing breaks it; shots and picks just bounce off."},
    {"earth.png", "Earth", "Soft ground with pebbles. A pickaxe or a bullet clears it away."},
    {"planks.png", "Cracked planks",
     "Brittle floor. Break one plank and every plank joined to it gives way."},
    {"steel.png", "Heavy block",
     "Riveted steel. It falls when nothing is under it and a soldier can push it sideways."},
    {"stone.png", "Heavy stone", "The same as the heavy block, cut from stone."},
    {"bomb.png", "Bomb block",
     "Falls like a heavy block and explodes where it lands on something solid or on a soldier. "
     "Destroying it sets it off too."},
    {"barrel.png", "Explosive barrel",
     "Shoot or dig it and it blows up in a cross, one cell in each direction."},
    {"bigbarrel.png", "Big explosive", "Blows up everything in the 3 x 3 square around it."},
    {"boulder.png", "Boulder", "A round stone that falls and rolls."},
    {"stand.png", "Stand", "A thin shelf: soldiers walk on top of it, and walk through it below."},
    {"spikes.png", "Spikes", "Deadly. A soldier who stands or lands on them is lost."},
    {"exit.png", "Exit", "The lit doorway. Every soldier who walks in is saved."},
    {"built.png", "Built block",
     "A block your soldier built. It holds like a wall, but a pickaxe or "
     "a bullet can take it down again."},
};

// The order is tied to the tools array in WritePictures, which pairs the two by index. Moving a
// row here alone would put the rifle's picture under the pickaxe's name.
const HelpPicture kTools[] = {
    {"tool_pickaxe.png", "Pickaxe", "Digs away the cell to the left, right, above or below."},
    {"tool_bullets.png", "Rifle", "Shoots the first solid cell in one of eight directions."},
    {"tool_rocket.png", "Rocket",
     "Flies left, right or up until it hits something solid, and blows it up."},
    {"tool_block.png", "Block", "Builds a block in the free cell beside or below the soldier."},
};

// The same four tools in the same order, as they look when lying in a level. They are shown as a
// plain row of images without captions, so title and text stay empty; only the file name is read.
const HelpPicture kItems[] = {
    {"item_pickaxe.png", "", ""},
    {"item_bullets.png", "", ""},
    {"item_rocket.png", "", ""},
    {"item_block.png", "", ""},
};

// Paired by index with the icons array in WritePictures, eleven rows on both sides. Cards takes
// its count from this table, but the loop that saves the pictures has its own, so a new command
// needs a row here, an icon there and a higher loop limit.
const HelpPicture kCommands[] = {
    {"cmd_walk.png", "Walk", "Walk to the marked cell."},
    {"cmd_jump.png", "Jump", "Jump two cells across a gap."},
    {"cmd_climb.png", "Climb", "Climb one step up."},
    {"cmd_push.png", "Push", "Push the heavy block beside the soldier."},
    {"cmd_shoot.png", "Shoot", "Fire the rifle at the marked cell."},
    {"cmd_dig.png", "Dig", "Swing the pickaxe at the marked cell."},
    {"cmd_build.png", "Build", "Put a block in the marked cell."},
    {"cmd_rocket.png", "Rocket", "Launch a rocket at the marked cell."},
    {"cmd_restart.png", "Restart", "Start the level again."},
    {"cmd_menu.png", "Menu", "Back to the main menu."},
    {"cmd_next.png", "Next soldier", "Select the next soldier."},
};

// Draws and saves every picture the page refers to. The map cells are written out one by one and
// repeat the file names of kCells, so a cell added to that table needs a line here as well, or its
// card would point to an image that was not made. Tools, items and commands take their names from
// the tables. A file that fails does not stop the others; it only makes the result false.
bool WritePictures(AssetWriter& out) {
    const std::string dir = "data/help/";
    bool ok = true;
    // Each drawing lambda has a type of its own, so draw is auto and Cell2x is instantiated anew
    // for each call. ok is captured by reference, which carries a failure in one call through to
    // the return value. The map cells are drawn without the map background behind them.
    auto cell = [&](const char* file, auto draw) {
        ok = out.Png(dir + file, Cell2x(draw, false)) && ok;
    };
    cell("wall.png", [](cairo_t* cr) { DrawWall(cr, 0); });
    cell("earth.png", [](cairo_t* cr) { DrawBreakable(cr, 0); });
    cell("planks.png", [](cairo_t* cr) { DrawCollapsing(cr, 0); });
    cell("steel.png", [](cairo_t* cr) { DrawHeavySteel(cr, 0); });
    cell("stone.png", [](cairo_t* cr) { DrawHeavyStone(cr, 0); });
    cell("bomb.png", [](cairo_t* cr) { DrawBomb(cr, 0); });
    cell("barrel.png", [](cairo_t* cr) { DrawExplosive(cr, 0); });
    cell("bigbarrel.png", [](cairo_t* cr) { DrawBigExplosive(cr); });
    cell("boulder.png", [](cairo_t* cr) { DrawBoulder(cr); });
    cell("stand.png", [](cairo_t* cr) { DrawStand(cr); });
    cell("spikes.png", [](cairo_t* cr) { DrawSpikes(cr); });
    cell("exit.png", [](cairo_t* cr) { DrawExit(cr); });
    cell("built.png", [](cairo_t* cr) { DrawBuiltBlock(cr); });
    // Must follow the order of kTools and kItems, as one index serves all three: i = 2 is the
    // rocket, saved as tool_rocket.png and item_rocket.png.
    const Tool tools[4] = {Tool::Pickaxe, Tool::Bullets, Tool::Rocket, Tool::Block};
    for (int i = 0; i < 4; ++i) {
        Tool t = tools[i];
        // The toolbar symbol, placed at the middle of the 32-unit cell at its normal scale and
        // with the map background under it. The lambda copies t, the tool of this round.
        ok = out.Png(dir + kTools[i].file,
                     Cell2x([t](cairo_t* cr) { DrawTool(cr, t, 16, 16, 1.0); }, true)) &&
             ok;
        // The same tool as an item to pick up. It goes through DrawItem and gets no map background
        // from Cell2x.
        ok = out.Png(dir + kItems[i].file,
                     Cell2x([t](cairo_t* cr) { DrawItem(cr, t, 0); }, false)) &&
             ok;
    }
    // Same order as kCommands. Where a command has a direction, the icon for the right-hand one
    // stands for it.
    const Icon icons[11] = {Icon::WalkRight,   Icon::JumpRight,    Icon::ClimbRight,
                            Icon::PushRight,   Icon::ShootTarget,  Icon::DigTarget,
                            Icon::BuildTarget, Icon::RocketTarget, Icon::Restart,
                            Icon::Menu,        Icon::NextSoldier};
    for (int i = 0; i < 11; ++i) {
        Icon icon = icons[i];
        ok = out.Png(dir + kCommands[i].file,
                     Cell2x([icon](cairo_t* cr) { DrawIcon(cr, icon); }, true)) &&
             ok;
    }
    // The page's heading: two soldiers on a wall walking to the exit, a small 3 x 3 map.
    Canvas hero(192, 192);
    cairo_t* cr = hero.Cr();
    // 192 pixels at two per unit leave 96 units a side, which is three cells of 32.
    cairo_scale(cr, 2, 2);
    // The cells count row by row in three columns, so 6 to 8 are the bottom row, a wall in
    // variants 0 to 2, and 5 is the right end of the middle row, where the exit stands. The rest
    // is background, with another variant in cell 1. All of it is painted before the soldiers, who
    // would otherwise be covered.
    for (int n = 0; n < 9; ++n) {
        InCell(cr, n, 3, 32, 32, [&] {
            if (n == 5)
                DrawExit(cr);
            else if (n >= 6)
                DrawWall(cr, n - 6);
            else
                DrawBackground(cr, n == 1 ? 4 : 0);
        });
    }
    // Save and restore around each soldier keep the second shift from adding to the first.
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // Puts the feet on the wall, whose top edge is at 2 * 32 = 64: a foot at 43.5 in the
        // figure's own units ends at 43.5 + 19 = 62.5. The hips, at 25, come to x = 16 for the
        // first soldier and 40 for the second, so both stand left of the exit cell, which starts
        // at 64.
        cairo_translate(cr, i * 24 - 9, 32 - 13);
        Pose p;
        p.lean = 0.1;
        // Cairo's y grows downwards, so the second soldier's hip sits 0.6 units lower, which keeps
        // the two from looking like copies.
        p.hip = Vec{25, 33 + i * 0.6};
        // The sign swaps the legs between the soldiers. For i = 0 the back foot is at 21 and the
        // front foot at 30; for i = 1 it is the reverse, so they are half a stride apart.
        p.footBack = Vec{25.5 - 4.5 * (i ? -1 : 1), 43.5};
        p.footFront = Vec{25.5 + 4.5 * (i ? -1 : 1), 43.5};
        // The hands swing against the feet, as in walking: the first soldier has the front foot
        // ahead at 30 and the front hand behind at 22, the second has them at 21 and 28.
        p.handBack = Vec{28.0 - 6 * i, 33};
        p.handFront = Vec{22.0 + 6 * i, 33};
        DrawSoldier(cr, p);
        cairo_restore(cr);
    }
    ok = out.Png(dir + "soldier.png", hero.ToPicture()) && ok;
    return ok;
}

// Turns plain text into HTML text in one pass over the source, so the ampersand of an entity just
// added is not escaped again. The text must not be null; an empty one gives an empty string.
// Double quotes are copied unchanged, so a title, which also goes into an alt attribute, has to do
// without them.
std::string Escape(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case '<':
                s += "&lt;";
                break;
            case '>':
                s += "&gt;";
                break;
            case '&':
                s += "&amp;";
                break;
            default:
                s += *p;
        }
    }
    return s;
}

// Builds one grid of cards in table order. The count is passed in because the array arrives as a
// bare pointer. The file name goes into src without escaping, so the tables keep to simple names.
std::string Cards(const HelpPicture* list, int count) {
    std::string html = "<div class=\"cards\">\n";
    for (int i = 0; i < count; ++i) {
        // The std::string around the file name is needed: two C string pointers cannot be joined
        // with +.
        html += "<div class=\"card\"><img src=\"" + std::string(list[i].file) +
                "\" width=\"64\" height=\"64\" alt=\"" + Escape(list[i].title) + "\"><div><h3>" +
                Escape(list[i].title) + "</h3><p>" + Escape(list[i].text) + "</p></div></div>\n";
    }
    return html + "</div>\n";
}

// Pasted unchanged between the style tags by Page. The class names are shared with the HTML: cards
// and card come from Cards, rule and items from Page, so a rename has to be made on both sides.
// The raw string ends at the first closing bracket followed directly by a double quote, so the CSS
// must not contain that pair.
const char* kStyle = R"(
body { margin: 0; background: #161b26; color: #e8e2d0; font: 16px/1.5 "DejaVu Sans", Verdana, sans-serif; }
header { background: linear-gradient(#24324a, #10141b); padding: 24px 32px; display: flex; align-items: center; gap: 24px; border-bottom: 4px solid #3a3f4b; }
header h1 { margin: 0; font-size: 44px; letter-spacing: 2px; color: #ffbe3c; text-shadow: 3px 3px 0 #2a1a0c; }
header p { margin: 4px 0 0; color: #c8c0aa; }
main { max-width: 960px; margin: 0 auto; padding: 8px 32px 48px; }
h2 { color: #ffbe3c; border-bottom: 2px solid #3a3f4b; padding-bottom: 4px; margin-top: 40px; }
h3 { margin: 0 0 4px; font-size: 17px; color: #fff4c8; }
.cards { display: grid; grid-template-columns: repeat(auto-fill, minmax(280px, 1fr)); gap: 12px; }
.card { display: flex; gap: 12px; align-items: flex-start; background: #1f2633; border: 1px solid #3a3f4b; border-radius: 8px; padding: 10px; }
.card img { flex: none; image-rendering: auto; border-radius: 4px; }
.card p { margin: 0; font-size: 14px; color: #cfc8b6; }
.rule { background: #eee3c8; color: #201a10; border-radius: 8px; padding: 12px 18px; border: 2px solid #7b6644; }
kbd { background: #eee3c8; color: #201a10; border-radius: 4px; padding: 1px 6px; border-bottom: 2px solid #7b6644; font-family: inherit; font-size: 14px; }
table { border-collapse: collapse; width: 100%; font-size: 14px; }
td, th { border: 1px solid #3a3f4b; padding: 6px 10px; text-align: left; vertical-align: top; }
th { background: #1f2633; color: #fff4c8; }
code, pre { font-family: "DejaVu Sans Mono", monospace; font-size: 13px; }
pre { background: #0e1118; border: 1px solid #3a3f4b; border-radius: 6px; padding: 10px; overflow-x: auto; }
.items { display: flex; gap: 8px; margin: 8px 0; }
)";

// Joins fixed HTML with the cards built from the tables and touches no file, so the result is the
// same on every run. The fixed parts are HTML already and are not escaped, which is why they spell
// out entities themselves; only the table texts pass through Escape.
std::string Page() {
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    h += "<title>Squadlings - how to play</title>\n<style>";
    h += kStyle;
    // soldier.png is the 192 x 192 heading scene from WritePictures. Its alt text is empty because
    // it is decoration beside the title.
    h += "</style>\n</head>\n<body>\n<header><img src=\"soldier.png\" width=\"192\" height=\"192\" "
         "alt=\"\"><div><h1>SQUADLINGS</h1><p>Lead the squad home. How to play, and how to make "
         "your own levels.</p></div></header>\n<main>\n";
    h += R"(<h2>The goal</h2>
<p>Each level drops a small squad of soldiers into a maze of walls, earth, planks, heavy blocks and
explosives. They cannot find the way on their own: you tell one soldier at a time where to walk,
jump or climb and when to use a tool. Bring them to the lit <b>exit</b>.</p>
<div class="rule"><b>You win a level</b> when more than half of the squad has walked out through
the exit and no more soldiers have died than were saved.<br><b>You lose it</b> when more than half
of the squad is dead, or when every soldier is saved or dead without a win. A lost level starts
again.</div>
<p>A level's briefing shows its tools: the number under each tool is how many times the squad may use
it. Pick up items on the way to get more.</p>

<h2>Controls</h2>
<table>
<tr><th>Mouse or key</th><th>What it does</th></tr>
<tr><td>Click a soldier</td><td>Selects the soldier. Markers appear on every cell the soldier can reach.</td></tr>
<tr><td>Click a marker</td><td>The soldier walks, jumps, climbs or pushes there.</td></tr>
<tr><td>Click a tool at the bottom, then a target</td><td>Digs, shoots, launches a rocket or builds a block.</td></tr>
<tr><td>Drag with the mouse, or <kbd>&larr;</kbd> <kbd>&uarr;</kbd> <kbd>&rarr;</kbd> <kbd>&darr;</kbd></td><td>Scrolls a map that is larger than the screen.</td></tr>
<tr><td><kbd>Esc</kbd></td><td>During play: back to the main menu (choose play to go on). In the main menu: quits the game.</td></tr>
<tr><td><kbd>F6</kbd></td><td>Skips to the next level.</td></tr>
<tr><td><kbd>&larr;</kbd> <kbd>&rarr;</kbd>, or <b>&lt;</b> <b>&gt;</b> beside <b>back</b></td><td>In the level select: turns the pages of a long list of levels.</td></tr>
</table>

<h2>Commands</h2>
<p>Markers over the map show what the selected soldier can do. The three buttons at the bottom right
restart the level, open the menu and select the next soldier.</p>
)";
    // Dividing the sizes gives the number of rows, so a row added to the table appears on the page
    // without a change here. This works on the array itself, not on a pointer to it.
    h += Cards(kCommands, sizeof kCommands / sizeof kCommands[0]);
    h += "<h2>Tools</h2>\n<p>The toolbar at the bottom left shows the four tools and how many are "
         "left. Click a tool, then click one of the targets it marks.</p>\n";
    h += Cards(kTools, sizeof kTools / sizeof kTools[0]);
    h += "<p>Tools lying on stands can be picked up by walking through them; each gives one more "
         "of its kind:</p>\n<div class=\"items\">";
    // These images skip Cards, as the rows have no title or text to show; all of them share one
    // fixed alt text.
    for (const HelpPicture& item : kItems) {
        h += "<img src=\"" + std::string(item.file) + "\" width=\"64\" height=\"64\" alt=\"item\">";
    }
    h += "</div>\n<h2>What is in a level</h2>\n";
    h += Cards(kCells, sizeof kCells / sizeof kCells[0]);
    // The field list, the cell codes and the example are typed by hand, so they must be kept in
    // step with the level format. The example has 6 x 4 = 24 codes. Its third row,
    // 1,5001,5000,2,2500,1, reads wall, selected soldier, soldier, earth, exit, wall: one dig at
    // the earth opens the way, which is why axes is 1. The ampersands between the fields are
    // written as entities, so the browser shows a line that can be copied as it is.
    h +=
        R"(<p>Soldiers fall when there is nothing under them. A fall of up to three cells is safe; a fall
of four cells or more is not. A heavy block, a bomb or a boulder landing on a soldier kills him, and
so does an explosion. An explosion clears every cell it reaches, explosives too, without setting
them off; but whatever it leaves without support falls, and a heavy block that lands on an explosive
sets off the next blast.</p>

<h2>Options</h2>
<p>When the game starts, a small window asks how to play. Tick <b>Full Screen</b> to play on the whole
screen (640 by 480), or leave it clear to play in a window. <b>Play</b> starts the game, <b>Help</b>
opens this page and <b>Quit</b> leaves. The choice is remembered for next time.</p>
<p>In the game, <b>options</b> in the main menu has two check boxes: <b>sound</b> turns the sound
effects on or off and <b>music</b> the music. <b>level</b> lists every level: the ones you have reached
can be played again at any time.</p>

<h2>Making levels</h2>
<p>Put a file called <code>levels.sq</code> beside the game's program. Each line of it is one level; its
levels come after the built-in ones in the level list. A line is a list of fields, <code>key=value</code>,
joined by <code>&amp;</code>. The fields are read by their position, so keep all twelve in this order:</p>
<table>
<tr><th>#</th><th>Field</th><th>Meaning</th></tr>
<tr><td>1</td><td><code>width</code></td><td>columns of the map</td></tr>
<tr><td>2</td><td><code>height</code></td><td>rows of the map</td></tr>
<tr><td>3</td><td><code>map</code></td><td>width &times; height cell codes separated by commas, row by row from the top</td></tr>
<tr><td>4-7</td><td><code>axes</code>, <code>bullets</code>, <code>rockets</code>, <code>blocks</code></td><td>tools the squad starts with</td></tr>
<tr><td>8-9</td><td><code>pushes</code>, <code>kamikazes</code></td><td>not used; write 0</td></tr>
<tr><td>10</td><td><code>info</code></td><td>the briefing text, a sentence or two</td></tr>
<tr><td>11</td><td><code>moves</code></td><td>not used; write -1</td></tr>
<tr><td>12</td><td><code>name</code></td><td>the level's name in the level list</td></tr>
</table>
<p>A value cannot hold <code>&amp;</code> or <code>=</code>. The game's font has no quotes, apostrophes,
colons, semicolons, backticks or tildes, so leave those out of names and briefings. Cell codes:</p>
<table>
<tr><th>Code</th><th>Cell</th><th>Code</th><th>Cell</th></tr>
<tr><td>0</td><td>empty</td><td>2500</td><td>exit</td></tr>
<tr><td>1</td><td>wall</td><td>2501</td><td>stand</td></tr>
<tr><td>2</td><td>earth</td><td>2502</td><td>pickaxe on a stand</td></tr>
<tr><td>3</td><td>cracked planks</td><td>2503</td><td>bullets on a stand</td></tr>
<tr><td>4</td><td>explosive barrel</td><td>2504</td><td>rocket on a stand</td></tr>
<tr><td>5</td><td>heavy block</td><td>2505</td><td>block on a stand</td></tr>
<tr><td>7</td><td>bomb block</td><td>2506</td><td>spikes</td></tr>
<tr><td>8</td><td>big explosive</td><td>5000</td><td>a soldier starts here</td></tr>
<tr><td>9</td><td>boulder</td><td>5001</td><td>a soldier starts here, selected</td></tr>
<tr><td>10</td><td>heavy stone</td><td></td><td></td></tr>
</table>
<p>An example: a 6 by 4 room, two soldiers on the left, the exit on the right and a wall of earth in
between, with one pickaxe to dig through it.</p>
<pre>width=6&amp;height=4&amp;map=1,1,1,1,1,1,1,0,0,2,0,1,1,5001,5000,2,2500,1,1,1,1,1,1,1&amp;axes=1&amp;bullets=0&amp;rockets=0&amp;blocks=0&amp;pushes=0&amp;kamikazes=0&amp;info=Dig through the earth to reach the exit.&amp;moves=-1&amp;name=First Dig</pre>
</main>
</body>
</html>
)";
    return h;
}

}  // namespace

// The folder data/help must exist by now; GeneratePictures makes it before it runs the groups.
bool WriteHelpPage(AssetWriter& out) {
    bool ok = WritePictures(out);
    // The page is written even when a picture failed, since its text does not depend on the image
    // files; the failure still shows in the result.
    return out.Text("data/help/index.html", Page()) && ok;
}

}  // namespace assetgen
