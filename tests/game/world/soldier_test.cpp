// The soldier's actions tick by tick on small drawn maps: walking and item pick-up, falls
// that survive and falls that kill, climbing a staircase, jumping, the exit, spikes, pushing,
// the orders a dead or saved soldier must refuse, and the sound slot of each event.
#include <fstream>
#include <functional>
#include <utility>

#include "engine/k_graphic.h"
#include "engine/k_sound.h"
#include "game/world/cell_codes.h"
#include "game/world/map_cell.h"
#include "tests/support/headless_harness.h"
#include "tests/support/sound_fixtures.h"

using sqtest::HeadlessGame;

namespace {

struct Position {
    int x;
    int y;
};
// Where a soldier snapped onto a cell stands with 32-pixel tiles.
Position OnCell(int row, int column) {
    // The soldier's box is 50 pixels square, so these offsets put its centre at 32 * column + 16
    // and 32 * row + 12, inside the cell. Row 3, column 5 gives (151, 83).
    return {32 * column - 9, 32 * row - 13};
}

// Every sound slot loaded with one short tone, so that a test sees which slots a tick starts:
// the test mode's sound output mixes only when asked, so a started slot stays playing until
// it is stopped.
class SlotWatch {
public:
    explicit SlotWatch(const std::string& folder) {
        const std::string path = folder + "/tone.wav";
        const std::vector<uint8_t> wave = sqtest::MakeWave(std::vector<uint8_t>(4410, 0));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(wave.data()), static_cast<long>(wave.size()));
        for (KSound* sound : g_game->sounds) delete sound;
        g_game->sounds.clear();
        for (int slot = 0; slot < kSoundSlotCount; ++slot) {
            KSound* sound = new KSound();
            loaded = sound->LoadSample(path.c_str(), 100, false, 1) && loaded;
            g_game->sounds.push_back(sound);
        }
    }

    // The slots started in each of the next ticks, as (tick from 1, slot).
    std::vector<std::pair<int, int>> Run(HeadlessGame& game, int ticks) {
        std::vector<std::pair<int, int>> started;
        for (int tick = 1; tick <= ticks; ++tick) {
            for (int slot = 0; slot < kSoundSlotCount; ++slot) g_game->StopSoundSlot(slot);
            game.Tick();
            for (int slot = 0; slot < kSoundSlotCount; ++slot) {
                if (g_game->IsSoundSlotPlaying(slot)) started.push_back({tick, slot});
            }
        }
        return started;
    }

    bool loaded = true;
};

}  // namespace

// The longer deltas in the table show that the sign decides and not the size: (0, -3) is plain up.
// Straight down shares code 5 with no movement at all.
TEST(Soldier, DirectionFromDeltaTable) {
    struct Case {
        int dx, dy, code;
    } cases[] = {{0, 0, 5},  {0, -3, 0},  {2, 0, 4},  {-1, 1, 7}, {1, 1, 6},
                 {1, -1, 2}, {-1, -1, 1}, {-2, 0, 3}, {0, 4, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionFromDelta(c.dx, c.dy), c.code) << c.dx << "," << c.dy;
    }
}

// While busy is set, an order is refused unless it is kDying, which may even restart itself. kDead
// refuses everything, also with busy at 0, and kSaved still accepts kDying.
TEST(Soldier, SetActionAcceptsOnlyDyingWhileBusy) {
    // A soldier loads its muzzle-flash pictures, which needs the screen size first.
    KGraphic::SetScreenSize(640, 480, 32);
    struct Case {
        int action;
        uint8_t busy;
        uint8_t gone;
        int order;
        bool accepted;
    } cases[] = {
        {kStandRight, 0, 0, kWalkRight, true}, {kWalkRight, 1, 0, kWalkLeft, false},
        {kWalkRight, 1, 0, kDying, true},      {kDying, 1, 0, kDying, true},
        {kSaved, 1, 1, kDying, true},          {kSaved, 1, 1, kWalkRight, false},
        {kDead, 1, 0, kDying, false},          {kDead, 0, 0, kWalkRight, false},
        {kDead, 0, 0, kDying, false},
    };
    for (const Case& c : cases) {
        CSoldier soldier;
        soldier.SetPosition(100, 100);
        soldier.action = c.action;
        soldier.busy = c.busy;
        soldier.gone = c.gone;
        // Starting from values other than zero lets the checks tell a reset from a refused order
        // that left the fields alone.
        soldier.tick = 7;
        soldier.movedX = 5;
        soldier.SetAction(c.order, 1, 0);
        if (c.accepted) {
            EXPECT_EQ(soldier.action, c.order);
            EXPECT_EQ(soldier.tick, 0);
            EXPECT_EQ(soldier.movedX, 0);
            EXPECT_EQ(soldier.busy, 1);
        } else {
            EXPECT_EQ(soldier.action, c.action) << "order " << c.order << " from " << c.action;
            EXPECT_EQ(soldier.tick, 7);
        }
        // Starting an action never moves the box.
        EXPECT_EQ(soldier.GetBox()->GetLeft(), 100);
    }
}

