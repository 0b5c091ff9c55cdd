/*
 * Checks how a camera maps between screen pixels and world units, how the logical screen size
 * follows from the output size, and which camera counts as the main one. Screen is shared static
 * state, so the tests make a TestEngine before they set it, and cameras are built through one
 * helper.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

// Half the view's height in world units is given by size, so 6.4 shows 12.8 units from bottom to
// top.
Camera* MakeCamera(const char* name, Vector3 at, float size, const char* tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
}

TEST(CameraTest, ScreenAndWorldRoundTripAtThreeAspects) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1080, 1920}, Case{1080, 2340}, Case{1440, 1920}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        test::TestEngine t;
        Screen::SetSize(c.width, c.height);
        // The camera stands off the origin so that a mapping which forgot its position would fail.
        Camera* cam = MakeCamera("Main Camera", {2, -1, -10}, 6.4f);
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(cam->aspect(), aspect);

        // The corners of the screen are the corners of the view.
        const Vector3 lowerLeft = cam->ScreenToWorldPoint({0, 0, 10});
        // At 1080 x 1920 the aspect is 0.5625, so half the width is 3.6 and the left edge lies at
        // 2 - 3.6 = -1.6.
        EXPECT_NEAR(lowerLeft.x, 2 - 6.4f * aspect, 1e-4f);
        EXPECT_NEAR(lowerLeft.y, -1 - 6.4f, 1e-4f);
        // The z passed in is the distance in front of the camera: -10 + 10 = 0.
        EXPECT_NEAR(lowerLeft.z, 0, 1e-5f);
        const Vector3 upperRight =
            cam->ScreenToWorldPoint({static_cast<float>(c.width), static_cast<float>(c.height), 0});
        EXPECT_NEAR(upperRight.x, 2 + 6.4f * aspect, 1e-4f);
        EXPECT_NEAR(upperRight.y, -1 + 6.4f, 1e-4f);

        const Vector3 centre = cam->WorldToScreenPoint({2, -1, 0});
        EXPECT_NEAR(centre.x, c.width * 0.5f, 1e-3f);
        EXPECT_NEAR(centre.y, c.height * 0.5f, 1e-3f);
        EXPECT_NEAR(centre.z, 10, 1e-5f);

        for (Vector3 p : {Vector3{0.3f, 4.2f, 0}, Vector3{-3.1f, -6, 0}, Vector3{5.5f, 0.01f, 0}}) {
            const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-4f);
            EXPECT_NEAR(back.y, p.y, 1e-4f);
            EXPECT_NEAR(back.z, p.z, 1e-4f);
        }
        // A screen pixel is the same size in x and y.
        const Vector3 oneRight = cam->ScreenToWorldPoint({1, 0, 0});
        const Vector3 oneUp = cam->ScreenToWorldPoint({0, 1, 0});
        EXPECT_NEAR(oneRight.x - lowerLeft.x, oneUp.y - lowerLeft.y, 1e-5f);
    }
}

TEST(CameraTest, ScreenSizeFitsTheReferenceInsideAnyOutput) {
    struct Case {
        int outW, outH;
        Vector2 screen;
    };
    // The smaller side that fits is kept at the reference: 720 x 1560 grows by 1.5 to 1080 x 2340,
    // while 600 x 600 needs 3.2 to reach 1920 in height.
    for (const Case c :
         {Case{540, 960, {1080, 1920}}, Case{1080, 1920, {1080, 1920}}, Case{1080, 2340, {1080, 2340}},
          Case{720, 1560, {1080, 2340}}, Case{1440, 1920, {1440, 1920}}, Case{600, 600, {1920, 1920}}}) {
        SCOPED_TRACE(std::to_string(c.outW) + " x " + std::to_string(c.outH));
        EXPECT_EQ(Screen::ScreenSizeForOutput(c.outW, c.outH), c.screen);
    }
    test::TestEngine t;
    Screen::SetOutputSize(540, 960, 96);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_FLOAT_EQ(Screen::outputScale(), 0.5f);
    EXPECT_FLOAT_EQ(Screen::dpi(), 192);  // a physical inch spans twice as many screen pixels
    Screen::SetDpi(0);
    // A dpi of 0 falls back to 72, about 28.3 dots per centimetre.
    EXPECT_NEAR(Screen::DotsPerCentimetre(), 72 / 2.54f, 1e-4f);
}

TEST(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    test::TestEngine t;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First", {}, 5);
    Camera* tagged = MakeCamera("Tagged", {}, 5, "MainCamera");
    Camera* later = MakeCamera("Later", {}, 5);
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), later);
    Object::Destroy(later->gameObject());
    t.Step();
    // One camera is now disabled, one sits on an inactive object and one is destroyed, so none is
    // left to choose.
    EXPECT_EQ(Camera::main(), nullptr);

    tagged->SetEnabled(true);
    first->gameObject()->SetActive(true);
    first->depth = 3;
    tagged->depth = -2;
    const std::vector<Camera*> order = Camera::allCameras();
    ASSERT_EQ(order.size(), 2u);
    // Lower depth comes first: -2 before 3, although the other camera was created earlier.
    EXPECT_EQ(order[0], tagged);
    EXPECT_EQ(order[1], first);
}

}  // namespace
}  // namespace tw
