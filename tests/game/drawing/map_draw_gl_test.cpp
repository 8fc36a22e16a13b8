// The play field drawn into a real back buffer: cells at their places (also with the negative
// scroll of a small centred map), the item-taken picture one tile higher, the soldier's pose
// facing either way, the selection marker, the muzzle flash, dying soldiers above the effects,
// a drawn frame making exactly the changes of its headless twin, and a level loaded in a window
// giving back the pages of heap blocks freed before it. The pictures are made by the test, each
// cell its own colour (left and right halves differ, so mirroring shows); one test draws the
// generated pictures of the build folder instead.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/k_graphic.h"
#include "engine/k_misc_tools.h"
#include "engine/k_window.h"
#include "game/control/screen.h"
#include "game/drawing/animated_tile.h"
#include "game/effects/effect.h"
#include "game/ui/interface.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"
#include "platform/crt.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/test_video.h"
#include "tests/support/headless_harness.h"
#include "tests/support/heap_pages.h"

using sqtest::HeadlessGame;

namespace {

struct Rgb {
    int r, g, b;
};

// The colour of a soldier sheet's cell: red counts the cell, blue names the sheet, green
// tells the left half (0) from the right half (255).
Rgb SoldierColour(int sheet, int cell, bool rightHalf) {
    return {8 * cell + 4, rightHalf ? 255 : 0, 60 * sheet};
}
Rgb TileColour(int cell) {
    return {4 * cell, 200, 100};
}
Rgb PickupColour(int cell) {
    return {4 * cell + 2, 100, 220};
}
constexpr Rgb kFlash = {255, 255, 0};
constexpr Rgb kCover = {255, 0, 0};

// A picture of columns x rows cells of w x h, each filled by paint(cell, x, y) -> RGBA.
template <typename Paint>
bool WriteSheet(const std::string& path, int columns, int rows, int w, int h, Paint paint) {
    const int width = columns * w;
    const int height = rows * h;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int cell = (y / h) * columns + x / w;
            const std::vector<int> c = paint(cell, x % w, y % h);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(c[i]);
        }
    }
    return plat::test::WritePng(path, rgba.data(), width, height);
}

// A soldier walking off map code 5000 at (1, 1) stands at world (23, 19).
const std::vector<std::string> kSmallMap = {"......", ".S.b..", "######"};

// An effect that covers the whole screen in red: what a blast over the soldiers would do.
class CoverEffect : public CEffect {
public:
    void Draw() override {
        KGraphic::DrawRect(0, 0, static_cast<float>(g_screenWidth),
                           static_cast<float>(g_screenHeight), 1, 0, 0, 1);
    }
    void Update() override {}
};