TEST(Soldier, SnapPlacesOnTheCentreCell) {
    HeadlessGame game;
    game.Play({"#######", "#*....#", "#######"});
    CSoldier soldier;
    // The soldier starts 10 pixels right of and 7 below its place on row 3, column 5. Its centre,
    // 25 pixels further each way, is (186, 115), which still lies in that cell, so the snap takes
    // the offsets away again.
    soldier.SetPosition(5 * 32 - 9 + 10, 3 * 32 - 13 + 7);
    soldier.SnapToCell();
    EXPECT_EQ(soldier.GetX(), 151);
    EXPECT_EQ(soldier.GetY(), 83);
    EXPECT_EQ(soldier.GetBox()->GetLeft(), 151);
    EXPECT_EQ(soldier.GetBox()->GetRight(), 201);
    EXPECT_EQ(soldier.GetBox()->GetBottom(), 133);
}

TEST(Soldier, LoaderPlacesStartSoldiersAndTheSelectedOneHigher) {
    HeadlessGame game;
    game.Play({"#######", "#S..*.#", "#######"});
    ASSERT_EQ(g_game->soldiers.size(), 2u);
    EXPECT_EQ(game.Soldier(0).GetX(), OnCell(1, 1).x);
    EXPECT_EQ(game.Soldier(0).GetY(), OnCell(1, 1).y);
    EXPECT_EQ(game.Soldier(1).GetX(), OnCell(1, 4).x);
    // The selected soldier, drawn as '*', starts 5 pixels above the normal standing height.
    EXPECT_EQ(game.Soldier(1).GetY(), OnCell(1, 4).y - 5);
    EXPECT_EQ(g_interface.selectedIndex, 1);
}

TEST(Soldier, PickUpTakesEachKindOnceAndFlashesOnlyItsTool) {
    struct Case {
        char item;
        int glint;  // 0: plain; else the glint code put on the cell
        int* count;
        int32_t* flash;
        int takenType;
    } cases[] = {
        {'b', 0, &g_interface.bullets, &g_flashBullets, 4503},
        {'b', 3503, &g_interface.bullets, &g_flashBullets, 4503},
        {'p', 0, &g_interface.axes, &g_flashAxes, 4502},
        {'r', 3504, &g_interface.rockets, &g_flashRockets, 4504},
        {'k', 0, &g_interface.blocks, &g_flashBlocks, 4505},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play({"#####", std::string("#S") + c.item + ".#", "#####"});
        // A glint code replaces the plain item code on the cell, and the pick-up must end the same
        // way: 3503 becomes 4503, just as the plain 'b' does.
        if (c.glint) g_game->PutAnimTile(1, 2, c.glint);
        // The flash counters are globals, so they are cleared to make sure that what is read below
        // comes from this pick-up.
        g_flashBullets = g_flashAxes = g_flashRockets = g_flashBlocks = 0;
        PickUpItems(1, 2);
        EXPECT_EQ(*c.count, 1) << c.item;
        EXPECT_EQ(*c.flash, 65);
        // The sum equals the one expected counter, so the other three stayed at zero.
        EXPECT_EQ(g_flashBullets + g_flashAxes + g_flashRockets + g_flashBlocks, 65);
        EXPECT_EQ(g_game->CellType(1, 2), c.takenType);
        // The cell now holds the taken code, so a second call finds nothing to count.
        PickUpItems(1, 2);
        EXPECT_EQ(*c.count, 1) << "taken twice";
    }
    HeadlessGame game;
    // '_' loads as 2501, which is not an item: the cell keeps its code and no tool count changes.
    game.Play({"#####", "#S_.#", "#####"});
    PickUpItems(1, 2);
    EXPECT_EQ(g_game->CellType(1, 2), 2501);
    EXPECT_EQ(g_interface.bullets + g_interface.axes + g_interface.rockets + g_interface.blocks, 0);
}

