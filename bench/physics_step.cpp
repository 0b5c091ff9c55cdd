// Cost of the physics bridge over plain Box2D: the same worlds stepped 600 times through the engine's
// frame loop and directly. Prints the ratio bridge ÷ direct for each scene at the end.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace tw;

// One measured iteration advances a world by 600 steps of 0.02 s, which is 12 simulated seconds.
constexpr int kSteps = 600;
constexpr float kDt = 0.02f;

// ---- the scenes, described once ----

struct Edge {
    std::vector<Vector2> points;
};
struct Piece {
    enum Kind { Box, Circle, Bar, Hero } kind;
    Vector2 at;
    Vector2 size;  // box or bar size, circle radius in x
};

// The three edges meet at (-8, 0) and (8, 1) and form an open-topped basin. Bars start at y 2.5,
// boxes at 4 to 7 and circles at 9, so the loose pieces fall onto the moving bars and the floor.
void LevelScene(std::vector<Edge>& edges, std::vector<Piece>& pieces) {
    edges.push_back({{{-8, 0}, {-3, 0}, {0, -1}, {3, -1}, {8, 1}}});
    edges.push_back({{{-8, 12}, {-8, 0}}});
    edges.push_back({{{8, 1}, {8, 12}}});
    // Centres are 0.65 apart and the boxes 0.5 wide, so neighbours start 0.15 apart and none
    // overlap.
    for (int i = 0; i < 20; ++i)
        pieces.push_back({Piece::Box,
                          {-6.5f + 0.65f * static_cast<float>(i), 4.0f + static_cast<float>(i % 4)},
                          {0.5f, 0.5f}});
    for (int i = 0; i < 10; ++i)
        pieces.push_back({Piece::Circle, {-5.0f + 1.1f * static_cast<float>(i), 9.0f}, {0.25f, 0}});
    for (int i = 0; i < 4; ++i)
        pieces.push_back({Piece::Bar, {-6.0f + 4.0f * static_cast<float>(i), 2.5f}, {1.6f, 0.2f}});
    pieces.push_back({Piece::Hero, {0, 1}, {0.5f, 1.0f}});
}

void PyramidScene(std::vector<Edge>& edges, std::vector<Piece>& pieces) {
    edges.push_back({{{-20, 0}, {20, 0}}});
    const int base = 20;
    // Row 0 has 20 boxes centred from x -9.5 to 9.5, row 1 has 19 from -9 to 9, and so on up to a
    // single box: 210 in total. With centres at 0.5 + row, each unit box starts exactly on top of
    // the row below.
    for (int row = 0; row < base; ++row)
        for (int i = 0; i < base - row; ++i)
            pieces.push_back({Piece::Box,
                              {-static_cast<float>(base - row) * 0.5f + static_cast<float>(i) + 0.5f,
                               0.5f + static_cast<float>(row)},
                              {1, 1}});
}

// Kinematic bars go back and forth, the hero walks: both worlds get the same commands.
Vector2 BarVelocity(int step, int bar) {
    // The integer division flips the direction after 60 steps, or 1.2 s, so a bar travels 1.8
    // units each way. Adding the bar index sends neighbours in opposite directions: bar 0 goes
    // from -6 to -4.2 while bar 1 goes from -2 to -3.8. They pass through each other, because
    // Box2D makes no contacts between two kinematic bodies.
    return {((step / 60 + bar) % 2 == 0) ? 1.5f : -1.5f, 0};
}

// ---- through the bridge ----

struct BridgeWorld {
    // Declared first, so the engine exists before the constructor body creates objects and
    // outlives the raw pointers below, which own nothing.
    Engine engine;
    std::vector<Rigidbody2D*> bars;
    Rigidbody2D* hero = nullptr;

