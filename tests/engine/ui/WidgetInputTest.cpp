/*
 * Drives buttons, canvas groups, toggles and scroll views with simulated fingers and checks what
 * they report and how they look. ButtonScreen and ScrollScreen build the shared trees and count
 * events through listeners; a test creates its engine first, then the screen, then plays gestures
 * from the kit. Expected positions follow from the rectangles' sizes and the canvas scale, which
 * is 1 except where a test changes the screen size.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestKit.h"
#include "tests/support/Probe.h"

namespace tw {
namespace {

using test::CentreOf;
using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;

// A screen with one button on a panel.
struct ButtonScreen {
    // Members are initialised in the order they are declared, and each of these uses an earlier
    // one as its parent or owner, so the order must stay.
    Canvas* canvas = MakeCanvas();
    Image* panel = MakeImage(canvas, "Panel", {}, {900, 900}, Color{1, 0.95f, 0.85f});
    Image* image = MakeImage(panel, "Play", {0, -200}, {400, 160}, Color{0.4f, 0.8f, 0.2f});
    Button* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    ButtonScreen() {
        // The listener keeps the address of this struct, so a screen must stay where it was built:
        // a copy would have its own count that no click reaches.
        button->onClick.AddListener([this] { ++clicks; });
    }
    Vector2 centre() const { return CentreOf(image->rectTransform()); }
};

TEST(ButtonTest, ClickNeedsPressAndReleaseOnTheButton) {
    test::TestEngine t;
    ButtonScreen s;
    test::Tap(t, s.centre());
    EXPECT_EQ(s.clicks, 1);

    // Pressed, slid off and released elsewhere on the panel: no click.
    test::Drag(t, s.centre(), s.centre() + Vector2{0, 250});
    // The button covers y 680 to 840 and the release is at 1010, on the panel, which reaches from
    // 510 to 1410. The count is still the one from the tap.
    EXPECT_EQ(s.clicks, 1);

    // The label on a button passes the tap on to it.
    RectTransform* label = MakeRect(s.image, "Label", {0, 0}, {1, 1}, {.5f, .5f}, {}, {});
    label->gameObject()->AddComponent<Image>();  // an icon that takes taps
    test::Tap(t, s.centre());
    EXPECT_EQ(s.clicks, 2);
}

TEST(ButtonTest, InterfaceBlocksTheWorld) {
    test::TestEngine t;
    ButtonScreen s;
    auto& input = Engine::Get().System<InputSystem>();
    // 300 above the centre is inside the panel's half height of 450 and clear of the button, so
    // the panel itself is the object hit.
    const PointerHit onPanel = input.HitTest({540, 960 + 300});
    EXPECT_TRUE(onPanel.overInterface);
    EXPECT_EQ(onPanel.object, s.panel->gameObject());
    EXPECT_FALSE(input.HitTest({20, 20}).overInterface);  // off the panel: the world's
}

TEST(ButtonTest, PressedLookFollowsTheFingerOnUnscaledTime) {
    test::TestEngine t;
    ButtonScreen s;
    Time::timeScale = 0;  // a paused level: the interface still answers
    Input::PointerDown(s.centre());
    // Ten frames give the change of tint and scale time to finish, so the end values can be
    // compared.
    t.Step(10);
    EXPECT_TRUE(s.button->isPressed());
    EXPECT_EQ(s.image->tint(), s.button->pressedColor);
    EXPECT_NEAR(s.image->transform()->localScale().x, s.button->pressedScale, 1e-4f);
    Input::PointerMove(s.centre() + Vector2{0, 400});  // off the button, still down
    t.Step(10);
    // Pressed means held with the finger over the button: sliding off ends it although the finger
    // is still down.
    EXPECT_FALSE(s.button->isPressed());
    EXPECT_EQ(s.image->tint(), s.button->normalColor);
    Input::PointerUp(s.centre() + Vector2{0, 400});
    t.Step(10);
    EXPECT_FLOAT_EQ(s.image->transform()->localScale().x, 1.0f);
    // The time scale is static and outlives this test's objects. EXPECT checks don't return early,
    // so this line runs even after a failed one.
    Time::timeScale = 1;
}

struct BlockCase {
    // Printed with a failed check to tell which row it was.
    const char* name;
    bool buttonInteractable, groupInteractable, groupBlocks;
    int wantClicks;
    bool wantPanelHit;  // with blocking off, the tap lands on the panel behind
};

TEST(ButtonTest, InteractableAndCanvasGroupsGateClicks) {
    const BlockCase cases[] = {
        {"all on", true, true, true, 1, false},
        {"button off", false, true, true, 0, false},
        {"group not interactable", true, false, true, 0, false},
        {"group lets taps through", true, true, false, 0, true},
    };
    for (const BlockCase& c : cases) {
        test::TestEngine t;
        ButtonScreen s;
        // Stretched over the panel with no size of its own, the group shares the panel's rectangle
        // and centre.
        RectTransform* groupRect = MakeRect(s.panel, "Group", {0, 0}, {1, 1}, {.5f, .5f}, {}, {});
        // Passing true keeps the button where it is on screen while it moves under the group, so
        // the taps at its centre still aim at it.
        s.image->transform()->SetParent(groupRect->transform(), true);
        auto* group = groupRect->gameObject()->AddComponent<CanvasGroup>();
        group->interactable = c.groupInteractable;
        group->blocksRaycasts = c.groupBlocks;
        s.button->interactable = c.buttonInteractable;
        t.Step();
        // A disabled button or group still takes the hit and swallows the tap, so both the panel
        // and the button stay silent. Only with blocksRaycasts off does the ray go on to the panel
        // behind.
        EXPECT_EQ(Engine::Get().System<CanvasSystem>().Raycast(s.centre()) == s.panel->gameObject(),
                  c.wantPanelHit)
            << c.name;
        test::Tap(t, s.centre());
        EXPECT_EQ(s.clicks, c.wantClicks) << c.name;
        if (!c.groupInteractable || !c.buttonInteractable) {
            t.Step(10);
            EXPECT_EQ(s.image->tint(), s.button->disabledColor) << c.name;
        }
    }
}

TEST(ButtonTest, GroupAlphaMultipliesDownTheTree) {
    test::TestEngine t;
    ButtonScreen s;
    s.panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = s.image->gameObject()->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    const auto& items = Engine::Get().System<CanvasSystem>().Collect();
    // The canvas draws nothing itself, so the items are the panel and then the button on top of
    // it.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    // The button's own 0.5 times the panel's 0.5.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    // Cuts the button off from the panel's group, leaving its own 0.5. The items are collected
    // again because the change comes after the first collection.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(Engine::Get().System<CanvasSystem>().Collect()[1].alpha, 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(s.image->gameObject()).alpha, 0.5f);
}

// A screen whose button is wired in its template.
TEST(ButtonTest, ClickRaisesListenersWiredInContent) {
    test::TestEngine t;
    Canvas* canvas = MakeCanvas();
    GameObject* screen = Instantiate(Prefab{"Popups/ui_wired"}, canvas->transform());
    ASSERT_NE(screen, nullptr);
    auto* probe = screen->GetComponent<test::Probe>();
    Transform* ok = screen->transform()->Find("Ok");
    // Both are dereferenced below, so the test has to stop here if the template lacks either.
    ASSERT_TRUE(probe && ok);
    test::Tap(t, CentreOf(ok->gameObject()->GetComponent<RectTransform>()));
    // Comparing the whole list checks the order of the listeners, their argument, and that one tap
    // raises each of them once.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Step:3"}));
}

TEST(ToggleTest, TapFlipsAndShowsTheRightGraphic) {
    test::TestEngine t;
    Canvas* canvas = MakeCanvas();
    Image* box = MakeImage(canvas, "Sound", {}, {120, 120});
    Image* on = MakeImage(box, "On", {}, {80, 80});
    Image* off = MakeImage(box, "Off", {}, {80, 80});
    // Both graphics lie over the middle of the box, where the tap lands; with their raycasts off
    // the box takes it.
    on->raycastTarget = off->raycastTarget = false;
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->graphic = on;
    toggle->offGraphic = off;
    toggle->SetIsOnWithoutNotify(true);
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool v) { heard.push_back(v); });
    test::Tap(t, CentreOf(box->rectTransform()));
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());
    test::Tap(t, CentreOf(box->rectTransform()));
    // One event for each tap, carrying the new value; the silent setting to true above leaves no
    // entry.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// A horizontal strip 1800 wide seen through a 600 × 400 window.
struct ScrollScreen {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect(canvas, "Map", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {600, 400});
    // Anchored along the window's left edge with its pivot on its own left side, so position x 0
    // shows the strip's start and scrolling makes x negative. Its height stretches with the
    // window.
    RectTransform* content = MakeRect(view, "Content", {0, 0}, {0, 1}, {0, .5f}, {}, {1800, 0});
    ScrollRect* scroll = nullptr;
    int begins = 0, drags = 0, ends = 0;
    std::vector<Vector2> values;
    ScrollScreen() {
        // The strip has no graphic of its own, so this image is what a finger on the window lands
        // on.
        view->gameObject()->AddComponent<Image>()->color = Color{0.2f, 0.5f, 0.9f};
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->onBeginDrag.AddListener([this] { ++begins; });
        scroll->onDrag.AddListener([this] { ++drags; });
        scroll->onEndDrag.AddListener([this] { ++ends; });
        scroll->onValueChanged.AddListener([this](Vector2 v) { values.push_back(v); });
    }
};

TEST(ScrollRectTest, NormalisedPositionMovesTheContent) {
    test::TestEngine t;
    ScrollScreen s;
    EXPECT_NEAR(s.scroll->normalizedPosition().x, 0, 1e-4f);
    s.scroll->SetHorizontalNormalizedPosition(1);
    // The strip can travel 1800 - 600 = 1200 units, so 1 puts it at -1200 and 0.25 at -300.
    EXPECT_NEAR(s.content->anchoredPosition().x, -1200, 1e-3f);
    EXPECT_NEAR(s.scroll->normalizedPosition().x, 1, 1e-4f);
    s.scroll->SetNormalizedPosition({0.25f, 0});
    EXPECT_NEAR(s.content->anchoredPosition().x, -300, 1e-3f);
    EXPECT_NEAR(s.scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
    s.scroll->SetHorizontalNormalizedPosition(3);  // clamped
    EXPECT_NEAR(s.scroll->horizontalNormalizedPosition(), 1, 1e-4f);
    ASSERT_FALSE(s.values.empty());
    EXPECT_NEAR(s.values.back().x, 1, 1e-4f);

    // A vertical list starts at its top: y 1 is the top end, 0 the bottom.
    RectTransform* list = MakeRect(s.canvas, "List", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {400, 600});
    RectTransform* items = MakeRect(list, "Items", {0, 1}, {1, 1}, {.5f, 1}, {}, {0, 2400});
    auto* v = list->gameObject()->AddComponent<ScrollRect>();
    v->content = items;
    v->horizontal = false;
    v->vertical = true;
    EXPECT_NEAR(v->verticalNormalizedPosition(), 1, 1e-4f);
    v->SetVerticalNormalizedPosition(0);
    // The travel is 2400 - 600 = 1800, and the items move up by all of it to show their bottom
    // end.
    EXPECT_NEAR(items->anchoredPosition().y, 1800, 1e-3f);
}

TEST(ScrollRectTest, DragFollowsTheFingerAndReportsBeginAndEnd) {
    test::TestEngine t;
    Screen::SetSize(540, 960);  // canvas scale 0.5: 150 screen pixels are 300 canvas units
    ScrollScreen s;
    t.Step();
    const Vector2 c = CentreOf(s.view);
    test::Drag(t, c, c - Vector2{150, 0});
    EXPECT_EQ(s.begins, 1);
    // One drag event for each of the five moves; the press and the release add none.
    EXPECT_EQ(s.drags, 5);
    EXPECT_EQ(s.ends, 1);
    EXPECT_FALSE(s.scroll->isDragging());
    EXPECT_NEAR(s.content->anchoredPosition().x, -300, 0.01f);
    // 150 pixels are 300 canvas units, and 300 of the 1200 units of travel is 0.25.
    EXPECT_NEAR(s.scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_GE(s.values.size(), 4u);
    // No inertia: nothing moves after the finger is gone.
    t.Step(30);
    EXPECT_NEAR(s.content->anchoredPosition().x, -300, 0.01f);
    // Clamped at the left end: dragging right shows no gap.
    test::Drag(t, c, c + Vector2{250, 0});
    // 250 pixels would move the strip 500 units, but only 300 are left before its start, so it
    // stops at 0.
    EXPECT_NEAR(s.scroll->horizontalNormalizedPosition(), 0, 1e-4f);
    EXPECT_NEAR(s.content->anchoredPosition().x, 0, 0.01f);
}

TEST(ScrollRectTest, ButtonsInsideScrollOrClickAndAreClipped) {
    test::TestEngine t;
    ScrollScreen s;
    Image* level = MakeImage(s.content, "Level1", {}, {160, 160});
    RectTransform* rt = level->rectTransform();
    // MakeImage anchors to the parent's centre. Moving the anchors to the strip's left edge first
    // makes the position below count from there.
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetAnchoredPosition({300, 0});  // 300 units into the strip, inside the window
    auto* button = level->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Image* far = MakeImage(s.content, "Level9", {}, {160, 160});
    far->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    far->rectTransform()->SetAnchoredPosition({1500, 0});  // beyond the window's right edge
    t.Step();

    test::Tap(t, CentreOf(rt));
    EXPECT_EQ(clicks, 1);
    // A drag that starts on the button scrolls the strip instead.
    test::Drag(t, CentreOf(rt), CentreOf(rt) - Vector2{100, 0});
    // The button moves with the strip, so the finger is still over it at release. There is no
    // click because the drag went to the scroll view, not because the finger left the button.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.begins, 1);
    EXPECT_NEAR(s.content->anchoredPosition().x, -100, 0.01f);
    // What the window cuts away takes no taps.
    auto& ui = Engine::Get().System<CanvasSystem>();
    // After the scroll the far level is 1500 - 100 = 1400 units from the window's left edge, well
    // past its width of 600.
    EXPECT_EQ(ui.Raycast(CentreOf(far->rectTransform())), nullptr);
    // The centre is worked out again here, since the scroll has carried the button 100 to the
    // left.
    EXPECT_EQ(ui.Raycast(CentreOf(rt)), level->gameObject());
}

}  // namespace
}  // namespace tw
