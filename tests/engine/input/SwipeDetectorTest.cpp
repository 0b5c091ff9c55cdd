/*
 * Drives swipe detection with simulated pointer input and checks the directions and velocities
 * that come out. One test hands deltas straight to the static classifier; the others share a
 * fixture that builds a camera, a detector and two colliders, then plays a drag as a press, some
 * moves and a release with an engine step after each. Reports arrive through a subscribed callback
 * that fills seen and velocity, so the checks read those once the release has been stepped.
 * Positions are in screen pixels, while the minimum length is in centimetres.
 */
#include "engine/input/SwipeDetector.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

// A delta exactly on a diagonal counts as vertical when four directions are allowed, so (100, 100)
// is Up and not Right. With eight, a diagonal takes over beyond 22.5° from an axis: (100, 30) lies
// at 16.7° and stays Right.
TEST(SwipeDetectorTest, DirectionsOfADelta) {
    using D = SwipeDirection;
    struct Case {
        Vector2 delta;
        D four, eight;
    };
    const std::vector<Case> cases = {
        {{100, 0}, D::Right, D::Right},
        {{-100, 0}, D::Left, D::Left},
        {{0, 100}, D::Up, D::Up},
        {{0, -100}, D::Down, D::Down},
        {{100, 100}, D::Up, D::UpRight},
        {{-100, 100}, D::Up, D::UpLeft},
        {{100, -100}, D::Down, D::DownRight},
        {{-100, -100}, D::Down, D::DownLeft},
        {{100, 30}, D::Right, D::Right},
        {{100, 50}, D::Right, D::UpRight},  // 26.6° is past 22.5°
        {{-30, -100}, D::Down, D::Down},
        {{0, 0}, D::None, D::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwipeDetector::Classify(c.delta, false), c.four) << c.delta.x << ", " << c.delta.y;
        EXPECT_EQ(SwipeDetector::Classify(c.delta, true), c.eight) << c.delta.x << ", " << c.delta.y;
    }
}

class SwipeDetectorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
        detector = cam->AddComponent<SwipeDetector>();
        detector->minSwipeLength = 1;  // 28.3 screen pixels at the fallback 72 dpi
        // A draggable mechanism on layer 9 around world (0, 0), a plain one on layer 10 at (2, 0).
        for (auto [name, layer, x] : {std::tuple{"Slider", 9, 0.0f}, std::tuple{"Crate", 10, 2.0f}}) {
            GameObject* go = GameObject::Create(name);
            go->SetLayer(layer);
            go->transform()->SetPosition({x, 0, 0});
            go->AddComponent<BoxCollider2D>();
        }
        detector->ignoreLayers = 1u << 9;
        SwipeDetector::Subscribe([this](SwipeDirection d, Vector2 v) {
            seen.push_back(d);
            velocity = v;
        });
        t.Step();
    }
    // The press takes one step and the moves take frames - 1 more, so the release comes that many
    // frames after the press. With 6 frames at 60 a second this is 0.1 s, the time the velocity
    // check divides by.
    void Swipe(Vector2 from, Vector2 to, int frames = 6) {
        Input::PointerDown(from);
        t.Step();
        for (int i = 1; i < frames; ++i) {
            Input::PointerMove(from + (to - from) * (static_cast<float>(i) / frames));
            t.Step();
        }
        Input::PointerUp(to);
        t.Step();
    }

    test::TestEngine t;
    SwipeDetector* detector = nullptr;
    std::vector<SwipeDirection> seen;
    Vector2 velocity;
};

TEST_F(SwipeDetectorFixture, ReportsLongEnoughSwipesWithTheirVelocity) {
    EXPECT_NEAR(detector->DotsPerCentimetre(), 72 / 2.54f, 1e-4f);
    Swipe({540, 500}, {740, 500});  // 200 pixels right over 6 frames
    ASSERT_EQ(seen, std::vector<SwipeDirection>{SwipeDirection::Right});
    EXPECT_NEAR(velocity.x, 200 / (6 / 60.0f), 1);
    EXPECT_NEAR(velocity.y, 0, 1e-3f);
    Swipe({540, 500}, {540, 520});  // 0.7 cm: too short
    // The delta (-140, 400) is 19.3° off vertical, so it is Up under four-way and eight-way
    // classification alike.
    Swipe({540, 500}, {400, 900});
    EXPECT_EQ(seen, (std::vector<SwipeDirection>{SwipeDirection::Right, SwipeDirection::Up}));
    // One centimetre is 72 / 2.54 = 28.346 pixels, so these two lengths lie just either side of
    // the limit.
    EXPECT_TRUE(detector->IsSwipe({0, 0}, {28.35f, 0}));
    EXPECT_FALSE(detector->IsSwipe({0, 0}, {28.3f, 0}));
}

TEST_F(SwipeDetectorFixture, IgnoresDragsFromIgnoredLayersTheInterfaceAndWhenSwitchedOff) {
    // The camera shows 10 units over 1920 pixels, 192 to the unit, so the crate at x 2 is 384
    // pixels right of the centre.
    const Vector2 onSlider{540, 960}, onCrate{540 + 384, 960};
    Swipe(onSlider, onSlider + Vector2{-300, 0});
    EXPECT_TRUE(seen.empty()) << "a drag that begins on an ignored layer";
    Swipe(onCrate, onCrate + Vector2{-300, 0});
    EXPECT_EQ(seen, std::vector<SwipeDirection>{SwipeDirection::Left}) << "other layers still swipe";
    // Ending on an ignored collider does not matter, only where it began.
    Swipe(onSlider + Vector2{300, 300}, onSlider);
    EXPECT_EQ(seen.size(), 2u);

    seen.clear();
    GameObject* panel = GameObject::Create("Panel");
    const int test = Engine::Get().System<InputSystem>().AddInterfaceHitTest(
        0, [panel](Vector2 p) { return p.y > 1500 ? panel : nullptr; });
    Swipe({540, 1600}, {900, 1600});
    EXPECT_TRUE(seen.empty()) << "a drag that begins on the interface";
    Engine::Get().System<InputSystem>().RemoveInterfaceHitTest(test);

    detector->SetEnabled(false);
    Swipe({540, 500}, {900, 500});
    EXPECT_TRUE(seen.empty()) << "switched off";
    EXPECT_EQ(SwipeDetector::instance(), nullptr);
    detector->SetEnabled(true);
    // The callback subscribed in SetUp is still in force here: switching the detector off and on
    // does not drop subscribers.
    Swipe({540, 500}, {900, 500});
    EXPECT_EQ(seen, std::vector<SwipeDirection>{SwipeDirection::Right});
}

}  // namespace
}  // namespace tw
