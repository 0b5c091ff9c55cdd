/*
 * Checks that the dim layer's mesh and its hit test agree on where the hole is. DimScreen builds a
 * button with the overlay above it; the tests then set, reshape or clear the hole and look at both
 * sides: Mesh and Area measure what is dimmed, Hit tells who receives a tap. A point inside the
 * hole must reach the button, and a dimmed point must stop at the overlay. A TestEngine has to be
 * created before a DimScreen, whose member initialisers already create objects in it.
 */
#include "engine/ui/DimOverlay.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tw {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;

// A button under a full-screen dim layer, as a tutorial shows it.
struct DimScreen {
    // Members are initialised in the order they are declared, and that order matters: the overlay
    // is created after the button, so it is the later sibling and lies on top. Swapping them would
    // let the button take taps even without a hole.
    Canvas* canvas = MakeCanvas();
    Image* button = MakeImage(canvas, "Play", {100, -200}, {300, 200});
    RectTransform* overlayRect = MakeRect(canvas, "Dim", {0, 0}, {1, 1}, {.5f, .5f}, {}, {});
    DimOverlay* overlay = overlayRect->gameObject()->AddComponent<DimOverlay>();

    GameObject* Hit(Vector2 p) { return Engine::Get().System<CanvasSystem>().Raycast(p); }
    // Calls OnPopulateMesh directly, so the geometry can be checked with no painter and reflects
    // the overlay's settings at this moment.
    UiMesh Mesh() {
        UiMesh m;
        overlay->OnPopulateMesh(m, overlayRect->rect(), Color{0, 0, 0, 0.6f});
        return m;
    }
    // Area covered by the mesh's triangles, canvas units squared.
    static float Area(const UiMesh& m) {
        float a = 0;
        // Written as i + 2 < size so that an empty index list gives 0; size() - 2 would wrap
        // around, being unsigned.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vector2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
                          r = m.vertices[m.indices[i + 2]].position;
            // Half the cross product of two edges. The absolute value makes winding irrelevant,
            // and overlapping triangles count twice, so a mesh that covers some place two times
            // fails the area checks as well.
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
};

TEST(DimOverlayTest, WithoutHoleCoversAndTakesEveryTap) {
    test::TestEngine t;
    DimScreen s;
    const UiMesh m = s.Mesh();
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.indices.size(), 6u);
    EXPECT_NEAR(DimScreen::Area(m), 1080.0f * 1920.0f, 1.0f);
    EXPECT_EQ(s.Hit(test::CentreOf(s.button->rectTransform())), s.overlay->gameObject());

    // A hole of no size is no hole.
    RectTransform* nothing = MakeRect(s.canvas, "Nothing", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {0, 0});
    s.overlay->SetHole(nothing, {});
    EXPECT_EQ(s.Mesh().vertices.size(), 4u);
    EXPECT_EQ(s.Hit({540, 960}), s.overlay->gameObject());
}

TEST(DimOverlayTest, RectangularHoleLetsTapsThroughToTheButton) {
    test::TestEngine t;
    DimScreen s;
    int clicks = 0;
    s.button->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    s.overlay->SetHole(s.button->rectTransform(), {});
    const UiMesh m = s.Mesh();
    // Four outer corners and four hole corners, shared between the bands.
    EXPECT_EQ(m.vertices.size(), 8u);
    EXPECT_EQ(m.indices.size(), 24u);  // eight triangles: four bands around the hole
    EXPECT_NEAR(DimScreen::Area(m), 1080.0f * 1920.0f - 300.0f * 200.0f, 1.0f);

    const Vector2 c = test::CentreOf(s.button->rectTransform());
    EXPECT_EQ(s.Hit(c), s.button->gameObject());
    // The button reaches 100 units up from its centre, so 150 is clear of the hole.
    EXPECT_EQ(s.Hit(c + Vector2{0, 150}), s.overlay->gameObject());
    test::Tap(t, c);
    EXPECT_EQ(clicks, 1);

    // Positive margins shrink the hole: its rim is dimmed and blocks again.
    s.overlay->margin = {20, 20, 20, 20};
    // A margin of 20 cuts the hole's half width from 150 to 130: 140 is now dimmed although the
    // button is still below it, and 120 is open. The margin is changed without a new SetHole call
    // and must still take effect.
    EXPECT_EQ(s.Hit(c + Vector2{140, 0}), s.overlay->gameObject());
    EXPECT_EQ(s.Hit(c + Vector2{120, 0}), s.button->gameObject());
    EXPECT_NEAR(DimScreen::Area(s.Mesh()), 1080.0f * 1920.0f - 260.0f * 160.0f, 1.0f);

    s.overlay->ClearHole();
    EXPECT_EQ(s.Hit(c), s.overlay->gameObject());
}

TEST(DimOverlayTest, RoundHoleIsAnEllipseInTheHoleRectangle) {
    test::TestEngine t;
    DimScreen s;
    s.overlay->SetHole(s.button->rectTransform(), {});
    s.overlay->holeShape = HoleShape::Ellipse;
    const Vector2 c = test::CentreOf(s.button->rectTransform());
    EXPECT_EQ(s.Hit(c), s.button->gameObject());
    // Inside when (x/150)² + (y/100)² is at most 1: here 0.87, while the next point gives 0.87 +
    // 0.81 = 1.68 and is blocked, though a rectangular hole would let it through.
    EXPECT_EQ(s.Hit(c + Vector2{140, 0}), s.button->gameObject());    // on the long axis
    EXPECT_EQ(s.Hit(c + Vector2{140, 90}), s.overlay->gameObject());  // the hole rectangle's corner
    const float ellipse = Mathf::PI * 150.0f * 100.0f;
    // Triangles can only approximate the curve, so the area may be off by 1% of the ellipse, about
    // 471 square units.
    EXPECT_NEAR(DimScreen::Area(s.Mesh()), 1080.0f * 1920.0f - ellipse, ellipse * 0.01f);
}

}  // namespace
}  // namespace tw