class MapDrawGl : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::Enable();
        plat::test::ResetSystem();
        plat::test::ResetVideo();
        window = std::make_unique<KWindow>();
        ASSERT_TRUE(window->CreateGameWindow(640, 480, -1, 1, "Squadlings map drawing test"));
        game = std::make_unique<HeadlessGame>();
        g_interface.introBoxShown = 0;
    }
    void TearDown() override {
        game.reset();
        g_interface.introBoxShown = 0;
        if (window) KWindow::Destroy();
        window.reset();
        plat::test::ResetVideo();
    }

    // Pictures made here, in the game's own file names, then loaded as the game loads them.
    void MakePictures() {
        const std::string images = game->folder + "/images";
        std::filesystem::create_directories(images);
        for (int sheet = 1; sheet <= 3; ++sheet) {
            const std::string path = images + "/soldier" + std::to_string(sheet) + ".png";
            ASSERT_TRUE(WriteSheet(path, 9, 3, 50, 50, [sheet](int cell, int x, int y) {
                const Rgb c = SoldierColour(sheet, cell, x >= 25);
                // The marker cells are see-through below their top band.
                const bool marker = sheet == 3 && cell >= 10 && cell <= 13;
                return std::vector<int>{c.r, c.g, c.b, marker && y >= 10 ? 0 : 255};
            }));
        }
        ASSERT_TRUE(WriteSheet(images + "/tiles1.png", 8, 8, 32, 32, [](int cell, int, int) {
            const Rgb c = TileColour(cell);
            return std::vector<int>{c.r, c.g, c.b, 255};
        }));
        ASSERT_TRUE(WriteSheet(images + "/pickups1.png", 10, 4, 32, 64, [](int cell, int, int) {
            const Rgb c = PickupColour(cell);
            return std::vector<int>{c.r, c.g, c.b, 255};
        }));
        for (int n = 1; n <= 5; ++n) {
            const std::string path = images + "/rifle_shot" + std::to_string(n) + ".png";
            ASSERT_TRUE(WriteSheet(path, 1, 1, 16, 8, [](int, int, int) {
                return std::vector<int>{kFlash.r, kFlash.g, kFlash.b, 255};
            }));
        }
        ASSERT_TRUE(g_game->LoadGraphics());
    }

    void Frame(bool soldiersOnly = false) {
        KGraphic::ResetView();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (soldiersOnly) {
            for (const auto& s : g_game->soldiers) s->Draw();
        } else {
            g_game->DrawMap(g_screen.scrollX, g_screen.scrollY);
        }
        glFinish();
        ASSERT_TRUE(plat::test::ReadBackBuffer(&pixels, &width, &height));
    }
    Rgb Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Near(Rgb a, Rgb b) {
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    }
    // Plays the map twice from one seed, drawn and headless, and compares the worlds.
    void SameChanges(const std::vector<std::string>& map);
    CSoldier& Soldier() { return game->Soldier(0); }
    int Sx() const { return WorldToScreenX(game->Soldier(0).GetX()); }
    int Sy() const { return WorldToScreenY(game->Soldier(0).GetY()); }

    std::unique_ptr<KWindow> window;
    std::unique_ptr<HeadlessGame> game;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

#define EXPECT_COLOUR(pixel, colour)                                                               \
    do {                                                                                           \
        const Rgb got_ = (pixel);                                                                  \
        const Rgb want_ = (colour);                                                                \
        EXPECT_TRUE(Near(got_, want_)) << "got " << got_.r << "," << got_.g << "," << got_.b       \
                                       << " want " << want_.r << "," << want_.g << "," << want_.b; \
    } while (0)

TEST_F(MapDrawGl, CellsSitAtTheirPlacesUnderANegativeScroll) {
    MakePictures();
    game->Play(kSmallMap);
    // The loader centres a small map, so the scroll is negative.
    ASSERT_LT(g_screen.scrollX, 0);
    ASSERT_LT(g_screen.scrollY, 0);
    Frame();
    for (int column = 0; column < 6; ++column) {
        const Rgb wall = Pixel(column * 32 - g_screen.scrollX + 16, 2 * 32 - g_screen.scrollY + 16);
        EXPECT_EQ(wall.g, 200) << column;
        // A wall shows one of the tiles sheet's cells 8 to 11.
        EXPECT_TRUE(wall.r >= 32 && wall.r <= 44 && wall.r % 4 == 0) << column << ": " << wall.r;
    }
    // Nothing before the map's first column or below its last row.
    EXPECT_COLOUR(Pixel(-g_screen.scrollX - 3, 2 * 32 - g_screen.scrollY + 16), (Rgb{0, 0, 0}));
    EXPECT_COLOUR(Pixel(-g_screen.scrollX + 16, 3 * 32 - g_screen.scrollY + 3), (Rgb{0, 0, 0}));
}

TEST_F(MapDrawGl, ItemTakenPictureReachesOneTileHigher) {
    MakePictures();
    game->Play(kSmallMap);
    g_game->PutAnimTile(1, 3, 4503);
    Frame();
    const int x = 3 * 32 - g_screen.scrollX + 16;
    // The 64-pixel picture covers the cell above it and its own cell.
    for (int y : {0 * 32 + 4, 0 * 32 + 28, 1 * 32 + 4, 1 * 32 + 28}) {
        const Rgb p = Pixel(x, y - g_screen.scrollY);
        EXPECT_EQ(p.g, 100) << y;
        EXPECT_EQ(p.b, 220) << y;
    }
}