    explicit BridgeWorld(void (*scene)(std::vector<Edge>&, std::vector<Piece>&)) {
        // The fixed step is set to the same length as the frame passed to Engine::Frame in Step,
        // to match the single world.Step(kDt) of RawWorld.
        Time::fixedDeltaTime = kDt;
        std::vector<Edge> edges;
        std::vector<Piece> pieces;
        scene(edges, pieces);
        for (auto& e : edges)
            GameObject::Create("Ground")->AddComponent<EdgeCollider2D>()->SetPoints(e.points);
        for (auto& p : pieces) {
            GameObject* go = GameObject::Create("Piece");
            go->transform()->SetPosition(p.at);
            auto* rb = go->AddComponent<Rigidbody2D>();
            switch (p.kind) {
                case Piece::Box:
                    go->AddComponent<BoxCollider2D>()->SetSize(p.size);
                    break;
                case Piece::Circle:
                    go->AddComponent<CircleCollider2D>()->SetRadius(p.size.x);
                    break;
                case Piece::Bar:
                    rb->SetBodyType(RigidbodyType2D::Kinematic);
                    go->AddComponent<BoxCollider2D>()->SetSize(p.size);
                    bars.push_back(rb);
                    break;
                case Piece::Hero: {
                    rb->SetFreezeRotation(true);
                    // The centre is half the height above the body's origin, so this 0.5 × 1
                    // capsule spans y 0 to 1 and the hero's position is at its feet. The trigger
                    // around it is 0.55 × 1.05 and spans -0.025 to 1.025. RawWorld must use the
                    // same figures, or the two worlds would no longer be comparable.
                    go->AddComponent<CapsuleCollider2D>()->SetShape({0, 0.5f}, p.size);
                    auto* trigger = go->AddComponent<CapsuleCollider2D>();
                    trigger->SetShape({0, 0.5f}, {p.size.x * 1.1f, p.size.y * 1.05f});
                    trigger->SetIsTrigger(true);
                    hero = rb;
                    break;
                }
            }
        }
    }
    void Step(int step) {
        for (size_t i = 0; i < bars.size(); ++i) bars[i]->SetVelocity(BarVelocity(step, static_cast<int>(i)));
        // Only the horizontal speed is forced; the vertical one is passed back so that gravity
        // keeps building up. The pyramid has no hero, so the pointer stays null there.
        if (hero) hero->SetVelocity({1.0f, hero->velocity().y});
        engine.Frame(kDt);
    }
};

// ---- straight Box2D, built the way the bridge builds it ----

struct RawWorld {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> bars;
    b2Body* hero = nullptr;

    // Gives the body a mass of 1 and scales its inertia by the same factor, since inertia is
    // proportional to mass for a fixed shape. A 0.5 × 0.5 box of density 1 has mass 0.25, so its
    // inertia is multiplied by 4. The inertia must be scaled before the old mass is overwritten.
    // Call it after the last fixture, because adding one with density makes Box2D recompute the
    // mass.
    static void SetMass(b2Body* b) {
        b2MassData md;
        b->GetMassData(&md);
        md.I *= 1.0f / md.mass;
        md.mass = 1;
        b->SetMassData(&md);
    }
    // CreateFixture clones the shape, so callers can pass one from the stack and change it for the
    // next fixture, as Capsule does.
    static b2Fixture* Add(b2Body* b, const b2Shape& shape, bool sensor = false) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1;
        def.friction = 0.4f;
        def.isSensor = sensor;
        return b->CreateFixture(&def);
    }
    // Builds an upright capsule from two circles and a box. For 0.5 × 1 at y 0.5, r and half are
    // both 0.25, so the circles sit at y 0.75 and 0.25 with the box between their centres. The
    // height must exceed the width, or the box has no height.
    static void Capsule(b2Body* b, Vector2 size, float y, bool sensor) {
        float r = size.x * 0.5f, half = size.y * 0.5f - r;
        b2CircleShape c;
        c.m_radius = r;
        c.m_p.Set(0, y + half);
        Add(b, c, sensor);
        c.m_p.Set(0, y - half);
        Add(b, c, sensor);
        b2PolygonShape box;
        // Box2D gives polygons a thin skin, so the box is narrowed by that much to lie flush with
        // the circles. The lower bound of r * 0.5 keeps a very small radius from giving a zero or
        // negative width.
        float side = std::max(r - b2_polygonRadius, r * 0.5f);
        box.SetAsBox(side, half, b2Vec2(0, y), 0);
        Add(b, box, sensor);
    }

    explicit RawWorld(void (*scene)(std::vector<Edge>&, std::vector<Piece>&)) {
        world.SetAllowSleeping(true);
        std::vector<Edge> edges;
        std::vector<Piece> pieces;
        scene(edges, pieces);
        b2BodyDef sd;
        for (auto& e : edges) {
            b2Body* ground = world.CreateBody(&sd);
            std::vector<b2Vec2> pts;
            for (Vector2 p : e.points) pts.push_back({p.x, p.y});
            // A chain built with ghost vertices collides on one side only, so the same points are
            // added again in reverse order to make the ground solid from both sides.
            for (int side = 0; side < 2; ++side) {
                b2ChainShape chain;
                // The ghost vertices extend the end segments in a straight line: (-8, 0) followed
                // by (-3, 0) gives (-13, 0). They are worked out inside the loop because reversing
                // the points swaps the ends. At least two points are needed.
                b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
                b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
                chain.CreateChain(pts.data(), static_cast<int32>(pts.size()), prev, next);
                Add(ground, chain);
                std::reverse(pts.begin(), pts.end());
            }
        }
        for (auto& p : pieces) {
            b2BodyDef def;
            def.type = p.kind == Piece::Bar ? b2_kinematicBody : b2_dynamicBody;
            def.position.Set(p.at.x, p.at.y);
            def.angularDamping = 0.05f;
            def.fixedRotation = p.kind == Piece::Hero;
            b2Body* b = world.CreateBody(&def);
            switch (p.kind) {
                case Piece::Box:
                case Piece::Bar: {
                    b2PolygonShape box;
                    box.SetAsBox(p.size.x * 0.5f, p.size.y * 0.5f);
                    Add(b, box);
                    if (p.kind == Piece::Bar) bars.push_back(b);
                    break;
                }
                case Piece::Circle: {
                    b2CircleShape c;
                    c.m_radius = p.size.x;
                    Add(b, c);
                    break;
                }
                case Piece::Hero:
                    Capsule(b, p.size, 0.5f, false);
                    Capsule(b, {p.size.x * 1.1f, p.size.y * 1.05f}, 0.5f, true);
                    hero = b;
                    break;
            }
            // Static and kinematic bodies report a mass of 0, which SetMass would divide by.
            if (def.type == b2_dynamicBody) SetMass(b);
        }
    }
    void Step(int step) {
        for (size_t i = 0; i < bars.size(); ++i) {
            Vector2 v = BarVelocity(step, static_cast<int>(i));
            bars[i]->SetLinearVelocity({v.x, v.y});
        }
        // Waking the hero restarts its sleep timer, which keeps it and the bodies it touches
        // simulated.
        if (hero) {
            hero->SetLinearVelocity({1.0f, hero->GetLinearVelocity().y});
            hero->SetAwake(true);
        }
        world.Step(kDt, 8, 3);
    }
};