// The level loader caps a count at the largest 32-bit value; an item picked up on top of it
// leaves the count there instead of wrapping it round, and using a tool takes one off.
TEST(Soldier, PickUpOnTheLargestCountKeepsIt) {
    constexpr int kMost = 2147483647;
    const struct {
        char item;
        int* count;
    } cases[] = {{'b', &g_interface.bullets},
                 {'p', &g_interface.axes},
                 {'r', &g_interface.rockets},
                 {'k', &g_interface.blocks}};
    for (const auto& c : cases) {
        HeadlessGame game;
        sqtest::Tools tools;
        tools.axes = tools.bullets = tools.rockets = tools.blocks = kMost;
        game.Play({"#####", std::string("#S") + c.item + ".#", "#####"}, tools);
        ASSERT_EQ(*c.count, kMost) << c.item;
        PickUpItems(1, 2);
        EXPECT_EQ(*c.count, kMost) << c.item;
    }
    g_interface.rockets = -2147483647 - 1;
    g_interface.AddRockets(-1);
    EXPECT_EQ(g_interface.rockets, -2147483647 - 1);
    g_interface.AddRockets(kMost);
    EXPECT_EQ(g_interface.rockets, -1);
}

// A walk takes 12 ticks per cell. Items are taken on the way as well as at the end, and the last
// one is taken only on arrival.
TEST(Soldier, WalkOfThreeCellsTakes36TicksAndTakesEveryItem) {
    HeadlessGame game;
    game.Play({"#######", "#Sbpk.#", "#######"});
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 4));
    // One tick short of the goal, the items in columns 2 and 3 are taken and the one in column 4
    // is still there.
    game.Tick(35);
    EXPECT_EQ(game.Soldier(0).busy, 1);
    EXPECT_EQ(g_interface.bullets, 1);
    EXPECT_EQ(g_interface.axes, 1);
    EXPECT_EQ(g_interface.blocks, 0);
    game.Tick();
    CSoldier& s = game.Soldier(0);
    EXPECT_EQ(s.busy, 0);
    EXPECT_EQ(s.GetAction(), kStandRight);
    EXPECT_EQ(s.GetX(), OnCell(1, 4).x);
    EXPECT_EQ(s.GetY(), OnCell(1, 4).y);
    EXPECT_EQ(g_interface.blocks, 1);
}

TEST(Soldier, FallsOfThreeCellsLandAndFourCellsKill) {
    struct Case {
        int depth;
        bool dies;
    } cases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (const Case& c : cases) {
        // Three soldiers, so one death decides nothing and the dead one stays to be seen.
        std::vector<std::string> map = {"#.....#", "SSS...#", "###...#"};
        for (int i = 1; i < c.depth; ++i) map.push_back("#.....#");
        map.push_back("#######");
        HeadlessGame game;
        game.Play(map);
        g_game->soldiers[0]->SetSelected(false);
        g_interface.SelectSoldier(2);
        g_game->soldiers[2]->SetSelected(true);
        g_interface.RebuildIcons();
        ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 3)) << c.depth;
        game.Tick(12);
        CSoldier& s = game.Soldier(2);
        EXPECT_EQ(s.GetAction(), kFallRight);
        EXPECT_EQ(s.dy, c.depth);
        game.Tick(5 * c.depth - 1);
        EXPECT_EQ(s.GetAction(), kFallRight);
        EXPECT_EQ(s.willDie, c.depth > 3 ? 1 : 0);
        game.Tick();
        EXPECT_EQ(s.GetAction(), c.dies ? kDying : kLandRight) << c.depth;
        EXPECT_EQ(s.GetY(), OnCell(1 + c.depth, 3).y);
        // A landing lasts 12 updates, dying 21.
        game.Tick(c.dies ? 20 : 11);
        EXPECT_EQ(s.GetAction(), c.dies ? kDying : kLandRight) << c.depth;
        game.Tick();
        EXPECT_EQ(s.GetAction(), c.dies ? kDead : kStandRight) << c.depth;
    }
}