TEST_F(MapDrawGl, StandingSoldierFacesItsWayWithTheMarkerOnTop) {
    MakePictures();
    game->Play(kSmallMap);
    struct Case {
        int action;
        bool selected;
        int introBox;
        bool marker;
    } cases[] = {
        {kStandRight, false, 0, false}, {kStandLeft, false, 0, false}, {kStandRight, true, 0, true},
        {kStandLeft, true, 0, true},    {kStandRight, true, 1, false},
    };
    for (const Case& c : cases) {
        Soldier().action = c.action;
        Soldier().SetSelected(c.selected);
        g_interface.introBoxShown = static_cast<uint8_t>(c.introBox);
        Frame();
        const bool left = c.action == kStandLeft;
        // The stand pose is cell 8 of the first sheet; mirrored, its right half shows on the left.
        EXPECT_COLOUR(Pixel(Sx() + 12, Sy() + 30), SoldierColour(1, 8, left));
        EXPECT_COLOUR(Pixel(Sx() + 37, Sy() + 30), SoldierColour(1, 8, !left));
        const Rgb top = Pixel(Sx() + 12, Sy() + 4);
        if (c.marker) {
            EXPECT_COLOUR(top, SoldierColour(3, 10, left));
        } else {
            EXPECT_COLOUR(top, SoldierColour(1, 8, left));
        }
        EXPECT_EQ(Soldier().standAnim.flipX, 0);
        EXPECT_EQ(Soldier().markerAnim.flipX, 0);
    }
}

TEST_F(MapDrawGl, ShotShowsTheAimPoseAndTheFlashBesideIt) {
    MakePictures();
    game->Play(kSmallMap);
    struct Case {
        int dx;
        int tick;
        bool flash;
        int flashX;  // from the soldier's left edge
    } cases[] = {{1, 0, true, 28}, {1, 14, true, 28}, {1, 15, false, 28}, {-1, 0, true, -16}};
    for (const Case& c : cases) {
        Soldier().busy = 0;
        Soldier().SetAction(kShoot, c.dx, 0);
        Soldier().tick = c.tick;
        Frame();
        const Rgb inFlash = Pixel(Sx() + c.flashX + 8, Sy() + 10 + 4);
        if (c.flash) {
            EXPECT_COLOUR(inFlash, kFlash);
        } else {
            EXPECT_FALSE(Near(inFlash, kFlash));
        }
        // Level aim: cell 14 of the second sheet, mirrored for a shot to the left.
        EXPECT_COLOUR(Pixel(Sx() + 12, Sy() + 40), SoldierColour(2, 14, c.dx < 0));
    }
}

TEST_F(MapDrawGl, DyingSoldiersAreDrawnAboveTheEffectsTwiceAFrame) {
    MakePictures();
    game->Play(kSmallMap);
    g_game->effects.push_back(new CoverEffect());
    Soldier().action = kStandRight;
    Frame();
    EXPECT_COLOUR(Pixel(Sx() + 12, Sy() + 30), kCover);
    Soldier().busy = 0;
    Soldier().SetAction(kDying, 1, 0);
    Frame();
    // Dying: cell 6 of the second sheet, over the cover.
    EXPECT_COLOUR(Pixel(Sx() + 12, Sy() + 30), SoldierColour(2, 6, false));
    EXPECT_EQ(Soldier().dyingAnim.tick, 2);
    Soldier().action = kDead;
    Frame();
    EXPECT_COLOUR(Pixel(Sx() + 12, Sy() + 30), kCover);
    EXPECT_EQ(Soldier().dyingAnim.tick, 2);
}

// Everything the map drawing may change: cells (type, picked frame, animation), soldiers'
// animations and actions, and where the random sequence stands.
std::vector<int> WorldSnapshot() {
    std::vector<int> out;
    for (int r = 0; r < g_game->rows; ++r) {
        for (int c = 0; c < g_game->columns; ++c) {
            CMapCell* cell = g_game->GetCell(r, c);
            out.insert(out.end(), {cell->GetType(), cell->frameIndex});
            if (auto* tile = dynamic_cast<CAnimatedTile*>(cell)) {
                out.insert(out.end(), {tile->tick, tile->animFrame, tile->finished});
            }
        }
    }
    for (const auto& s : g_game->soldiers) {
        out.insert(out.end(), {s->action, s->x, s->y, s->walkAnim.frame, s->walkAnim.tick,
                               s->standAnim.tick, s->markerAnim.frame, s->landAnim.frame});
    }
    out.push_back(plat::crt_rand());
    return out;
}

