// Rockets: 5 ticks a cell, the cross at the first solid cell, off the map's edge, and at an
// adjacent target, where it kills the firer.
#include "game/effects/rocket.h"

#include "game/effects/explosion.h"
#include "tests/support/effects_fixture.h"

namespace sqtest {
namespace {

using Rockets = EffectsTest;

CRocketEffect* Fire(int row, int column, int direction) {
    CRocketEffect* rocket = new CRocketEffect();
    rocket->direction = direction;
    rocket->SetPosition(column * 32, row * 32);
    g_game->AddObject(rocket);
    return rocket;
}

TEST_F(Rockets, ExplodesAtTheFirstSolidCellOrJustOutsideTheMap) {
    struct Case {
        std::vector<std::string> map;
        int row;
        int column;
        int direction;
        int updates;    // until the explosion starts
        int centreRow;  // of the explosion
        int centreColumn;
    };
    const Case cases[] = {
        {{"......", "S..B..", "######"}, 1, 0, 4, 15, 1, 3},
        {{"......", "..SB..", "######"}, 1, 2, 4, 5, 1, 3},
        {{"......", "B..S..", "######"}, 1, 3, 3, 15, 1, 0},
        {{"......", "..S...", "######"}, 1, 2, 0, 15, -1, 2},  // row 0 is tested twice
        {{"......", "....S.", "######"}, 1, 4, 4, 10, 1, 6},
    };
    for (const Case& c : cases) {
        Load(c.map);
        CRocketEffect* rocket = Fire(c.row, c.column, c.direction);
        Tick(c.updates - 1);
        EXPECT_FALSE(rocket->IsDone());
        EXPECT_EQ(CountEffects<CCrossExplosionEffect>(), 0);
        Tick();
        EXPECT_TRUE(rocket->IsDone());
        CCrossExplosionEffect* blast = FirstEffect<CCrossExplosionEffect>();
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->box.GetLeft(), (c.centreColumn - 1) * 32);
        EXPECT_EQ(blast->box.GetTop(), (c.centreRow - 1) * 32);
    }
}

TEST_F(Rockets, RocketOffTheTopClearsOnlyTheEdgeCellAndKillsTheSoldierThere) {
    // The soldier stands on the exit's closed top; a rocket fired upward from the exit cell
    // passes it (the exit is not solid) and leaves the map above row 0.
    Load({".BSB.", "..E..", "#####"});
    Fire(1, 2, 0);
    Tick(15 + 20);
    EXPECT_NE(Soldier(0).GetAction(), kDying);
    Tick();
    EXPECT_EQ(Soldier(0).GetAction(), kDying);
    EXPECT_EQ(Type(0, 1), 2);
    EXPECT_EQ(Type(0, 3), 2);
    EXPECT_EQ(Type(1, 2), 2500);
    EXPECT_EQ(g_game->effects.size(), 3u);  // the rocket, the cross, one crumble
}

TEST_F(Rockets, AdjacentTargetKillsTheFirer) {
    Load({".....", ".SB..", "#####"});
    Fire(1, 1, 4);
    Tick(5 + 20);
    EXPECT_NE(Soldier(0).GetAction(), kDying);
    Tick();
    EXPECT_EQ(Soldier(0).GetAction(), kDying);
    EXPECT_EQ(Type(1, 2), 0);
}

TEST_F(Rockets, FliesOnWhenItsTargetWasDestroyedMeanwhile) {
    Load({"........", "S.B..B..", "########"});
    CRocketEffect* rocket = Fire(1, 0, 4);
    Tick(3);
    DestroyCell(1, 2);
    Tick(22);
    EXPECT_TRUE(rocket->IsDone());
    CCrossExplosionEffect* blast = FirstEffect<CCrossExplosionEffect>();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->box.GetLeft(), 4 * 32);
}

TEST_F(Rockets, HoldsBackFallingWhileItFlies) {
    Load({"...H....", "S.......", "####.#.B"});
    Fire(1, 0, 4);
    Tick(30);
    EXPECT_EQ(Type(0, 3), 5);
}

TEST_F(Rockets, UnflyableDirectionEndsAtOnce) {
    Load({".....", ".S...", "#####"});
    Fire(1, 1, 6);
    // Done at its first update, it is deleted with the list in the same tick.
    Tick();
    EXPECT_TRUE(g_game->effects.empty());
    EXPECT_EQ(Type(1, 1), 0);
    EXPECT_EQ(Type(2, 1), 1);
}

}  // namespace
}  // namespace sqtest
