/*
 * Checks how pointer events reach behaviours on a graphic, how interface, world and screen
 * positions convert into one another, and how an image takes its sprite's size. The tests build a
 * small tree with the kit's makers, drive it with simulated fingers or read positions directly,
 * and compare against hand-worked numbers. Those numbers assume a screen of 1080 × 1920 at canvas
 * scale 1, whose centre (540, 960) is where an image at position zero sits.
 */
#include "engine/ui/UiSpace.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tw {
namespace {

using test::MakeCanvas;
using test::MakeImage;

// A behaviour written in code on an interface object.
class Journal : public Behaviour {
public:
    std::vector<std::string> heard;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { heard.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { heard.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { heard.push_back("click"); }
    void OnPointerEnter(const PointerEventData&) override { heard.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { heard.push_back("exit"); }
    void OnBeginDrag(const PointerEventData&) override { heard.push_back("begin"); }
    void OnDrag(const PointerEventData&) override {
        // Runs of drag events collapse into one entry, so the expected lists don't depend on how
        // many steps a drag takes.
        if (heard.empty() || heard.back() != "drag") heard.push_back("drag");
    }
    void OnEndDrag(const PointerEventData&) override { heard.push_back("end"); }
};

TEST(PointerEventsTest, BehavioursOnAGraphicHearThePointer) {
    test::TestEngine t;
    Canvas* canvas = MakeCanvas();
    Image* card = MakeImage(canvas, "Card", {}, {400, 400});
    auto* journal = card->gameObject()->AddComponent<Journal>();
    auto* wired = card->gameObject()->AddComponent<PointerEvents>();
    int clicks = 0, drags = 0;
    wired->PointerClick.AddListener([&] { ++clicks; });
    wired->EndDrag.AddListener([&] { ++drags; });

    test::Tap(t, {540, 960});
    EXPECT_EQ(journal->heard, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    journal->heard.clear();
    test::Drag(t, {540, 960}, {540 + 150, 960});
    // The card reaches 200 units either side of its centre, so a finger released 150 to the right
    // is still on it. That is why this drag also counts as a click, the second after the tap.
    EXPECT_EQ(journal->heard,
              (std::vector<std::string>{"enter", "down", "begin", "drag", "up", "click", "end", "exit"}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(drags, 1);
}

TEST(UiSpaceTest, InterfacePositionsMeetTheWorldThroughTheMainCamera) {
    test::TestEngine t;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 6.4f;  // 1920 screen pixels are 12.8 units
    Canvas* canvas = MakeCanvas();
    Image* icon = MakeImage(canvas, "PieceIcon", {150, 300}, {80, 80});
    t.Step();
    // 1920 pixels over 12.8 units make 150 pixels a unit, so an icon (150, 300) from the centre
    // stands at (1, 2) in the world.
    const Vector3 world = UiSpace::InterfaceToWorld(icon->transform()->position());
    EXPECT_NEAR(world.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.y, 2.0f, 1e-4f);
    EXPECT_EQ(world.z, 0.0f);
    // A piece in the level at (-1, -2) shows at this interface position.
    const Vector3 back = UiSpace::WorldToInterface({-1, -2, 0});
    EXPECT_NEAR(back.x, 540 - 150, 1e-2f);
    EXPECT_NEAR(back.y, 960 - 300, 1e-2f);

    Vector2 local;
    // The icon's centre is at screen (690, 1260); the local point is what remains after taking
    // that away, here (30, -10).
    ASSERT_TRUE(UiSpace::ScreenPointToLocalPointInRectangle(icon->rectTransform(),
                                                            {540 + 150 + 30, 960 + 300 - 10}, local));
    EXPECT_NEAR(local.x, 30, 1e-3f);
    EXPECT_NEAR(local.y, -10, 1e-3f);
    EXPECT_TRUE(UiSpace::RectangleContainsScreenPoint(icon->rectTransform(), {540 + 150 + 30, 960 + 300}));
    // The icon is 80 wide, so 30 from its centre is inside and 50 is outside the half width of 40.
    EXPECT_FALSE(UiSpace::RectangleContainsScreenPoint(icon->rectTransform(), {540 + 150 + 50, 960 + 300}));
}

TEST(ImageTest, NativeSizeIsTheSpriteViewBox) {
    test::TestEngine t;  // fixture sprites: panel.svg is 100 × 100
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, "Panel", {}, {10, 10});
    img->sprite = "panel";
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), (Vector2{100, 100}));
}

}  // namespace
}  // namespace tw