TEST(Soldier, EdgeFallStopsAboveAnOpenLastRowThenDropsIntoIt) {
    HeadlessGame game;
    game.Play({"#......", "#S.....", "##.....", "#......", "#......"});
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 2));
    game.Tick(12);
    CSoldier& s = game.Soldier(0);
    EXPECT_EQ(s.GetAction(), kFallRight);
    EXPECT_EQ(s.dy, 2);  // down to row 3, above the open last row
    // Two cells at 5 ticks each bring it to row 3, where it lands although the cell below is open.
    game.Tick(10);
    EXPECT_EQ(s.CentreRow(), 3);
    EXPECT_EQ(s.GetAction(), kLandRight);
    // The landing's end stands it up, and the idle checks of that tick drop it into the
    // last row, which the idle search reaches.
    game.Tick(12);
    EXPECT_EQ(s.GetAction(), kFallRight);
    EXPECT_EQ(s.dy, 1);
    game.Tick(5);
    EXPECT_EQ(s.CentreRow(), 4);
    EXPECT_EQ(s.GetAction(), kLandRight);
}

// The three steps take 21, 23 and 23 ticks. dy holds the steps still to climb as a negative number
// and counts up from -3.
TEST(Soldier, ClimbOfThreeStepsTakes67Ticks) {
    HeadlessGame game;
    game.Play({"#......#", "#......#", "#...#..#", "#..##..#", "#S###..#", "########"});
    EXPECT_NE(HeadlessGame::FindIcon(kIconClimbRight, 3, 2), nullptr);
    EXPECT_NE(HeadlessGame::FindIcon(kIconClimbRight, 2, 3), nullptr);
    // The icon on the top step orders the whole climb, although the lower steps have icons of
    // their own.
    ASSERT_TRUE(HeadlessGame::Click(kIconClimbRight, 1, 4));
    CSoldier& s = game.Soldier(0);
    game.Tick(20);
    EXPECT_EQ(s.GetAction(), kClimbRight);
    EXPECT_EQ(s.dy, -3);
    game.Tick();
    EXPECT_EQ(s.dy, -2);  // the first step took 21 updates
    EXPECT_EQ(s.GetX(), OnCell(3, 2).x);
    EXPECT_EQ(s.GetY(), OnCell(3, 2).y);
    game.Tick(23);
    EXPECT_EQ(s.dy, -1);
    // 20 + 1 + 23 + 22 makes 66 ticks, so the soldier must still be busy. The next tick ends the
    // climb.
    game.Tick(22);
    EXPECT_EQ(s.busy, 1);
    game.Tick();
    EXPECT_EQ(s.busy, 0);
    EXPECT_EQ(s.GetAction(), kStandRight);
    EXPECT_EQ(s.GetX(), OnCell(1, 4).x);
    EXPECT_EQ(s.GetY(), OnCell(1, 4).y);
}

TEST(Soldier, JumpTakes14TicksAndSkipsTheMiddleItem) {
    HeadlessGame game;
    game.Play({"#......#", "#Skb...#", "##.#####"});
    ASSERT_TRUE(HeadlessGame::Click(kIconJumpRight, 0, 3));
    CSoldier& s = game.Soldier(0);
    // Four ticks crouching, then 8 pixels a tick, rising 2 pixels at ticks 5 to 7; the first
    // cell ends at tick 8, and the landing's snap takes the rise back.
    const struct {
        int updates, x, y;
    } flight[] = {{4, 0, 0},   {5, 8, 0},   {6, 16, -2}, {7, 24, -4},
                  {8, 32, -6}, {9, 32, -6}, {13, 64, -6}};
    int ticked = 0;
    for (const auto& at : flight) {
        game.Tick(at.updates - ticked);
        ticked = at.updates;
        EXPECT_EQ(s.GetX(), OnCell(1, 1).x + at.x) << "after " << at.updates;
        EXPECT_EQ(s.GetY(), OnCell(1, 1).y + at.y) << "after " << at.updates;
    }
    EXPECT_EQ(s.busy, 1);
    game.Tick();
    EXPECT_EQ(s.busy, 0);
    EXPECT_EQ(s.GetAction(), kStandRight);
    EXPECT_EQ(s.GetX(), OnCell(1, 3).x);
    EXPECT_EQ(s.GetY(), OnCell(1, 3).y);
    EXPECT_EQ(g_interface.bullets, 1);
    EXPECT_EQ(g_interface.blocks, 0);
    EXPECT_EQ(g_game->CellType(1, 2), 2505);
}

