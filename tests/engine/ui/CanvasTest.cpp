/*
 * Checks how a root canvas picks its scale from the screen size, and which canvas wins where
 * several overlap. The scale is read both through a laid-out canvas and straight from the static
 * ScaleFor, which needs no engine. Stacking is observed through CanvasSystem::Raycast: the object
 * it returns at a point is the topmost one there, so sorting order, enabling and nesting can be
 * tested without drawing. In the other tests a TestEngine must exist before a canvas is made,
 * because the canvases and the CanvasSystem belong to the running engine. The last test carries a
 * canvas through two scene loads and taps a button on it.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tw {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;

struct ScreenCase {
    const char* name;
    int outputWidth, outputHeight;  // the real picture; Screen turns it into screen pixels
    // 0 fits the width and 1 fits the height; values between blend the two.
    float match;
    float wantScale;
    Vector2 wantCanvas;  // canvas units
};

// A corner badge pinned 40 units inside the top-right corner must stay there on every screen, and the
// reference layout must keep its proportions.
TEST(CanvasTest, ScalesTheReferenceLayoutToTheScreen) {
    const ScreenCase cases[] = {
        {"reference phone", 1080, 1920, 0, 1, {1080, 1920}},
        {"small window", 540, 960, 0, 1, {1080, 1920}},
        {"tall phone", 1080, 2340, 0, 1, {1080, 2340}},
        {"tablet, fit width", 1536, 2048, 0, 4.0f / 3.0f, {1080, 1440}},
        {"tablet, fit height", 1536, 2048, 1, 1, {1440, 1920}},
    };
    for (const ScreenCase& c : cases) {
        // A new engine for each case, so no canvas from the case before is left in the layout.
        test::TestEngine t;
        Screen::SetOutputSize(c.outputWidth, c.outputHeight);
        Canvas* canvas = MakeCanvas();
        canvas->matchWidthOrHeight = c.match;
        RectTransform* badge = MakeRect(canvas, "Badge", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {100, 100});
        t.Step();
        // Read back rather than taken from the case, because SetOutputSize does not keep the
        // numbers it gets: 1536 × 2048 becomes a screen of 1440 × 1920, which is the 1080 × 1440
        // canvas times 4/3.
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        EXPECT_NEAR(canvas->scaleFactor(), c.wantScale, 1e-4f) << c.name;
        const Rect r = canvas->GetComponent<RectTransform>()->rect();
        EXPECT_NEAR(r.width, c.wantCanvas.x, 0.01f) << c.name;
        EXPECT_NEAR(r.height, c.wantCanvas.y, 0.01f) << c.name;
        // Index 2 is the upper-right corner. The badge has its pivot there too, so the 40 unit
        // inset applies to this corner directly: at scale 4/3 it is 53.3 pixels, giving x = 1440 -
        // 53.3 = 1386.7.
        const Vector3 corner = badge->GetWorldCorners()[2];
        EXPECT_NEAR(corner.x, w - 40 * c.wantScale, 0.01f) << c.name;
        EXPECT_NEAR(corner.y, h - 40 * c.wantScale, 0.01f) << c.name;
        EXPECT_NEAR(badge->ScreenRect().width, 100 * c.wantScale, 0.01f) << c.name;
    }
}

// A plain average of the two fits, 2 and 0.5, would give 1.25; averaging their logarithms makes
// doubling and halving cancel out.
TEST(CanvasTest, ScaleBlendsWidthAndHeightInLogSpace) {
    // Twice as wide and half as tall as the reference: halfway between the two fits is scale 1.
    EXPECT_NEAR(Canvas::ScaleFor({2160, 960}, {1080, 1920}, 0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(Canvas::ScaleFor({2160, 960}, {1080, 1920}, 0), 2.0f, 1e-5f);
    EXPECT_NEAR(Canvas::ScaleFor({2160, 960}, {1080, 1920}, 1), 0.5f, 1e-5f);
    // A zero size would otherwise give a scale of 0, and its logarithm is not finite, so the
    // result must be exactly 1.
    EXPECT_EQ(Canvas::ScaleFor({0, 0}, {1080, 1920}, 0), 1.0f);  // no screen yet
}

TEST(CanvasTest, CanvasesDrawAndTakeTapsBySortingOrder) {
    test::TestEngine t;
    auto& ui = Engine::Get().System<CanvasSystem>();
    Canvas* popups = MakeCanvas("Popups", 0);
    Canvas* rating = MakeCanvas("Rating", 5);
    Image* panel = MakeImage(popups, "Panel", {}, {800, 800});
    Image* stars = MakeImage(rating, "Stars", {}, {400, 400});
    const Vector2 centre{540, 960};
    EXPECT_EQ(ui.Raycast(centre), stars->gameObject());
    // The panel spans x 140 to 940 and the stars 340 to 740, so x = 840 lies on the panel alone.
    EXPECT_EQ(ui.Raycast({540 + 300, 960}), panel->gameObject());  // outside the upper one
    // No step runs between this change and the next raycast: a new order must count at once.
    rating->sortingOrder = -1;
    EXPECT_EQ(ui.Raycast(centre), panel->gameObject());
    rating->sortingOrder = 5;
    rating->SetEnabled(false);
    EXPECT_EQ(ui.Raycast(centre), panel->gameObject());
    rating->SetEnabled(true);
    EXPECT_EQ(ui.Raycast(centre), stars->gameObject());
    // Equal orders: the canvas enabled later is on top.
    rating->sortingOrder = 0;
    EXPECT_EQ(ui.Raycast(centre), stars->gameObject());
    // Turning the canvas off and on makes it the one enabled last, which is what decides between
    // equal orders.
    popups->SetEnabled(false);
    popups->SetEnabled(true);
    EXPECT_EQ(ui.Raycast(centre), panel->gameObject());
}

TEST(CanvasTest, NestedCanvasDrawsWithItsRootUnlessItSortsItself) {
    test::TestEngine t;
    auto& ui = Engine::Get().System<CanvasSystem>();
    Canvas* root = MakeCanvas("Root", 0);
    // Anchors from corner to corner with no size delta make the holder fill the root canvas, so
    // Inner and Cover share the same centre.
    RectTransform* holder = MakeRect(root, "Holder", {0, 0}, {1, 1}, {.5f, .5f}, {}, {});
    Canvas* nested = holder->gameObject()->AddComponent<Canvas>();
    Image* inner = MakeImage(holder, "Inner", {}, {300, 300});
    Image* cover = MakeImage(root, "Cover", {}, {300, 300});  // a later sibling of Holder
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(ui.Raycast({540, 960}), cover->gameObject());
    // Until now Inner was drawn at Holder's place in the root, under Cover. With its own sorting
    // the nested canvas competes as a whole, and order 1 beats the root's 0.
    nested->overrideSorting = true;
    nested->sortingOrder = 1;
    EXPECT_EQ(ui.Raycast({540, 960}), inner->gameObject());
    EXPECT_FLOAT_EQ(nested->scaleFactor(), root->scaleFactor());
}

TEST(CanvasTest, KeptCanvasWorksAfterSceneChange) {
    test::TestEngine t;
    Canvas* canvas = MakeCanvas("UiRoot");
    Engine::Get().DontDestroyOnLoad(canvas->gameObject());
    Image* img = MakeImage(canvas, "Play", {0, -300}, {400, 160});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
    t.Step();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Beta"));
    t.Step();
    // Stops the test if the canvas is gone, since img and button live under it and would dangle in
    // the lines below.
    ASSERT_TRUE(Ref<Canvas>(canvas));
    test::Tap(t, test::CentreOf(img->rectTransform()));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tw
