// Creatures turned in the level file: they draw and collide turned, and the ones that are sent
// somewhere keep their turn and their size when they face about.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/ContentLoader.h"
#include "game/creatures/Snails.h"
#include "tests/game/mechanisms/MainSceneFixture.h"
#include "tests/support/Probe.h"

namespace tw::test {
namespace {

class TurnedCreaturesTest : public MainSceneFixture {
protected:
    // Builds a scene text into the active scene and wakes it, as a level loads.
    static void Build(const std::string& text) {
        std::vector<std::string> errors;
        Scene* scene = Engine::Get().activeScene();
        ASSERT_TRUE(ContentLoader::BuildScene(Json::parse(text), "scenes/Test.json", scene, errors)) << errors[0];
        for (GameObject* g : std::vector<GameObject*>(scene->GetRootGameObjects())) g->FinishLoad();
    }
    // Where the art's front (its skeleton's +x) points in the world, as drawn.
    static Vector2 Front(const GameObject* go) {
        const Matrix2D m = go->GetComponentInChildren<SkeletonAnimation>()->ToWorld();
        return {m.a, m.b};
    }
};

// Every creature and monster template with a skeleton, placed twice in one scene: as it is and
// turned a quarter. After a frame of physics each skeleton of the turned one draws a quarter turn
// from its twin, and each of its colliders is its twin's box on end.
TEST_F(TurnedCreaturesTest, EveryCreatureTemplateTurnedInTheLevelFileDrawsAndCollidesTurned) {
    std::vector<std::string> templates;
    for (const char* folder : {"prefabs/creatures", "prefabs/monsters"})
        for (const auto& file : std::filesystem::directory_iterator(Content::Root() / folder)) {
            std::ifstream in(file.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("\"SkeletonAnimation\"") != std::string::npos)
                templates.push_back(std::string(folder) + "/" + file.path().stem().string());
        }
    ASSERT_GT(templates.size(), 10u);
    for (const std::string& templ : templates) {
        SCOPED_TRACE(templ);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        // Far apart and high up, so that neither meets the other or anything of the main scene.
        Build(R"({ "objects": [
          { "name": "Upright", "prefab": ")" + templ + R"(", "position": [-40, 40] },
          { "name": "Turned", "prefab": ")" + templ + R"(", "position": [40, 40], "rotation": 90 } ] })");
        t.Step();
        GameObject* upright = GameObject::Find("Upright");
        GameObject* turned = GameObject::Find("Turned");
        ASSERT_TRUE(upright && turned);
        EXPECT_NEAR(turned->transform()->eulerAngles().z, 90, 0.01f) << "the body sync kept the turn";

        const auto uprightArt = upright->GetComponentsInChildren<SkeletonAnimation>(true);
        const auto turnedArt = turned->GetComponentsInChildren<SkeletonAnimation>(true);
        ASSERT_EQ(uprightArt.size(), turnedArt.size());
        for (size_t i = 0; i < uprightArt.size(); ++i) {
            const Matrix2D u = uprightArt[i]->ToWorld(), r = turnedArt[i]->ToWorld();
            EXPECT_NEAR(r.a, -u.b, 1e-4f) << uprightArt[i]->gameObject()->name();
            EXPECT_NEAR(r.b, u.a, 1e-4f) << uprightArt[i]->gameObject()->name();
        }
        const auto uprightBoxes = upright->GetComponentsInChildren<Collider2D>(true);
        const auto turnedBoxes = turned->GetComponentsInChildren<Collider2D>(true);
        ASSERT_EQ(uprightBoxes.size(), turnedBoxes.size());
        for (size_t i = 0; i < uprightBoxes.size(); ++i) {
            const Rect u = uprightBoxes[i]->bounds(), r = turnedBoxes[i]->bounds();
            EXPECT_NEAR(r.width, u.height, 0.02f) << uprightBoxes[i]->gameObject()->name();
            EXPECT_NEAR(r.height, u.width, 0.02f) << uprightBoxes[i]->gameObject()->name();
        }
    }
}

