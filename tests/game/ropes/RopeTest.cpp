// Verlet ropes: they hang at their rest length, stay pinned, fall free when cut, and the pointer
// rope follows the pointer.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "game/ropes/Rope.h"
#include "game/ropes/RopeBridge.h"
#include "tests/game/mechanisms/MechanismFixture.h"

namespace tw::test {
namespace {

using RopeTest = MechanismFixture;

// Drops z, so rope points, which are 2D, can be compared with an object's world position.
Vector2 At(const GameObject* go) {
    const Vector3 p = go->transform()->position();
    return {p.x, p.y};
}

// The object stays inactive while the components are added and the fields filled in, so by the
// time it is switched on the rope already has both end points, its point count and its spacing.
RopeBridge* MakeBridge(GameObject* start, GameObject* end, int segments, float segLen) {
    GameObject* go = GameObject::Create("Rope");
    go->SetActive(false);
    go->AddComponent<LineRenderer>();
    auto* rope = go->AddComponent<RopeBridge>();
    rope->StartPoint = start;
    rope->EndPoint = end;
    rope->segmentLength = segments;
    rope->ropeSegLen = segLen;
    go->SetActive(true);
    return rope;
}

GameObject* Point(const char* name, Vector2 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    return go;
}

TEST_F(RopeTest, BridgeSettlesIntoACurveWithItsSegmentsAtRestLength) {
    GameObject* a = Point("A", {-1, 2});
    GameObject* b = Point("B", {1, 2});
    RopeBridge* rope = MakeBridge(a, b, 30, 0.1f);  // 2.9 units of rope over 2 units
    t.StepSeconds(6);
    // The vector must hold one entry per point, so 30 points make 29 gaps, and 29 * 0.1 gives the
    // 2.9 units of rope.
    const auto& s = rope->ropeSegments;
    ASSERT_EQ(s.size(), 30u);
    // The start is held to 1e-5 but the far end only to 0.02, so a small residual error is
    // accepted at the end.
    EXPECT_NEAR((s.front().posNow - At(a)).magnitude(), 0, 1e-5f);
    EXPECT_NEAR((s.back().posNow - At(b)).magnitude(), 0.0f, 0.02f);
    for (size_t i = 0; i + 1 < s.size(); ++i)
        EXPECT_NEAR((s[i + 1].posNow - s[i].posNow).magnitude(), 0.1f, 0.01f) << i;
    // It sags: the middle hangs well below the ends, and the line is drawn through the points.
    EXPECT_LT(s[15].posNow.y, 1.5f);
    auto* line = rope->GetComponent<LineRenderer>();
    ASSERT_EQ(line->positionCount(), 30);
    EXPECT_NEAR(line->GetPosition(15).y, s[15].posNow.y, 1e-6f);
    EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
}

TEST_F(RopeTest, ClearedEndFallsFreeBelowTheStartAndTheStartDragsTheRope) {
    GameObject* a = Point("A", {0, 2});
    GameObject* b = Point("B", {2, 2});
    RopeBridge* rope = MakeBridge(a, b, 10, 0.2f);
    t.StepSeconds(3);
    rope->SetEndPointNull();
    t.StepSeconds(20);  // swings down and slows
    // A reference, not a copy: the checks after the start has moved read the current positions
    // through it.
    const auto& s = rope->ropeSegments;
    EXPECT_NEAR(s.back().posNow.x, 0, 0.5f);
    // Ten points have nine gaps of 0.2, so the rope is 1.8 long and hanging straight down would
    // put its tip at y = 0.2. The limit of 0.8 leaves room for swing that remains.
    EXPECT_LT(s.back().posNow.y, 2 - 1.2f);  // hangs below its start
    EXPECT_NEAR((s.front().posNow - At(a)).magnitude(), 0, 1e-5f);

    a->transform()->SetPosition({3, 2, 0});
    t.Step(2);  // within a physics step or two
    EXPECT_NEAR((s.front().posNow - At(a)).magnitude(), 0, 1e-5f);
    // The second point has a rest distance of 0.2 from the start at x = 3, so about 2.8 is the
    // farthest it should lag; 2.5 shows it was dragged along from x near 0.
    EXPECT_GT(s[1].posNow.x, 2.5f);
}

TEST_F(RopeTest, EndsFartherApartThanTheRopeKeepItStretched) {
    GameObject* a = Point("A", {-1, 0});
    GameObject* b = Point("B", {1, 0});
    RopeBridge* rope = MakeBridge(a, b, 10, 0.05f);  // 0.45 units of rope over 2
    t.StepSeconds(2);
    // Overstretched between two ends at y = 0, the rope has no slack to sag with, so each point
    // must stay within 0.05 of the straight line.
    for (const RopeSegment& seg : rope->ropeSegments) EXPECT_NEAR(seg.posNow.y, 0, 0.05f);
    EXPECT_NEAR(rope->ropeSegments.front().posNow.x, -1, 1e-5f);
}

TEST_F(RopeTest, PointerRopeHangsFromThePointer) {
    // The pointer goes down and a step runs before the rope is created, so the rope has a pointer
    // position to start from.
    Input::PointerDown(ScreenOf(1, 1));
    t.Step();
    GameObject* go = GameObject::Create("Trail");
    go->AddComponent<LineRenderer>();
    auto* rope = go->AddComponent<ropes::Rope>();
    t.Step();
    ASSERT_EQ(rope->ropeSegments.size(), 35u);
    EXPECT_NEAR(rope->ropeSegments[3].posNow.x, 1, 1e-3f);
    // Point 3 is three gaps of 0.25 below the pointer, which makes 0.75.
    EXPECT_NEAR(rope->ropeSegments[3].posNow.y, 1 - 0.75f, 0.05f);

    Input::PointerMove(ScreenOf(-2, 0));
    t.StepSeconds(0.1f);
    EXPECT_NEAR(rope->ropeSegments.front().posNow.x, -2, 1e-4f);
    EXPECT_NEAR(rope->ropeSegments.front().posNow.y, 0, 1e-4f);
    EXPECT_NEAR((rope->ropeSegments[1].posNow - rope->ropeSegments[0].posNow).magnitude(), 0.25f, 0.02f);
    EXPECT_EQ(rope->GetComponent<LineRenderer>()->positionCount(), 35);
}

}  // namespace
}  // namespace tw::test
