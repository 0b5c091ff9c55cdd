/*
 * Checks how collider outlines become physics shapes, and how colliders, bodies, materials and
 * physics settings are read from content. The shape tests change the points of one collider and
 * ask it for its shape count and for points inside and outside. The content tests first write a
 * small content folder, start an engine on it and build objects from JSON, so the files must be
 * there before the engine is.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/reflect/ContentLoader.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace tw::test {
namespace {

using ShapeTest = PhysicsTest;

TEST_F(ShapeTest, ConcavePolygonIsSplitIntoConvexPieces) {
    GameObject* go = Make("L", {0, 0});
    auto* poly = go->AddComponent<PolygonCollider2D>();
    // An L: the notch at the top right must stay empty.
    poly->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    // The corner at (1, 1) turns inwards, so no single convex piece can cover the L.
    EXPECT_GE(poly->shapeCount(), 2);
    EXPECT_TRUE(poly->OverlapPoint({2.5f, 0.5f}));
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 2.5f}));
    // This point is inside the bounding box of the L but outside its outline.
    EXPECT_FALSE(poly->OverlapPoint({2, 2}));
    // Clockwise and with many points on a circle: same area, pieces of at most 8 points.
    std::vector<Vector2> ring;
    for (int i = 0; i < 20; ++i) {
        // The minus sign makes the ring run clockwise.
        float a = -2 * Mathf::PI * static_cast<float>(i) / 20;
        ring.push_back({std::cos(a), std::sin(a)});
    }
    poly->SetPoints(ring);
    // A polygon of 20 points divides into 18 triangles, and a piece of 8 points covers at most 6
    // of them, so at least 3 pieces are needed.
    EXPECT_GE(poly->shapeCount(), 3);
    EXPECT_TRUE(poly->OverlapPoint({0, 0}));
    EXPECT_TRUE(poly->OverlapPoint({0.9f, 0}));
    EXPECT_FALSE(poly->OverlapPoint({1.05f, 0}));
    // Two paths, two solid areas.
    poly->SetPath(1, {{5, 0}, {6, 0}, {6, 1}});
    // There was only path 0, so setting path 1 added a second one next to the ring.
    EXPECT_EQ(poly->pathCount(), 2);
    EXPECT_TRUE(poly->OverlapPoint({5.8f, 0.3f}));
    // Degenerate outlines make no shape rather than a stray box.
    poly->SetPathCount(1);
    // Three points on a line enclose no area. The second path had to go first, or its triangle
    // would still count as a shape.
    poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(poly->shapeCount(), 0);
}

TEST_F(ShapeTest, EdgePointsRewrittenEveryFrame) {
    GameObject* laser = Make("Laser", {0, 0});
    auto* edge = laser->AddComponent<EdgeCollider2D>();
    edge->SetIsTrigger(true);
    GameObject* hero = Make("Hero", {3, 0});
    Body(hero)->SetGravityScale(0);
    Circle(hero, 0.3f);
    hero->AddComponent<ContactLog>();
    for (int i = 0; i < 30; ++i) {  // the beam grows towards the hero
        // The end point is given twice, so a segment of no length is part of every update, and in
        // the first frame all three points coincide. The hero's near edge is at x 2.7, which the
        // beam passes at i = 14 with 2.8.
        edge->SetPoints({{0, 0}, {0.2f * static_cast<float>(i), 0}, {0.2f * static_cast<float>(i), 0}});
        Steps(1);
    }
    // Rewriting the points must not end and restart the contact: one enter for the whole run, with
    // no exits between.
    EXPECT_EQ(ContactLog::journal, (std::vector<std::string>{"Hero.TriggerEnter(Laser)"}));
    edge->SetPoints({{0, 0}, {0, 0}});  // nothing left of it
    Steps(1);
    EXPECT_EQ(edge->shapeCount(), 0);
    // Losing the shape counts as leaving it, so the exit is still reported.
    EXPECT_EQ(ContactLog::Count("Hero.TriggerExit(Laser)"), 1);
}

// Content in a folder of its own, for material and settings files.
class ContentShapeTest : public ::testing::Test {
protected:
    // The folder is written by Root() while root_ is set up, before the engine starts on it.
    ContentShapeTest() : root_(Root()), t(root_.string()) {}
    // This body runs before the members are destroyed, so the engine is still up when the folder
    // goes.
    ~ContentShapeTest() override { std::filesystem::remove_all(root_); }
    static std::filesystem::path Root() {
        // The process id keeps test processes that run side by side out of each other's folder.
        auto root =
            std::filesystem::temp_directory_path() / ("tw_physics_content_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "physics");
        std::filesystem::create_directories(root / "settings");
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete when the engine reads it.
        std::ofstream(root / "physics" / "Ice.json") << R"({"friction": 0.02, "bounciness": 0.1})";
        std::ofstream(root / "physics" / "Broken.json") << R"({"friction": "slippery"})";
        std::ofstream(root / "settings" / "physics.json")
            << R"({"gravity": [0, -5], "ignoreCollisions": [["Default", 7]], "queriesHitTriggers": false})";
        return root;
    }
    // Returns null when nothing was built; the reasons are then in errors.
    GameObject* Build(const std::string& json, std::vector<std::string>& errors) {
        GameObject* go = ContentLoader::BuildTemplate(Json::parse(json), "test.json", nullptr,
                                                      Engine::Get().activeScene(), errors);
        if (go) go->FinishLoad();
        return go;
    }
    // Must stay declared above t: members are set up in this order, and the engine needs the path.
    std::filesystem::path root_;
    TestEngine t;
};

TEST_F(ContentShapeTest, ComponentsAndSettingsComeFromContent) {
    std::vector<std::string> errors;
    // The material is given in both allowed forms: by file name on the body and written out on the
    // capsule.
    GameObject* go = Build(R"({"name": "Hero", "position": [1, 2], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "constraints": "FreezeRotation", "gravityScale": 0.5,
         "sharedMaterial": "Ice"},
        {"type": "CapsuleCollider2D", "size": [0.4, 1.2], "offset": [0, 0.6], "direction": "Vertical",
         "isTrigger": true, "sharedMaterial": {"friction": 1, "bounciness": 0}},
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}]})",
                           errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* rb = go->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->gravityScale(), 0.5f);
    ASSERT_TRUE(rb->sharedMaterial());
    EXPECT_NEAR(rb->sharedMaterial()->friction(), 0.02f, 1e-6f);
    auto* capsule = go->GetComponent<CapsuleCollider2D>();
    EXPECT_TRUE(capsule->isTrigger());
    // The object is at y 2, the offset adds 0.6 and half the height takes 0.6 away, which leaves
    // 2.0.
    EXPECT_NEAR(capsule->bounds().yMin(), 2.0f, 0.03f);
    EXPECT_EQ(capsule->attachedRigidbody(), rb);
    EXPECT_EQ(Physics2D::gravity().y, -5);
    // The settings name one layer by name and one by number; "Default" is layer 0.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 7));
    EXPECT_FALSE(Physics2D::queriesHitTriggers);
    // The same material file is one shared material.
    std::string error;
    // Compares pointers, so loading the name again must give the same object, not an equal one.
    EXPECT_EQ(PhysicsMaterial2D::Load("Ice", error), rb->sharedMaterial());
    // A clone reads back what the original wrote.
    GameObject* copy = Instantiate(go);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Rigidbody2D>()->sharedMaterial(), rb->sharedMaterial());
    // The written-out material has no file, so the clone must carry its values over.
    EXPECT_NEAR(copy->GetComponent<CapsuleCollider2D>()->sharedMaterial()->friction(), 1.0f, 1e-6f);
    EXPECT_EQ(copy->GetComponent<PolygonCollider2D>()->points().size(), 3u);
    // The settings file turned this static switch off, and tests that run later in the process
    // expect it on.
    Physics2D::queriesHitTriggers = true;
}

TEST_F(ContentShapeTest, BadMaterialsAreErrorsThatNameTheProblem) {
    struct Case {
        const char* material;
        const char* says;
    };
    // Each material is JSON text pasted into the object, hence the inner quotes. The path with
    // ".." leads to a file that does exist, so it is the form of the name that gets refused.
    for (Case c : {Case{R"("Missing")", "not found"}, Case{R"("Broken")", "Broken.json"},
                   Case{R"("../settings/physics")", "not a plain name"}, Case{R"({"grip": 1})", "grip"},
                   Case{"3", "material name"}}) {
        std::vector<std::string> errors;
        Build(std::string(R"({"name": "X", "components": [{"type": "BoxCollider2D", "sharedMaterial": )") +
                  c.material + "}]}",
              errors);
        ASSERT_FALSE(errors.empty()) << c.material;
        EXPECT_NE(errors.front().find(c.says), std::string::npos) << errors.front();
        // The first error must name the field as well as the cause.
        EXPECT_NE(errors.front().find("sharedMaterial"), std::string::npos) << errors.front();
    }
}

}  // namespace
}  // namespace tw::test
