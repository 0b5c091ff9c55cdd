/*
 * Checks a tap area that plants a flag on a solid surface near the tap and passes the tap's world
 * point to its listeners. The fixture builds one area and one hidden flag, and each test lays its
 * own surfaces. Presses arrive directly through PressAt or as simulated pointer input, after a
 * step has run with the surfaces in place. The table test reuses the same flag and area for its
 * rows, so it resets both before each press.
 */
#include "game/mechanisms/SnailTouch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "game/mechanisms/FlagController.h"
#include "tests/game/mechanisms/MechanismFixture.h"

namespace tw::test {
namespace {

constexpr int kGroundLayer = 6;

enum class Layout { Floor, Ceiling, WallRight, WallLeft };

// A 6 × 6 area around the origin; the flag starts hidden far away. The surfaces inside the area
// are laid out per case: a floor at y −2 with a gap from x 1 to 2, a ceiling at y 2, or a wall at
// either side.
class SnailTouchTest : public MechanismFixture {
protected:
    SnailTouchTest() {
        GameObject* flagObject = GameObject::Create("Flag");
        flagObject->transform()->SetPosition({9, 9, 0});
        flag = flagObject->AddComponent<FlagController>();
        // LayerHit is a bit mask, not a layer number: 1 << 6 is 64. The area's layer 7 would be
        // bit 128, so the area is not in the mask.
        flag->LayerHit = 1u << kGroundLayer;
        flagObject->SetActive(false);
        GameObject* area = Box("Area", {0, 0}, {6, 6}, true);
        area->SetLayer(7);
        touch = area->AddComponent<SnailTouch>();
        touch->flagController = flag;
    }
    // Returns what it created so that the caller can destroy it before laying the next case.
    std::vector<GameObject*> Lay(Layout layout) {
        auto solid = [](const char* name, Vector2 at, Vector2 size) {
            GameObject* go = Box(name, at, size);
            go->SetLayer(kGroundLayer);
            return go;
        };
        switch (layout) {
            case Layout::Floor:
                // The left piece covers x −3 to 1 and the right one x 2 to 3. Both tops are at
                // −2.25 + 0.25 = −2.
                return {solid("FloorLeft", {-1, -2.25f}, {4, 0.5f}),
                        solid("FloorRight", {2.5f, -2.25f}, {1, 0.5f})};
            case Layout::Ceiling:
                return {solid("Ceiling", {0, 2.25f}, {6, 0.5f})};
            case Layout::WallRight:
                // The inner face is at 2.6 − 0.15 = 2.45, which is the x expected of a flag
                // planted here.
                return {solid("Wall", {2.6f, 0}, {0.3f, 6})};
            case Layout::WallLeft:
                return {solid("Wall", {-2.6f, 0}, {0.3f, 6})};
        }
        return {};
    }
    Vector3 FlagAt() const { return flag->transform()->position(); }
    FlagController* flag = nullptr;
    SnailTouch* touch = nullptr;
};

TEST_F(SnailTouchTest, MeasuresItsAreaWhenCreated) {
    EXPECT_EQ(touch->positionColider, Vector2(0, 0));
    // The size is kept as half extents, so the 6 × 6 box measures 3 × 3.
    EXPECT_EQ(touch->sizeColider, Vector2(3, 3));
}

TEST_F(SnailTouchTest, PlantsTheFlagOnTheSurfaceTheProbeMeets) {
    struct Case {
        const char* name;
        Layout layout;
        // A listener on X plants on a floor or ceiling and keeps the tap's x; one on Y plants on a
        // wall and keeps the tap's y.
        bool listenX, listenY, wallTop, wallRight;
        Vector2 tap;
        bool planted;
        Vector2 expected;
    };
    const Case cases[] = {
        {"floor below the tap", Layout::Floor, true, false, false, false, {-1, 0.5f}, true, {-1, -2}},
        {"ceiling above with IsWallTop",
         Layout::Ceiling,
         true,
         false,
         true,
         false,
         {-1, -0.5f},
         true,
         {-1, 2}},
        {"over the gap: no surface", Layout::Floor, true, false, false, false, {1.5f, 0}, false, {9, 9}},
        {"X listener wins over Y", Layout::Floor, true, true, false, false, {-0.5f, 1}, true, {-0.5f, -2}},
        {"wall on the right", Layout::WallRight, false, true, false, true, {0, 0.5f}, true, {2.45f, 0.5f}},
        {"wall on the left", Layout::WallLeft, false, true, false, false, {0, 0.5f}, true, {-2.45f, 0.5f}},
        {"no listener, no flag", Layout::Floor, false, false, false, false, {0, 0}, false, {9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that plants nothing expects the flag still at (9, 9), so an earlier row's position
        // must not linger.
        flag->transform()->SetPosition({9, 9, 0});
        flag->gameObject()->SetActive(false);
        touch->clickEventMoveX.RemoveAllListeners();
        touch->clickEventMoveY.RemoveAllListeners();
        // The listeners do nothing; their presence alone decides the direction of the probe.
        if (c.listenX) touch->clickEventMoveX.AddListener([](float) {});
        if (c.listenY) touch->clickEventMoveY.AddListener([](float) {});
        touch->IsWallTop = c.wallTop;
        touch->IsWallRight = c.wallRight;
        std::vector<GameObject*> solids = Lay(c.layout);
        t.Step();
        touch->PressAt(c.tap);
        EXPECT_EQ(flag->gameObject()->activeSelf(), c.planted);
        EXPECT_NEAR(FlagAt().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(FlagAt().y, c.expected.y, 1e-3f);
        for (GameObject* g : solids) Object::Destroy(g);
        // Lets the destroyed surfaces go before the next row, where they could catch its probe.
        t.Step();
    }
}

TEST_F(SnailTouchTest, ATapSendsTheWorldPointAtEveryPress) {
    std::vector<float> xs, ys;
    touch->clickEventMoveX.AddListener([&](float x) { xs.push_back(x); });
    touch->clickEventMoveY.AddListener([&](float y) { ys.push_back(y); });
    Lay(Layout::Floor);
    t.Step();
    for (int i = 0; i < 2; ++i) {
        // Input takes screen coordinates, while the listeners are expected to receive the world
        // point.
        Input::PointerDown(ScreenOf(-1.2f, 0.8f));
        t.Step();
        Input::PointerUp(ScreenOf(-1.2f, 0.8f));
        t.Step();
    }
    ASSERT_EQ(xs.size(), 2u);
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_NEAR(xs[1], -1.2f, 1e-3f);
    EXPECT_NEAR(ys[1], 0.8f, 1e-3f);
    // Both events have listeners here, so X wins again: the flag keeps x −1.2 and drops to the
    // floor's top.
    EXPECT_NEAR(FlagAt().x, -1.2f, 1e-3f);
    EXPECT_NEAR(FlagAt().y, -2.0f, 1e-3f);
}

}  // namespace
}  // namespace tw::test
