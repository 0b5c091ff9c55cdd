/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a local
 * position and a rectangle, and back again. The tests change one side, such as the transform, an
 * offset, the parent's size or the parent itself, and then read the other side. Most readings come
 * straight after the change, so the values must be up to date without a layout pass; where LayOut
 * is called, it either applies the canvas scale or proves that a pass does not undo the result.
 * World positions are screen pixels, with y pointing up.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasSystem.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tw {
namespace {

using test::MakeCanvas;
using test::MakeRect;

// A failure is reported at these lines rather than at the caller, so the text in what is needed to
// tell which case broke.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

struct LayoutCase {
    const char* name;
    // The size is the parent's size times the anchor span, plus sizeDelta; anchoredPosition is the
    // distance from the anchor point to the child's pivot. With anchors 0 to 1 and a delta of -40,
    // a 400 wide parent gives a width of 360.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 wantLocal;  // pivot relative to the parent's pivot
    Rect wantRect;      // relative to its own pivot
};

// A 400 × 200 parent centred on the canvas; each case places a child in it.
TEST(RectTransformTest, AnchorsAndPivotsPlaceTheRectangle) {
    test::TestEngine t;
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    RectTransform* parent =
        MakeRect(canvas, "Parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    // Positions count from the parent's centre, so its lower-left corner is (-200, -100) and an
    // offset of (10, 20) lands on (-190, -80). When the anchors are apart, the pivot also picks
    // the point between them: in the last case x = -200 + 0.25 × 400 + 5 = -95, and the rectangle
    // starts a quarter of its width to the left, at -100.
    const LayoutCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {0, 0}, {-50, -25, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-190, -80}, {0, 0, 100, 50}},
        {"upper-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {190, 80},
         {-100, -50, 100, 50}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -20},
         {0, 0},
         {-180, -90, 360, 180}},
        {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 60}, {0, 90}, {-200, -60, 400, 60}},
        {"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {80, 40}, {-180, 70}, {0, -40, 80, 40}},
        {"stretched, pivot off-centre",
         {0, 0},
         {1, 0},
         {0.25f, 0},
         {5, 0},
         {0, 30},
         {-95, -100},
         {-100, 0, 400, 30}},
    };
    for (const LayoutCase& c : cases) {
        // The children of earlier cases stay under the same parent; this is harmless because a
        // child's place depends on the parent's rectangle, not on its siblings.
        RectTransform* rt =
            MakeRect(parent, c.name, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        const Vector3 local = rt->transform()->localPosition();
        EXPECT_NEAR(local.x, c.wantLocal.x, 1e-3f) << c.name;
        EXPECT_NEAR(local.y, c.wantLocal.y, 1e-3f) << c.name;
        ExpectRect(rt->rect(), c.wantRect, c.name);
        // Moving the transform moves the anchored position with it, and back.
        rt->transform()->SetLocalPosition({local.x + 7, local.y - 3, 0});
        // The anchored position is worked out from the moved transform: the lower-left case goes
        // from (10, 20) to (17, 17).
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x + 7, 1e-3f) << c.name;
        EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y - 3, 1e-3f) << c.name;
    }
}

TEST(RectTransformTest, WorldCornersAreScreenPixels) {
    test::TestEngine t;
    // SetSize takes screen pixels as they are. SetOutputSize with the same numbers would lead to a
    // canvas scale of 1, as CanvasTest shows.
    Screen::SetSize(540, 960);  // half the reference: canvas scale 0.5
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "TopRight", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100});
    // Applies the canvas scale for the new screen size before world corners are read.
    Engine::Get().System<CanvasSystem>().LayOut();
    // The upper-right corner is the screen's corner less 40 × 0.5 pixels, (520, 940), and the 200
    // × 100 size halves to 100 × 50.
    const auto c = rt->GetWorldCorners();
    // Lower-left, upper-left, upper-right, lower-right.
    const Vector2 want[4] = {{420, 890}, {420, 940}, {520, 940}, {520, 890}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, want[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(c[i].y, want[i].y, 1e-3f) << "corner " << i;
    }
    ExpectRect(rt->ScreenRect(), {420, 890, 100, 50}, "screen rect");
}