TEST(Soldier, ExitSavesAfter26TicksAndWinsAlone) {
    HeadlessGame game;
    game.Play({"#.....#", "#S.E..#", "#######"});
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 3));
    CSoldier& s = game.Soldier(0);
    // Two cells of walking take 24 ticks, and the exit action starts in the last of them.
    game.Tick(24);
    EXPECT_EQ(s.GetAction(), kExit);
    game.Tick(25);
    EXPECT_EQ(s.gone, 0);
    game.Tick();
    EXPECT_EQ(s.gone, 1);
    EXPECT_EQ(s.GetAction(), kSaved);
    // The only soldier is saved, so the mission is complete at once.
    EXPECT_EQ(g_screen.state, kStateMissionComplete);
    // A saved soldier can no longer be ordered out of the exit.
    s.busy = 0;
    s.SetAction(kWalkLeft, -1, 0);
    EXPECT_EQ(s.GetAction(), kSaved);
}

TEST(Soldier, ExitWithoutFloorFallsInsteadOfRestarting) {
    HeadlessGame game;
    game.Play({"#....#", "#S...#", "##...#", "#....#", "######"});
    // The exit appears under the soldier and its floor goes.
    SetCell(1, 1, MakeCellForCode(2500));
    g_game->ClearCell(2, 1);
    game.Tick();
    CSoldier& s = game.Soldier(0);
    EXPECT_EQ(s.GetAction(), kFallRight);
    // The fall from row 1 to row 3 takes 10 ticks and the landing 12. The soldier ends standing
    // below the exit, so the exit action did not take over.
    game.Tick(10 + 12);
    EXPECT_EQ(s.CentreRow(), 3);
    EXPECT_EQ(s.GetAction(), kStandRight);
}

TEST(Soldier, SpikesKillAndTheDeadRefuseOrders) {
    HeadlessGame game;
    game.Play({"#......#", "#SSS...#", "####^###"});
    // With two others alive, the death leaves the game in play, and the selection passes to
    // soldier 0.
    g_game->soldiers[0]->SetSelected(false);
    g_game->soldiers[2]->SetSelected(true);
    g_interface.SelectSoldier(2);
    g_interface.RebuildIcons();
    // The walk scan stops on the cell above the spikes.
    EXPECT_NE(HeadlessGame::FindIcon(kIconWalkRight, 1, 4), nullptr);
    EXPECT_EQ(HeadlessGame::FindIcon(kIconWalkRight, 1, 5), nullptr);
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 4));
    // The walk's 12 ticks already end in kDead: spikes skip the dying action that a deep fall goes
    // through.
    game.Tick(12);
    CSoldier& s = game.Soldier(2);
    EXPECT_EQ(s.GetAction(), kDead);
    EXPECT_EQ(s.busy, 0);
    EXPECT_EQ(g_interface.selectedIndex, 0);
    EXPECT_EQ(g_screen.state, kStatePlay);
    // busy is 0 here, so the refusal comes from kDead alone.
    s.SetAction(kWalkLeft, -1, 0);
    game.Tick(30);
    EXPECT_EQ(s.GetAction(), kDead);
    EXPECT_EQ(s.GetX(), OnCell(1, 4).x);
}

