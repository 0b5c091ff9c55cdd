/*
 * Sends agents through small physics scenes and checks the route, the arrival and the refusals.
 * Box colliders form the walls, a NavArea bounds the walkable ground, and a NavAgent plans inside
 * the SetDestination call and then walks as the engine is stepped. The agent's two events raise
 * the fixture's reached and invalid counters, which tell arrival from failure. The last two tests
 * move a kinematic bar into or out of a gap while the agent is under way, so that the route has to
 * be judged again.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace tw::test {
namespace {

class NavAgentTest : public PhysicsTest {
protected:
    // A 10 × 10 area around the origin with agents of radius 0.3.
    NavArea* Area(std::vector<Vector2> polygon = {}) {
        auto* a = Make("Area", {0, 0})->AddComponent<NavArea>();
        a->area = std::move(polygon);
        return a;
    }
    // The listeners are added before the agent gets a destination, so no outcome is missed.
    NavAgent* Agent(Vector2 at) {
        auto* agent = Make("Bee", at)->AddComponent<NavAgent>();
        agent->OnDestinationReached.AddListener([this] { ++reached; });
        agent->OnDestinationInvalid.AddListener([this] { ++invalid; });
        return agent;
    }
    static Vector2 At(NavAgent* a) {
        const Vector3 p = a->transform()->position();
        return {p.x, p.y};
    }
    int reached = 0, invalid = 0;
};

TEST_F(NavAgentTest, WalksAroundAWallToItsDestination) {
    Box(Make("Wall", {0, -1}), {0.4f, 8});  // from y −5 to 3: the way round is over the top
    Area();
    NavAgent* agent = Agent({-3, -2});
    bool found = false;
    EXPECT_TRUE(agent->SetDestination({3, -2}, [&](bool ok) { found = ok; }));
    // The answer comes before SetDestination returns, so found can be read without a step in
    // between.
    EXPECT_TRUE(found);
    float highest = -10;
    for (int frame = 0; frame < 60 * 10 && reached == 0; ++frame) {
        t.Step(1);
        const Vector2 p = At(agent);
        highest = std::max(highest, p.y);
        // The wall's half width is 0.2 and the agent's radius 0.3, so below the wall's top its
        // centre belongs at least 0.5 from x 0. The limit of 0.45 leaves 0.05 of slack.
        ASSERT_FALSE(std::fabs(p.x) < 0.2f + 0.25f && p.y < 3.0f) << "walked into the wall at " << p.x << ", " << p.y;
    }
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(invalid, 0);
    EXPECT_GT(highest, 3.0f);
    EXPECT_NEAR(At(agent).x, 3, 0.05f);
    EXPECT_NEAR(At(agent).y, -2, 0.05f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LE(agent->velocity().magnitude(), agent->speed + 1e-3f);
}

TEST_F(NavAgentTest, RefusesAPointNoWayLeadsTo) {
    // A closed pen around (3, 0).
    Box(Make("PenL", {2, 0}), {0.2f, 2.2f});
    Box(Make("PenR", {4, 0}), {0.2f, 2.2f});
    Box(Make("PenT", {3, 1}), {2.2f, 0.2f});
    Box(Make("PenB", {3, -1}), {2.2f, 0.2f});
    Area();
    NavAgent* agent = Agent({-3, 0});
    bool answered = false, found = true;
    EXPECT_FALSE(agent->SetDestination({3, 0}, [&](bool ok) { answered = true, found = ok; }));
    EXPECT_TRUE(answered);
    EXPECT_FALSE(found);
    EXPECT_EQ(invalid, 0) << "raised from the agent's update, not inside the call";
    t.Step(30);
    // Thirty frames have passed and the count is 1, so a refusal is raised once and not again on
    // later updates.
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(reached, 0);
    EXPECT_NEAR(At(agent).x, -3, 1e-4f);
    // Outside the area altogether is refused as well.
    EXPECT_FALSE(agent->SetDestination({40, 0}));
    t.Step(2);
    EXPECT_EQ(invalid, 2);
}

TEST_F(NavAgentTest, PolygonAreaStopsAndDisablingHolds) {
    // An L-shaped corridor with no obstacle layers: the corner has to be turned.
    NavArea* area = Area({{-4, -4}, {4, -4}, {4, -2}, {-2, -2}, {-2, 4}, {-4, 4}});
    // The polygon alone now shapes the route. The straight line from (3, -3) to (-3, 3) runs
    // through (0, 0), which is outside the L.
    area->obstacleLayers = 0;
    NavAgent* agent = Agent({3, -3});
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->SetDestination({-3, 3}));
    EXPECT_GE(agent->path().size(), 2u) << "a straight line would leave the corridor";
    t.Step(20);
    agent->SetEnabled(false);
    const Vector2 held = At(agent);
    t.Step(20);
    // The first leg runs mostly along x, so an unchanged x is enough to show that the agent stood
    // still.
    EXPECT_EQ(At(agent).x, held.x);
    agent->SetEnabled(true);
    agent->isStopped = true;
    t.Step(20);
    EXPECT_EQ(At(agent).x, held.x);
    agent->isStopped = false;
    t.Step(60 * 8);
    // No new destination was set after the pauses, so the agent kept its goal through being
    // disabled and stopped.
    EXPECT_EQ(reached, 1);
    // At 3.5 units a second one frame covers 0.058, so the agent can halt up to about a frame past
    // the 0.5 line; the tolerance is just above that.
    EXPECT_NEAR(Vector2::Distance(At(agent), {-3, 3}), 0.5f, 0.06f);
}


// A wall along x = 0 with a gap at y = 0 (1.5 wide) that a kinematic bar on layer 7 can shut.
struct Gate {
    GameObject* bar;
    void Shut() { bar->transform()->SetPosition(Vector2{0, 0}); }
    // At y 30 the bar is far outside the area and blocks nothing.
    void Open() { bar->transform()->SetPosition(Vector2{0, 30}); }
};

TEST_F(NavAgentTest, ABarShutOnTheWayStopsTheAgentUnlessTheAreaIgnoresItsLayer) {
    struct Case {
        uint32_t movingLayers;
        bool stopped;
    };
    for (const Case c : {Case{1u << 7, true}, Case{0, false}}) {
        SCOPED_TRACE(c.movingLayers);
        Clear();
        // The counters belong to the fixture, so without this the second case would start from the
        // first one's totals.
        reached = invalid = 0;
        // Both walls run past the area's edges at y ±5, so the gap is the one way across and
        // shutting it leaves no detour.
        Box(Make("WallLow", {0, -3.25f}), {0.4f, 5});  // y −5.75 … −0.75
        Box(Make("WallHigh", {0, 3.25f}), {0.4f, 5});  // y 0.75 … 5.75
        GameObject* bar = Make("Bar", {0, 30});
        bar->SetLayer(7);
        Body(bar, RigidbodyType2D::Kinematic);
        // Centred on the gap, the bar spans y -0.8 to 0.8 and overlaps both wall ends at ±0.75, so
        // no slit stays open.
        Box(bar, {0.4f, 1.6f});
        Gate gate{bar};
        Area()->movingObstacleLayers = c.movingLayers;
        NavAgent* agent = Agent({-3, 0});
        ASSERT_TRUE(agent->SetDestination({3, 0}));
        // Eighteen frames at 3.5 units a second cover about 1.05, which puts the agent near x
        // -1.95, still short of the gap.
        t.Step(18);
        ASSERT_LT(At(agent).x, -0.8f);
        gate.Shut();
        float furthest = -10;
        for (int frame = 0; frame < 60 * 4; ++frame) {
            t.Step(1);
            furthest = std::max(furthest, At(agent).x);
        }
        EXPECT_EQ(invalid, c.stopped ? 1 : 0);
        EXPECT_EQ(reached, c.stopped ? 0 : 1);
        if (c.stopped) EXPECT_LT(furthest, -0.2f) << "went into the shut bar";
    }
}

TEST_F(NavAgentTest, ABarOpenedOnTheWayGivesTheShorterPath) {
    // A wall from y −5 to 3 whose gap at y 0 starts shut: the way round is over the top.
    Box(Make("WallLow", {0, -3.25f}), {0.4f, 5});         // y −5.75 … −0.75
    Box(Make("WallHigh", {0, 1.875f}), {0.4f, 2.25f});  // y 0.75 … 3
    GameObject* bar = Make("Bar", {0, 0});
    bar->SetLayer(7);
    Body(bar, RigidbodyType2D::Kinematic);
    Box(bar, {0.4f, 1.6f});
    Gate gate{bar};
    Area()->movingObstacleLayers = 1u << 7;
    NavAgent* agent = Agent({-3, 0});
    ASSERT_TRUE(agent->SetDestination({3, 0}));
    // Passing 0.3 clear of the wall's top corners takes about 4.14 + 1 + 4.14 = 9.28 units,
    // against 6 straight through the gap.
    const float roundTheTop = agent->remainingDistance();
    EXPECT_GT(roundTheTop, 9.0f) << "the bar is shut: the way is over the wall";
    gate.Shut();  // already shut: nothing changes
    t.Step(10);
    // Ten frames take off at most 0.58 and another 1 is slack, so the limit stays above 7.4. A
    // route through the gap would fall below it.
    EXPECT_GT(agent->remainingDistance(), roundTheTop - 10 * 3.5f / 60 - 1.0f);
    gate.Open();
    t.Step(1);
    EXPECT_LT(agent->remainingDistance(), 6.5f) << "planned again through the open gap";
    t.Step(60 * 4);
    EXPECT_EQ(reached, 1);
    EXPECT_NEAR(At(agent).x, 3, 0.05f);
}

}  // namespace
}  // namespace tw::test
