/*
 * Checks how the view adapts to the screen's shape, which background belongs to a level, and how
 * objects are pinned to the view's edges. The camera tests start an engine, set the screen size,
 * create a tagged camera and then compare the result with numbers worked out from the aspect
 * ratio. The screen size is shared state, so those tests put 1080 x 1920 back when they end.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "game/core/AnchorsPosition.h"
#include "game/core/GameManager.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

Camera* MakeCamera(float halfHeight) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Camera>();
    camera->orthographicSize = halfHeight;
    return camera;
}

TEST(ScreenFitting, NarrowScreensKeepTheVisibleHalfWidth) {
    struct Case {
        int width, height;
        float expected;
    };
    // At 1080 x 1920 a half height of 6.4 shows a half width of 6.4 * 1080 / 1920 = 3.6. A 1080 x
    // 2400 screen needs 3.6 * 2400 / 1080 = 8.0 to show as much, while the wider 1440 x 1920 stays
    // at 6.4.
    for (Case c : {Case{1080, 2400, 8.0f}, Case{1080, 1920, 6.4f}, Case{1440, 1920, 6.4f}, Case{1080, 2340, 7.8f}}) {
        test::TestEngine t;
        Screen::SetSize(c.width, c.height);
        Camera* camera = MakeCamera(6.4f);
        GameManager::SetCamera();
        EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-3) << c.width << "x" << c.height;
    }
    Screen::SetSize(1080, 1920);
}

TEST(ScreenFitting, BackgroundBandsByLevel) {
    // Each band is 25 levels wide, and the pairs test both of its ends: 24 is still band 0, 25 is
    // already band 1.
    const std::pair<int, int> cases[] = {{0, 0}, {24, 0}, {25, 1}, {49, 1}, {50, 2}, {74, 2}, {75, 3}, {99, 3}};
    for (auto [level, band] : cases) EXPECT_EQ(GameManager::BackGroundIndex(level), band) << level;
}

TEST(ScreenFitting, AnchorsPinObjectsToTheView) {
    test::TestEngine t;
    Screen::SetSize(900, 1950);  // 9 : 19.5
    Camera* camera = MakeCamera(6.4f);
    camera->transform()->SetPosition({1, 2, -10});
    GameObject* pinned = GameObject::Create("Pinned");
    GameObject* host = GameObject::Create("Anchors");
    auto* anchors = host->AddComponent<AnchorsPosition>();
    anchors->Reset();
    anchors->anchorsObjects.push_back({AnchorsType::Top_Right, pinned->transform(), {-0.5f, -0.5f, 3}});
    t.Step();
    // About 2.954, so the top right corner is at (3.954, 8.4) and the pinned object belongs at
    // (3.454, 7.9).
    float halfWidth = 6.4f * 900.0f / 1950.0f;
    Vector3 p = pinned->transform()->position();
    EXPECT_NEAR(p.x, 1 + halfWidth - 0.5f, 1e-4);
    EXPECT_NEAR(p.y, 2 + 6.4f - 0.5f, 1e-4);
    // The offset's z is used as the world z: the camera stands at -10 and adds nothing.
    EXPECT_NEAR(p.z, 3, 1e-6);
    // The editing aid reads the offsets back.
    anchors->anchorsObjects[0].originPosition = {};
    // The offset was zeroed just before, so -0.5 can only come from the object's place relative to
    // its anchor.
    anchors->GetOriginPositionFollowAnchors();
    EXPECT_NEAR(anchors->anchorsObjects[0].originPosition.x, -0.5f, 1e-4);
    const std::pair<AnchorsType, Vector2> table[] = {
        {AnchorsType::Bottom_Left, {1 - halfWidth, 2 - 6.4f}}, {AnchorsType::Center_Left, {1 - halfWidth, 2}},
        {AnchorsType::Center_Top, {1, 2 + 6.4f}},            {AnchorsType::Center_Bot, {1, 2 - 6.4f}},
        {AnchorsType::Bottom_Right, {1 + halfWidth, 2 - 6.4f}}};
    for (auto [type, expected] : table) {
        Vector2 a = AnchorsPosition::AnchorPoint(*camera, type);
        EXPECT_NEAR(a.x, expected.x, 1e-4);
        EXPECT_NEAR(a.y, expected.y, 1e-4);
    }
    Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace tw