TEST(RectTransformTest, OffsetsAndSizeKeepTheOtherEdge) {
    test::TestEngine t;
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect(canvas, "Parent", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {400, 200});
    RectTransform* rt = MakeRect(parent, "Fill", {0, 0}, {1, 1}, {.5f, .5f}, {}, {0, 0});
    // Moves only the lower-left corner. The size and the anchored position both have to change for
    // that, or the opposite corner would shift, which the next two checks rule out.
    rt->SetOffsetMin({20, 10});
    EXPECT_NEAR(rt->offsetMax().x, 0, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().y, 0, 1e-3f);
    rt->SetOffsetMax({-30, -5});
    // Width 400 - 20 - 30 = 350 and height 200 - 10 - 5 = 185. The origin is minus half of each
    // because the rectangle is given relative to its centred pivot.
    ExpectRect(rt->rect(), {-175, -92.5f, 350, 185}, "after offsets");
    EXPECT_NEAR(rt->offsetMin().x, 20, 1e-3f);
    EXPECT_NEAR(rt->offsetMin().y, 10, 1e-3f);
    // The anchors stay stretched over the 400 wide parent, so a width of 100 needs a size delta of
    // -300, not 100.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
}

TEST(RectTransformTest, ParentResizeKeepsAnchoredPositions) {
    test::TestEngine t;
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect(canvas, "Parent", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {400, 200});
    RectTransform* child = MakeRect(parent, "Child", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    RectTransform* grandchild = MakeRect(child, "Grandchild", {0, 0}, {1, 1}, {.5f, .5f}, {}, {-10, -10});
    // The parent's corner is now (300, 150) from its centre, and the child's pivot sits 10 inside
    // it, at (290, 140).
    parent->SetSizeDelta({600, 300});
    // Pinned to the parent's new upper-right corner at once, with the tree below it.
    EXPECT_NEAR(child->transform()->localPosition().x, 290, 1e-3f);
    EXPECT_NEAR(child->transform()->localPosition().y, 140, 1e-3f);
    EXPECT_NEAR(child->anchoredPosition().x, -10, 1e-3f);
    // Two levels below the resized parent. A size delta of -10 on a stretched rectangle with a
    // centred pivot leaves 5 units on each side, hence the last 5 in both sums.
    const Vector3 corner = grandchild->GetWorldCorners()[2];
    EXPECT_NEAR(corner.x, 540 + 300 - 10 - 5, 1e-3f);
    EXPECT_NEAR(corner.y, 960 + 150 - 10 - 5, 1e-3f);
}

TEST(RectTransformTest, ReparentingKeepsAnchorsOrWorldPosition) {
    test::TestEngine t;
    Canvas* canvas = MakeCanvas();
    RectTransform* a = MakeRect(canvas, "A", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300});
    RectTransform* b = MakeRect(canvas, "B", {1, 1}, {1, 1}, {1, 1}, {-100, -100}, {300, 300});
    RectTransform* icon = MakeRect(a, "Icon", {1, 1}, {1, 1}, {.5f, .5f}, {-20, -20}, {40, 40});
    // A ends at (400, 400) and the icon's pivot is 20 inside that corner, at (380, 380).
    const Vector3 before = icon->transform()->position();

    // Kept world position (a flying icon changing parent mid-flight).
    icon->transform()->SetParent(b->transform(), true);
    const Vector3 kept = icon->transform()->position();
    EXPECT_NEAR(kept.x, before.x, 1e-3f);
    EXPECT_NEAR(kept.y, before.y, 1e-3f);
    // A layout pass places the icon from its anchored position, so a stale (-20, -20) would make
    // it jump to B's corner here.
    Engine::Get().System<CanvasSystem>().LayOut();
    EXPECT_NEAR(icon->transform()->position().x, before.x, 1e-3f);

    // Kept anchored position (a template placed under a new parent).
    icon->SetAnchoredPosition({-20, -20});
    // With false the anchored position is kept and the world position follows the new parent. Back
    // under A, (-20, -20) is the starting point again, so the saved position serves as the
    // expected value.
    icon->transform()->SetParent(a->transform(), false);
    EXPECT_NEAR(icon->anchoredPosition().x, -20, 1e-3f);
    EXPECT_NEAR(icon->transform()->position().x, before.x, 1e-3f);
    EXPECT_NEAR(icon->transform()->position().y, before.y, 1e-3f);
}

TEST(RectTransformTest, SiblingOrderIsDrawOrderAndHitOrder) {
    test::TestEngine t;
    Canvas* canvas = MakeCanvas();
    Image* back = test::MakeImage(canvas, "Back", {}, {200, 200});
    Image* front = test::MakeImage(canvas, "Front", {}, {200, 200});
    auto& ui = Engine::Get().System<CanvasSystem>();
    const Vector2 centre{540, 960};
    EXPECT_EQ(ui.Raycast(centre), front->gameObject());
    // The first sibling is drawn first and so ends up below the others.
    front->rectTransform()->SetAsFirstSibling();
    EXPECT_EQ(ui.Raycast(centre), back->gameObject());
    // Collect lists graphics from bottom to top, the reverse of the order in which a raycast
    // prefers them. The size is asserted first because the lines after it index the list.
    const auto& items = ui.Collect();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic, front);
    EXPECT_EQ(items[1].graphic, back);
}

}  // namespace
}  // namespace tw