// A post from y 0 to y 2.6 at x 0, a lift snail clinging to each side of it, both placed at 0.8 of
// their size; a plate turned onto the left face at the top, pressed by the left snail (its tag)
// and, with nothing listening for its release, down for good once pressed.
constexpr const char* kPost = R"({ "objects": [
  { "name": "Top", "position": [0, 2] },
  { "name": "Pressed", "components": [ { "type": "Probe" } ] },
  { "name": "Bottom", "position": [0, 0.4] },
  { "name": "Left", "prefab": "prefabs/creatures/LiftSnail", "position": [-0.1, 0.4], "rotation": 90, "scale": 0.8,
    "set": { "SnailLv12": { "PossMove1": "@Top", "PossMove2": "@Bottom" } } },
  { "name": "Right", "prefab": "prefabs/creatures/LiftSnail", "position": [0.1, 0.4], "rotation": -90, "scale": 0.8,
    "set": { "SnailLv12": { "PossMove1": "@Top", "PossMove2": "@Bottom" } } },
  { "name": "Plate", "prefab": "prefabs/mechanisms/RedButtonTrigger", "position": [-0.1, 2.3], "rotation": 90,
    "set": { "RedButtonTrigger": { "AddTagTrigger": [ "@Left" ],
      "clickEventDown": [ { "target": "@Pressed", "op": "Probe.Ping" } ] } } }
] })";

TEST_F(TurnedCreaturesTest, LiftSnailsOnEitherSideOfAPostClimbHeadFirstKeepingTheirTurnAndSize) {
    Build(kPost);
    t.Step();
    auto* left = GameObject::Find("Left")->GetComponent<SnailLv12>();
    auto* right = GameObject::Find("Right")->GetComponent<SnailLv12>();
    auto* pressed = GameObject::Find("Pressed")->GetComponent<Probe>();
    EXPECT_TRUE(pressed->calls.empty()) << "the snails start clear of the plate";

    struct Trip {
        const char* name;
        void (SnailLv12::*order)();
        float toY;
        float frontY;  // the sign of the art's front along y while it crawls: head first
    };
    for (const Trip& trip : {Trip{"up", &SnailLv12::SnailMove_1, 2, 1},
                             Trip{"down", &SnailLv12::SnailMove_2, 0.4f, -1}}) {
        SCOPED_TRACE(trip.name);
        for (SnailLv12* snail : {left, right}) (snail->*trip.order)();
        t.StepSeconds(0.5f + SnailLv12::TripSeconds + 0.2f);
        for (SnailLv12* snail : {left, right}) {
            SCOPED_TRACE(snail->gameObject()->name());
            const Transform* at = snail->transform();
            EXPECT_FLOAT_EQ(at->position().y, trip.toY);
            EXPECT_NEAR(Front(snail->gameObject()).y, trip.frontY * 0.8f, 1e-4f);
            EXPECT_NEAR(Front(snail->gameObject()).x, 0, 1e-4f);
            EXPECT_FLOAT_EQ(std::abs(at->localScale().x), 0.8f);
            EXPECT_FLOAT_EQ(at->localScale().y, 0.8f);
        }
        EXPECT_NEAR(left->transform()->eulerAngles().z, 90, 0.01f);
        EXPECT_NEAR(right->transform()->eulerAngles().z, 270, 0.01f);
        EXPECT_EQ(pressed->calls.size(), 1u) << "pressed once, by the left snail at the top";
    }
}

// The tap-to-target snail turned onto a post, sent along y, faces the way it goes on either side.
TEST_F(TurnedCreaturesTest, ATurnedSnailSentAlongYFacesTheWayItGoes) {
    Build(R"({ "objects": [
      { "name": "Left", "prefab": "prefabs/creatures/Snail", "position": [-0.1, 0], "rotation": 90 },
      { "name": "Right", "prefab": "prefabs/creatures/Snail", "position": [0.1, 0], "rotation": -90 } ] })");
    t.Step();
    for (const char* name : {"Left", "Right"}) {
        SCOPED_TRACE(name);
        GameObject* go = GameObject::Find(name);
        auto* snail = go->GetComponent<SnailLv11>();
        snail->SnailMoveY(1);
        EXPECT_GT(Front(go).y, 0.99f);
        t.StepSeconds(0.2f);
        snail->SnailMoveY(-1);
        EXPECT_LT(Front(go).y, -0.99f);
    }
}

}  // namespace
}  // namespace tw::test