TEST(Soldier, PushMovesLikeAWalkOfOneCell) {
    HeadlessGame game;
    game.Play({"#......#", "#SH....#", "########"});
    EXPECT_NE(HeadlessGame::FindIcon(kIconPushRight, 1, 2), nullptr);
    // The H in the next cell blocks the way, so that side offers a push and no walk.
    EXPECT_EQ(HeadlessGame::CountIcons(kIconWalkRight), 0);
    ASSERT_TRUE(HeadlessGame::Click(kIconPushRight, 1, 2));
    CSoldier& s = game.Soldier(0);
    EXPECT_EQ(s.GetAction(), kPushRight);
    // Eleven steps of 3 pixels make 33, one more than a cell is wide. The twelfth tick snaps the
    // soldier back onto the cell.
    game.Tick(11);
    EXPECT_EQ(s.GetX(), OnCell(1, 1).x + 33);
    game.Tick();
    EXPECT_EQ(s.GetAction(), kStandRight);
    EXPECT_EQ(s.GetX(), OnCell(1, 2).x);
}

TEST(Soldier, IdleSoldierFallsWhenItsFloorGoesAndSpikesKillAtTheEnd) {
    HeadlessGame game;
    game.Play({"#....#", "#SSS.#", "#B####", "#....#", "#^####"});
    // With the B cell gone the way is open down to row 3, above the spikes: two cells, and so 10
    // ticks.
    g_game->ClearCell(2, 1);
    game.Tick();
    CSoldier& s = game.Soldier(0);
    EXPECT_EQ(s.GetAction(), kFallRight);
    EXPECT_EQ(s.dy, 2);
    game.Tick(10);
    // Two cells would be survived on plain ground. The spikes kill instead, with neither a landing
    // nor a dying action in between.
    EXPECT_EQ(s.GetAction(), kDead);
    EXPECT_EQ(s.CentreRow(), 3);
}

TEST(Soldier, FacingRuleTurnsIntoTheMap) {
    HeadlessGame game;
    // The soldier starts in the last column, where facing right would look out of the map, so one
    // idle tick turns it left.
    game.Play({"...", "..S", "###"});
    game.Tick();
    EXPECT_EQ(game.Soldier(0).GetAction(), kStandLeft);
}

TEST(Soldier, EventsPlayTheirSoundSlots) {
    using Started = std::vector<std::pair<int, int>>;
    struct Case {
        const char* label;
        std::vector<std::string> map;
        std::function<void(HeadlessGame&)> order;
        int ticks;
        Started started;
    };
    const auto floorGoes = [](HeadlessGame&) { g_game->ClearCell(2, 1); };
    const auto dig = [](HeadlessGame& game) { game.Soldier(0).SetAction(kDig, 1, 0); };
    const auto jump = [](HeadlessGame&) { ASSERT_TRUE(HeadlessGame::Click(kIconJumpRight, 0, 3)); };
    const auto climb = [](HeadlessGame&) {
        ASSERT_TRUE(HeadlessGame::Click(kIconClimbRight, 0, 2));
    };
    const Case cases[] = {
        // A fall of one cell lands four updates later; the landing sounds at its tick 2.
        {"landing on concrete", {"#...#", "#S..#", "#B..#", "#####"}, floorGoes, 20, {{9, 16}}},
        {"landing on wood", {"#...#", "#S..#", "#B..#", "#B###"}, floorGoes, 20, {{9, 5}}},
        // The pickaxe swings at ticks 0, 8, 12 and 20.
        {"dig", {"#...#", "#S#.#", "#####"}, dig, 25, {{1, 8}, {9, 8}, {13, 8}, {21, 8}}},
        {"jump on concrete", {"#.....#", "#S....#", "#######"}, jump, 16, {{1, 15}, {14, 18}}},
        {"jump on wood", {"#.....#", "#S....#", "#BBBBB#"}, jump, 16, {{1, 4}, {14, 5}}},
        {"climb onto concrete", {"#....#", "#S#..#", "######"}, climb, 25, {{21, 18}}},
        {"climb onto wood", {"#....#", "#SB..#", "#BBBB#"}, climb, 25, {{21, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessGame game;
        game.Play(c.map);
        SlotWatch watch(game.folder);
        ASSERT_TRUE(watch.loaded);
        c.order(game);
        EXPECT_EQ(watch.Run(game, c.ticks), c.started);
    }
}
