// The per-level controllers: the sliding-block puzzle and the treasure hung on ropes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/machines/FourBarPress.h"
#include "game/machines/HangingTreasure.h"
#include "game/machines/RockBalance.h"
#include "game/machines/SlidingBlocks.h"
#include "game/machines/SteelPlate.h"
#include "tests/game/mechanisms/MechanismFixture.h"

namespace tw::test {
namespace {

// MakePuzzle records the centre it was last given in x0_, and CellOf reads it back, so cells can
// be asked for only of the puzzle built last.
class SlidingBlocksTest : public MechanismFixture {
protected:
    // A cell is 0.1 larger than a block (1.4 × 1.18) both ways, so blocks in neighbouring cells
    // stand apart and never start out touching.
    static constexpr float kCellX = 1.5f, kCellY = 1.28f;

    // A frame of cols × rows cells (column 0 on the left, row 0 at the top) centred at x0, walled on
    // every side, with a block of each id at its cell, and the controller over them.
    Level71Controller* MakePuzzle(int cols, int rows, const std::map<int, std::pair<int, int>>& cells,
                                  float x0 = 0) {
        x0_ = x0;
        const float w = cols * kCellX, h = rows * kCellY;
        // The walls are 0.1 thick and centred 0.05 beyond the frame, so their inner faces lie
        // exactly on its edge. With 3 rows the frame reaches y 1.92 and the top wall is centred at
        // 1.97.
        for (auto [at, size] : {std::pair{Vector2{x0, h / 2 + 0.05f}, Vector2{w, 0.1f}},
                                std::pair{Vector2{x0, -h / 2 - 0.05f}, Vector2{w, 0.1f}},
                                std::pair{Vector2{x0 - w / 2 - 0.05f, 0}, Vector2{0.1f, h}},
                                std::pair{Vector2{x0 + w / 2 + 0.05f, 0}, Vector2{0.1f, h}}})
            Box("Wall", at, size)->SetLayer(7);
        GameObject* root = GameObject::Create("Puzzle");
        // Inactive until the list is full, so that the controller and its blocks first wake with
        // everything wired.
        root->SetActive(false);
        auto* puzzle = root->AddComponent<Level71Controller>();
        puzzle->LayerHit = {"Mechanism"};
        puzzle->Complete = GameObject::Create("Complete");
        puzzle->Complete->SetActive(false);
        // The map runs in id order, so LstInsertIds is sorted by id whatever the layout, and index
        // 0 is block 1.
        for (auto [id, cell] : cells) {
            // Rows count downwards while y grows upwards, hence the subtraction. In a 3 × 3 frame
            // cell (1, 1) gives x0 + 1.5 · 1.5 - 2.25 = x0 and 1.92 - 1.5 · 1.28 = 0, the centre.
            const Vector2 at{x0 + (cell.first + 0.5f) * kCellX - w / 2, h / 2 - (cell.second + 0.5f) * kCellY};
            GameObject* go = Box("Block " + std::to_string(id), at, {1.4f, 1.18f});
            go->SetLayer(7);
            Body(go, RigidbodyType2D::Kinematic);
            auto* block = go->AddComponent<InsertId>();
            block->Id = id;
            block->LayerHit = {"Mechanism"};
            block->controller = puzzle;
            puzzle->LstInsertIds.push_back(block);
        }
        root->SetActive(true);
        t.Step();
        return puzzle;
    }
    // The cell a block stands in, as (column, row).
    std::pair<int, int> CellOf(const Level71Controller* p, int id, int cols, int rows) const {
        // cols and rows must be the ones given to MakePuzzle, since they fix where the frame's
        // corner is. An id that is not in the list gives (-1, -1), which no real cell equals.
        for (const Ref<InsertId>& b : p->LstInsertIds)
            if (b && b->Id == id) {
                const Vector3 at = b->transform()->position();
                // Undoes the placement in MakePuzzle. In a row of three centred at 0, x = -1.5
                // gives (-1.5 + 2.25) / 1.5 - 0.5 = 0, the left column. Rounding absorbs the small
                // error a finished slide may leave.
                return {static_cast<int>(std::lround((at.x - x0_ + cols * kCellX / 2) / kCellX - 0.5f)),
                        static_cast<int>(std::lround((rows * kCellY / 2 - at.y) / kCellY - 0.5f))};
            }
        return {-1, -1};
    }
    // The wait has to outlast the slide: a press made while blocks still move is ignored, and a
    // sequence such as "DLL" would lose steps.
    void Press(Level71Controller* p, char d) {
        if (d == 'L') p->ButtonMoveLeft();
        if (d == 'R') p->ButtonMoveRight();
        if (d == 'U') p->ButtonMoveUp();
        if (d == 'D') p->ButtonMoveDown();
        t.StepSeconds(0.6f);
    }
    float x0_ = 0;
};

// The order runs clockwise from the top left: 1 2 over 4 3 for four blocks, 1 2 3 over 6 5 4 for
// six. The group may stand anywhere in the frame.
TEST_F(SlidingBlocksTest, OnlyTheOrderedLayoutsOfFourOrSixBlocksSolveIt) {
    struct Case {
        const char* what;
        int cols, rows;
        std::map<int, std::pair<int, int>> cells;
        const char* presses;
        bool solved;
    };
    // "DLL" traced: down moves 2 to (2, 1) and 4 to (0, 2); left moves 1 to (0, 1), while 2 is
    // still blocked by it; left again brings 2 to (1, 1). That leaves 1 2 over 4 3 in the lower
    // left. "LLD" uses the same presses but ends with 2, 4 and 3 stacked in column 0. The frames
    // without a free cell let nothing move, so their press judges the layout as given.
    const std::vector<Case> cases = {
        {"four, down left left", 3, 3, {{1, {1, 1}}, {2, {2, 0}}, {3, {1, 2}}, {4, {0, 1}}}, "DLL", true},
        {"four, left left down", 3, 3, {{1, {1, 1}}, {2, {2, 0}}, {3, {1, 2}}, {4, {0, 1}}}, "LLD", false},
        {"four, already in order", 2, 2, {{1, {0, 0}}, {2, {1, 0}}, {3, {1, 1}}, {4, {0, 1}}}, "L", true},
        {"four, 3 and 4 swapped", 2, 2, {{1, {0, 0}}, {2, {1, 0}}, {3, {0, 1}}, {4, {1, 1}}}, "L", false},
        {"six in order", 3, 2, {{1, {0, 0}}, {2, {1, 0}}, {3, {2, 0}}, {4, {2, 1}}, {5, {1, 1}}, {6, {0, 1}}}, "U", true},
        {"five can never be", 3, 2, {{1, {0, 0}}, {2, {1, 0}}, {3, {1, 1}}, {4, {0, 1}}, {5, {2, 1}}}, "U", false},
    };
    // The puzzles of earlier cases stay in the scene, so each new one is built 20 further right,
    // far beyond the 4.5 width of the largest frame.
    float x0 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level71Controller* puzzle = MakePuzzle(c.cols, c.rows, c.cells, x0 += 20);
        for (const char* p = c.presses; *p; ++p) Press(puzzle, *p);
        EXPECT_EQ(puzzle->Solved(), c.solved);
        EXPECT_EQ(puzzle->Complete->activeSelf(), c.solved);
        EXPECT_EQ(puzzle->IsMove, c.solved) << "free for the next press unless solved";
        // A block count other than four or six is reported as a content error, as well as being
        // unsolvable.
        EXPECT_EQ(puzzle->ContentError().empty(), c.cells.size() == 4 || c.cells.size() == 6);
    }
}

// Blocks 3 and 4 get rows 1 and 2 of a one-row frame, which puts them below its bottom wall at y
// -1.28 and -2.56. They bring the count to the four that ContentError accepts without taking a
// cell of the row under test.
TEST_F(SlidingBlocksTest, TheWayIsTestedBeforeAnythingMovesAndPressesWaitForTheSlide) {
    // Two blocks in a row of three cells: on "left" only the first can go; the second, whose
    // neighbour leaves, stays put.
    Level71Controller* puzzle = MakePuzzle(3, 1, {{1, {1, 0}}, {2, {2, 0}}, {3, {0, 1}}, {4, {0, 2}}});
    puzzle->ButtonMoveLeft();
    t.StepSeconds(0.2f);
    // Had this press been taken, block 1 would not end in column 0 below.
    puzzle->ButtonMoveRight();  // still sliding: ignored
    t.StepSeconds(0.5f);
    EXPECT_EQ(CellOf(puzzle, 1, 3, 1), (std::pair{0, 0}));
    EXPECT_EQ(CellOf(puzzle, 2, 3, 1), (std::pair{2, 0}));
    // With the slide over and the puzzle unsolved, IsMove has dropped back and the buttons are
    // free again.
    EXPECT_FALSE(puzzle->IsMove);
}

TEST_F(SlidingBlocksTest, ASolvedPuzzleKeepsItsButtonsDead) {
    Level71Controller* puzzle = MakePuzzle(2, 2, {{1, {0, 0}}, {2, {1, 0}}, {3, {1, 1}}, {4, {0, 1}}});
    Press(puzzle, 'U');
    ASSERT_TRUE(puzzle->Solved());
    const Vector3 before = puzzle->LstInsertIds[0]->transform()->position();
    Press(puzzle, 'R');
    // After a solve IsMove stays set for good, the same flag that an unsolved puzzle clears when
    // its slide ends.
    EXPECT_TRUE(puzzle->IsMove);
    EXPECT_EQ(puzzle->LstInsertIds[0]->transform()->position().x, before.x);
}

class HangingTreasureTest : public MechanismFixture {};

TEST_F(HangingTreasureTest, TheTreasureFallsOnlyOnceEveryRopeIsCut) {
    // Which ropes are cut, in order, and whether the treasure has fallen.
    struct Case {
        // The chest has two ropes, numbered from 1. Cutting rope 1 twice must not count as two
        // cuts, and 3 names no rope, so it must neither fail nor count.
        std::vector<int> cuts;
        bool falls;
    };
    for (const Case& c : {Case{{}, false}, Case{{1}, false}, Case{{2, 1}, true}, Case{{1, 1}, false}, Case{{3, 1, 2}, true}}) {
        GameObject* anchor = Box("Anchor", {0, 3}, {0.2f, 0.2f}, true);
        Body(anchor, RigidbodyType2D::Static);
        GameObject* chest = Box("Chest", {0, 1}, {1, 0.6f});
        Body(chest, RigidbodyType2D::Dynamic);
        // From the anchor at y 3 to the rope points on the chest at (±0.4, 1.3) is about 1.75, so
        // a length of 1.8 keeps the chest hanging near y 1, well above the y < 0 that counts as
        // fallen.
        for (float x : {-0.4f, 0.4f}) {
            auto* rope = chest->AddComponent<DistanceJoint2D>();
            rope->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
            rope->SetAnchor({x, 0.3f});
            // Turned off before the length is set, so that 1.8 stands instead of a distance
            // measured from the bodies.
            rope->SetAutoConfigureDistance(false);
            rope->SetDistance(1.8f);
        }
        GameObject* root = GameObject::Create("Control");
        root->SetActive(false);
        auto* control = root->AddComponent<GameControlLv75>();
        control->TreaSua = chest;
        root->SetActive(true);
        t.Step();
        for (int n : c.cuts) control->Cut(static_cast<size_t>(n));
        t.StepSeconds(1.0f);
        EXPECT_EQ(chest->transform()->position().y < 0, c.falls) << c.cuts.size() << " cuts";
        // All cases build in the same place, so the objects of one have to be gone before the next
        // begins.
        for (GameObject* go : {anchor, chest, root}) GameObject::Destroy(go);
        t.Step();
    }
}

class FourBarPressTest : public MechanismFixture {};

TEST_F(FourBarPressTest, EachPatternMovesItsTwoBarsFromWhereTheyFirstStood) {
    // Presses in order, and each bar's height above its first place at the end.
    struct Case {
        std::vector<int> presses;  // 1-4 the patterns, 0 the reset
        std::array<float, 4> rise;
    };
    // Pattern 3 after pattern 1 takes bar 2 to -1.5, not -2, because targets count from the first
    // height and not from the present one. The reset then brings back all the bars, including bar
    // 3, which only pattern 1 had moved.
    const Case cases[] = {
        {{1}, {0, -0.5f, 0.5f, 0}},
        {{2}, {-0.5f, 0, 1.5f, 0}},
        {{3}, {0, -1.5f, 0, 0.5f}},
        {{4}, {1.0f, 0, 0, -0.5f}},
        {{1, 4}, {1.0f, -0.5f, 0.5f, -0.5f}},  // patterns are not undone by the next one
        {{2, 2}, {-0.5f, 0, 1.5f, 0}},         // nor added up
        {{1, 3, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* root = GameObject::Create("Press");
        root->SetActive(false);
        auto* press = root->AddComponent<GameControlerLv266>();
        Ref<GameObject>* bars[] = {&press->Bar1, &press->Bar2, &press->Bar3, &press->Bar4};
        // The bars start at different heights so that a rise can be told from a fixed target:
        // pattern 2 must take bar 3 from 0.5 to 2.0, not to 1.5.
        for (int i = 0; i < 4; ++i) *bars[i] = Box("Bar", {i * 1.0f, i * 0.25f}, {0.8f, 1});
        root->SetActive(true);
        t.Step();
        for (int p : c.presses) {
            if (p == 0) press->Default();
            if (p == 1) press->Auto1();
            if (p == 2) press->Auto2();
            if (p == 3) press->Auto3();
            if (p == 4) press->Auto4();
            t.StepSeconds(0.6f);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR((*bars[i])->transform()->position().y, i * 0.25f + c.rise[i], 1e-3f) << "bar " << i + 1;
        GameObject::Destroy(root);
        // The bars were made without the root as parent, so destroying the root does not remove
        // them.
        for (auto* bar : bars) GameObject::Destroy(bar->Get());
        t.Step();
    }
}

class RockBalanceTest : public MechanismFixture {};

TEST_F(RockBalanceTest, TheBeamLeansThreeDegreesPerRockOfDifferenceAndEachPanTakesEight) {
    // Presses of the left (1) and right (2) buttons, the rocks counted and the beam's final turn.
    struct Case {
        std::vector<int> presses;
        int left, right;
        float angle;
    };
    // The turn is 3 · (left - right) degrees: 2 against 1 gives 3, and 0 against 3 gives -9. Nine
    // presses on one side stop at 8 rocks, so 24 and not 27.
    const Case cases[] = {
        {{1}, 1, 0, 3},
        {{1, 1, 2}, 2, 1, 3},
        {{2, 2, 2}, 0, 3, -9},
        {std::vector<int>(9, 1), 8, 0, 24},  // the ninth press adds nothing
    };
    for (const Case& c : cases) {
        GameObject* root = GameObject::Create("Balance");
        auto* balance = root->AddComponent<BaseMachineLv20>();
        balance->Bar_Machine = GameObject::Create("Beam", root->transform());
        // The presses come with no frame between them, so the beam has to end at the angle for the
        // final counts, not for the first rock.
        for (int p : c.presses) p == 1 ? balance->ButtonR1() : balance->ButtonR2();
        t.StepSeconds(0.3f);
        float z = balance->Bar_Machine->transform()->localEulerAngles().z;
        // Euler angles are read here as 0 to 360, so a lean of -9 arrives as 351 and is folded
        // back before comparing.
        EXPECT_NEAR(z > 180 ? z - 360 : z, 0, 1e-3f) << "waits for the rock to land";
        t.StepSeconds(1.2f);
        z = balance->Bar_Machine->transform()->localEulerAngles().z;
        EXPECT_EQ(balance->CountRock1, c.left);
        EXPECT_EQ(balance->CountRock2, c.right);
        EXPECT_NEAR(z > 180 ? z - 360 : z, c.angle, 1e-3f);
        GameObject::Destroy(root);
        t.Step();
    }
}

class SteelPlateTest : public MechanismFixture {};

TEST_F(SteelPlateTest, AHauledPlateFallsAgainUnlessItIsHeld) {
    // Whether the plate is held before the haul, released after it, and where it ends.
    struct Case {
        bool held;
        bool releasedAfter;
        bool up;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        GameObject* floor = Box("Floor", {0, -0.5f}, {4, 1});
        GameObject* plate = Box("Plate", {0, 3}, {1.4f, 0.5f});
        // Only vertical travel is left free, so the plate's y alone describes where it is.
        Body(plate, RigidbodyType2D::Dynamic)->SetConstraints(RigidbodyConstraints2D::FreezePositionX |
                                                               RigidbodyConstraints2D::FreezeRotation);
        GameObject* root = GameObject::Create("Crusher");
        root->SetActive(false);
        auto* crusher = root->AddComponent<GamePlayControlLv165>();
        crusher->steelPlateMachine = plate->GetComponent<Rigidbody2D>();
        // The controller wakes while the plate still hangs at y 3, the height the haul must later
        // bring it back to.
        root->SetActive(true);
        t.StepSeconds(1.5f);
        // Lying on the floor, whose top is at 0, the 0.5 high plate has its centre at 0.25.
        ASSERT_LT(plate->transform()->position().y, 0.5f) << "fell to the floor, at " << plate->transform()->position().y;
        if (c.held) crusher->StopMoveSteelPlateMachine();
        crusher->MoveSteelPlateMachineUp();
        // The 0.03 s over is kept small on purpose: a plate that is not held starts falling as
        // soon as the haul ends and would soon leave the 0.05 tolerance.
        t.StepSeconds(1.03f);  // 0.5 s before the haul, 0.5 s of it
        EXPECT_NEAR(plate->transform()->position().y, 3.0f, 0.05f) << "hauled back to where it hung";
        if (c.releasedAfter) crusher->StartMoveSteelPlateMachine();
        t.StepSeconds(1.5f);
        EXPECT_EQ(plate->transform()->position().y > 2.5f, c.up);
        for (GameObject* go : {floor, plate, root}) GameObject::Destroy(go);
        t.Step();
    }
}

}  // namespace
}  // namespace tw::test