template <class World>
void Run(benchmark::State& state, void (*scene)(std::vector<Edge>&, std::vector<Piece>&)) {
    // Stepping changes the world, so each iteration starts from a newly built one. Building and
    // destroying it happen while the timer is paused, which leaves the 600 steps as the measured
    // work.
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(scene);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) world->Step(i);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    // The step count is divided by the elapsed time and then inverted, giving time per step: 6,000
    // steps in 0.6 s is 10,000 per second, or 0.0001 s each.
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// RatioReporter::Finalize looks up results by the names of these four functions. After a rename it
// would find no time and print no ratio for that scene.
void BM_Level_Bridge(benchmark::State& s) {
    Run<BridgeWorld>(s, LevelScene);
}
void BM_Level_Box2D(benchmark::State& s) {
    Run<RawWorld>(s, LevelScene);
}
void BM_Pyramid_Bridge(benchmark::State& s) {
    Run<BridgeWorld>(s, PyramidScene);
}
void BM_Pyramid_Box2D(benchmark::State& s) {
    Run<RawWorld>(s, PyramidScene);
}
BENCHMARK(BM_Level_Bridge)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level_Box2D)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Pyramid_Bridge)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Pyramid_Box2D)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints bridge ÷ Box2D for each scene once every run has finished.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Inside this class Run means the reporter's result type, not the template function above.
    // Times are stored under the bare function name, because the full run name also carries
    // settings such as the minimum time.
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median when the run is repeated, the single run otherwise.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians_[name] = r.GetAdjustedCPUTime();
            } else if (r.run_type == Run::RT_Iteration) {
                times_[name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* scene : {"Level", "Pyramid"}) {
            double bridge = Time(std::string("BM_") + scene + "_Bridge");
            double raw = Time(std::string("BM_") + scene + "_Box2D");
            // A scene lacks a time when one of its two runs was filtered out or failed, and then
            // there is nothing to divide. Both times are in milliseconds, as set at registration,
            // so the ratio has no unit.
            if (bridge <= 0 || raw <= 0) continue;
            std::printf("%-8s bridge / Box2D = %.3f (CPU time)\n", scene, bridge / raw);
        }
    }

private:
    // Prefers the median over a single run, and returns 0 for a name that was not recorded.
    double Time(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }
    std::map<std::string, double> times_, medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