TEST_F(MapDrawGl, DrawnFramesMakeTheSameChangesAsTheHeadlessStep) {
    MakePictures();
    // A small map wholly in view, and a wide one whose far items lie outside the window.
    const std::vector<std::vector<std::string>> maps = {
        {"........", "*.bprk..", "########"},
        {std::string(40, '.'), "*.bprk" + std::string(26, '.') + "bprkbprk", std::string(40, '#')},
    };
    for (const std::vector<std::string>& map : maps) {
        SameChanges(map);
    }
}

void MapDrawGl::SameChanges(const std::vector<std::string>& map) {
    std::vector<std::vector<int>> runs;
    for (bool drawn : {true, false}) {
        game->Play(map);
        plat::crt_srand(99);
        ASSERT_TRUE(game->Soldier(0).selected);
        for (int tick = 0; tick < 900; ++tick) {
            // Walk the squad to and fro, taking the items on the way.
            if (!game->Soldier(0).busy && tick % 100 == 1) {
                const bool right = (tick / 100) % 2 == 0;
                game->Soldier(0).SetAction(right ? kWalkRight : kWalkLeft, right ? 4 : -4, 0);
            }
            g_screen.Update();
            if (drawn) {
                Frame();
            } else {
                g_game->StepCellsInView(g_screen.scrollX, g_screen.scrollY);
            }
        }
        runs.push_back(WorldSnapshot());
        // Items beyond the 22 columns in view neither glint nor pick a frame.
        for (int c = 24; c < g_game->columns; ++c) {
            if (map[1][c] == '.') continue;
            EXPECT_TRUE(IsItemType(g_game->CellType(1, c))) << c << ": " << g_game->CellType(1, c);
            EXPECT_EQ(g_game->GetCell(1, c)->frameIndex, -1) << c;
        }
    }
    EXPECT_EQ(runs[0], runs[1]) << map[1];
}

TEST_F(MapDrawGl, GeneratedSoldierMirrorsWhenFacingLeft) {
    const std::string binary = SQ_BINARY_DIR;
    if (!std::filesystem::exists(binary + "/images/soldier1.png")) {
        GTEST_SKIP() << "the generated pictures are not in " << binary << "/images";
    }
    plat::test::SetModulePath((binary + "/squadlings").c_str());
    KMiscTools::InitModuleFolder();
    ASSERT_TRUE(g_game->LoadGraphics());
    game->Play(kSmallMap);
    std::vector<std::vector<Rgb>> blocks;
    for (int action : {kStandRight, kStandLeft}) {
        Soldier().action = action;
        Frame(true);
        std::vector<Rgb> block;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) block.push_back(Pixel(Sx() + x, Sy() + y));
        }
        blocks.push_back(block);
    }
    int lit = 0;
    int mirrored = 0;
    int asymmetric = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            const Rgb right = blocks[0][y * 50 + x];
            const Rgb left = blocks[1][y * 50 + (49 - x)];
            lit += right.g > 0 || right.r > 0 || right.b > 0;
            mirrored += Near(right, left);
            asymmetric += !Near(right, blocks[0][y * 50 + (49 - x)]);
        }
    }
    EXPECT_GT(lit, 200) << "the soldier draws";
    ASSERT_GT(asymmetric, 50) << "the stand picture must face one way for this test";
    // Drawn on black alone: the left-facing sprite is the right-facing one mirrored.
    EXPECT_GT(mirrored, 2500 * 98 / 100);
}

TEST_F(MapDrawGl, LoadingALevelGivesBackTheHeapPagesFreedBeforeIt) {
    if (!sqtest::kSystemAllocator) GTEST_SKIP() << "the sanitizer's allocator is in use";
    MakePictures();
    const sqtest::FreedHeapBlocks freed(16, 24 * 1024);
    const int all = 16 * freed.PagesEach();
    ASSERT_GE(freed.Resident(), all);
    game->Play(kSmallMap);
    // The level's own small blocks may be cut from the freed room again, a few pages of it.
    EXPECT_LE(freed.Resident(), all / 4);
}

}  // namespace
