/*
 * Checks how queued pointer and pause input becomes callbacks on scene objects. SetUp builds a
 * camera with a ray caster, several box objects and a panel that a hit test can put in front of
 * the world. The tests queue events in screen pixels, step the engine and compare the shared
 * journal with the expected lines. Queued input is handled during a step, so a step has to come
 * between queuing and checking.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PhysicsRaycaster2D.h"
#include "engine/input/SwipeDetector.h"
#include "engine/input/WindowEvents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/input/PointerJournal.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

using test::PointerJournal;

// Reacts to a press and release the way the hero does: a release too far from the press is a drag.
class TapHero : public PointerJournal {
public:
    Vector2 firstPressPos;
    void OnPointerDown(const PointerEventData& e) override {
        PointerJournal::OnPointerDown(e);
        firstPressPos = e.position;
    }
    // The base call comes first so that ".up" stands before ".tap" in the journal. The distance
    // check needs a SwipeDetector instance, which SetUp puts on the camera.
    void OnPointerUp(const PointerEventData& e) override {
        PointerJournal::OnPointerUp(e);
        if (!SwipeDetector::instance()->IsSwipe(firstPressPos, e.position))
            journal.push_back(gameObject()->name() + ".tap");
    }
};

// World (x, y) to screen pixels for the camera below: 192 screen pixels per unit, origin at the
// centre of the 1080 × 1920 screen.
Vector2 At(float x, float y) {
    // For example, (2, 0) gives (924, 960) and (0, −3) gives (540, 384), so screen y grows upwards
    // here.
    return {540 + 192 * x, 960 + 192 * y};
}

class InputSystemTest : public ::testing::Test {
public:
    void SetUp() override {
        // Both lists are static and would still hold the entries of the test before.
        PointerJournal::journal.clear();
        PointerJournal::events.clear();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        // This is half the view's height: 10 units fill the 1920 pixels, which gives the 192
        // pixels per unit in At. Changing one without the other makes the presses miss their
        // objects.
        cam->AddComponent<Camera>()->orthographicSize = 5;
        caster = cam->AddComponent<PhysicsRaycaster2D>();
        cam->AddComponent<SwipeDetector>();

        hero = Box("A", {0, 0})->AddComponent<TapHero>();
        Box("B", {2, 0})->AddComponent<PointerJournal>();
        GameObject* lever = GameObject::Create("Lever");
        lever->transform()->SetPosition({-2, 0, 0});
        lever->AddComponent<PointerJournal>();
        // Knob has the collider and Lever has the handler, so a press on the knob finds a handler
        // only by going up to the parent.
        Box("Knob", {-2, 0}, lever->transform());
        // High is created first, so only its sorting order can put it on top.
        GameObject* high = Box("High", {0, 3});
        high->AddComponent<PointerJournal>();
        high->AddComponent<ShapeRenderer>()->sortingOrder = 5;
        GameObject* low = Box("Low", {0, 3});
        low->AddComponent<PointerJournal>();
        low->AddComponent<ShapeRenderer>();

        panel = GameObject::Create("Panel");
        panel->AddComponent<PointerJournal>();
        // While panelOpen is set the panel is hit at every position; otherwise the null result
        // leaves the pointer to the world. The lambda reads the flag through the fixture at each
        // call, so a test can switch it between steps.
        Engine::Get().System<InputSystem>().AddInterfaceHitTest(
            0, [this](Vector2) { return panelOpen ? panel : nullptr; });
        t.Step();
    }

    GameObject* Box(const char* name, Vector2 at, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider2D>();
        return go;
    }

    // GoogleTest builds a new fixture for each test, so each one has its own engine, ready before
    // SetUp creates objects in it.
    test::TestEngine t;
    PhysicsRaycaster2D* caster = nullptr;
    TapHero* hero = nullptr;
    GameObject* panel = nullptr;
    bool panelOpen = false;
};

struct Action {
    InputEvent::Kind kind;
    Vector2 at;
};
Action Down(float x, float y) {
    return {InputEvent::Kind::PointerDown, At(x, y)};
}
Action Move(float x, float y) {
    return {InputEvent::Kind::PointerMove, At(x, y)};
}
Action Up(float x, float y) {
    return {InputEvent::Kind::PointerUp, At(x, y)};
}

TEST_F(InputSystemTest, RoutingTable) {
    struct Case {
        const char* what;
        std::function<void(InputSystemTest&)> setup;
        std::vector<Action> actions;
        std::vector<std::string> expected;
    };
    auto none = [](InputSystemTest&) {};
    // The jitter row moves 0.02 × 192 = 3.84 pixels, too little to start a drag, while the long
    // drag ends 0.8 × 192 = 153.6 pixels from its press. The first Move past the threshold gives
    // both beginDrag and drag, so two Moves give one beginDrag and two drags. The click depends on
    // where the release lands: over the pressed object it comes between up and endDrag, elsewhere
    // it is missing.
    const std::vector<Case> cases = {
        {"a tap", none, {Down(0, 0), Up(0.02f, 0)}, {"A.down", "A.up", "A.tap", "A.click"}},
        {"released over another object: no click", none, {Down(0, 0), Up(2, 0)}, {"A.down", "A.up"}},
        {"pressed on nothing, released on A", none, {Down(0, -3), Up(0, 0)}, {}},
        {"released on nothing", none, {Down(0, 0), Up(0, -3)}, {"A.down", "A.up"}},
        {"a child collider's events go to the handling parent",
         none,
         {Down(-2, 0), Up(-2, 0)},
         {"Lever.down", "Lever.up", "Lever.click"}},
        {"the topmost collider by sorting order",
         none,
         {Down(0, 3), Up(0, 3)},
         {"High.down", "High.up", "High.click"}},
        {"the interface blocks the world",
         [](InputSystemTest& f) { f.panelOpen = true; },
         {Down(0, 0), Up(0, 0)},
         {"Panel.down", "Panel.up", "Panel.click"}},
        {"a switched-off ray caster blocks the world",
         [](InputSystemTest& f) { f.caster->SetEnabled(false); },
         {Down(0, 0), Up(0, 0)},
         {}},
        {"a jitter below the drag threshold",
         none,
         {Down(0, 0), Move(0.02f, 0), Up(0.02f, 0)},
         {"A.down", "A.up", "A.tap", "A.click"}},
        // Released back over A: still a click for the engine, but too long a drag to be the hero's tap.
        {"a drag past the minimum swipe length is not a tap",
         none,
         {Down(-0.4f, 0), Move(0, 0), Move(0.4f, 0), Up(0.4f, 0)},
         {"A.down", "A.beginDrag", "A.drag", "A.drag", "A.up", "A.click", "A.endDrag"}},
        {"a drag keeps going to the pressed object",
         none,
         {Down(0, 0), Move(1, 0), Move(2, 0), Up(2, 0)},
         {"A.down", "A.beginDrag", "A.drag", "A.drag", "A.up", "A.endDrag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one scene, so the switches a row may have changed are put back first. The
        // row's setup has to run after this, or its own switch would be lost.
        PointerJournal::journal.clear();
        panelOpen = false;
        caster->SetEnabled(true);
        c.setup(*this);
        for (const Action& a : c.actions) {
            // One step for each action puts the press, the moves and the release in separate
            // frames.
            Input::Queue({a.kind, 0, a.at});
            t.Step();
        }
        EXPECT_EQ(PointerJournal::journal, c.expected);
    }
}

TEST_F(InputSystemTest, UpGoesToThePressedObjectEvenWhenTheWorldIsBlockedAfterThePress) {
    Input::PointerDown(At(0, 0));
    t.Step();
    caster->SetEnabled(false);
    Input::PointerUp(At(0, 0));
    t.Step();
    // There is no click, because with the caster off the release finds nothing under the pointer.
    // The tap still comes, since TapHero looks only at the distance from the press, which is zero
    // here.
    EXPECT_EQ(PointerJournal::journal, (std::vector<std::string>{"A.down", "A.up", "A.tap"}));

    // Destroyed while held: the release reaches nobody and nothing breaks.
    PointerJournal::journal.clear();
    caster->SetEnabled(true);
    Input::PointerDown(At(2, 0));
    t.Step();
    Object::Destroy(GameObject::Find("B"));
    // Lets the destruction take effect before the release is queued.
    t.Step();
    Input::PointerUp(At(2, 0));
    t.Step();
    EXPECT_EQ(PointerJournal::journal, (std::vector<std::string>{"B.down"}));
}

TEST_F(InputSystemTest, EventDataAndPolling) {
    Input::PointerDown(At(0, 0));
    t.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // In a step without new input the button stays held, but the "down" signal is gone, as it
    // lasts a single frame.
    t.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::PointerMove(At(0.25f, 0.1f));
    t.Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(At(0.25f, 0.1f)));
    Input::PointerUp(At(0.25f, 0.1f));
    t.Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // down, beginDrag, drag, up, click, endDrag
    ASSERT_EQ(PointerJournal::events.size(), 6u);
    // The size check above guards these indexes. A tap line from TapHero goes to the journal alone
    // and takes no place in this list.
    const PointerEventData& drag = PointerJournal::events[2];
    EXPECT_TRUE(drag.dragging);
    EXPECT_EQ(drag.pressPosition, At(0, 0));
    EXPECT_EQ(drag.position, At(0.25f, 0.1f));
    // Only one move lies between the press and this event, so its delta is the whole way from the
    // press: (48, 19.2) pixels.
    EXPECT_EQ(drag.delta, At(0.25f, 0.1f) - At(0, 0));
    EXPECT_NEAR(drag.worldPosition.x, 0.25f, 1e-4f);
    EXPECT_NEAR(drag.worldPosition.y, 0.1f, 1e-4f);
    EXPECT_EQ(drag.pointerPress.Get(), hero->gameObject());
    const PointerEventData& click = PointerJournal::events[4];
    EXPECT_EQ(click.clickCount, 1);
}

TEST_F(InputSystemTest, PauseAndResumeReachEveryBehaviour) {
    Input::Queue({InputEvent::Kind::Pause, 0, {}});
    t.Step();
    Input::Queue({InputEvent::Kind::Resume, 0, {}});
    t.Step();
    int pauses = 0, resumes = 0;
    for (auto& line : PointerJournal::journal) {
        pauses += line.ends_with(".pause");
        resumes += line.ends_with(".resume");
    }
    EXPECT_EQ(pauses, 6);  // A, B, Lever, High, Low, Panel
    EXPECT_EQ(resumes, 6);
}

TEST_F(InputSystemTest, ClosingTheWindowPausesOnceLikeLeavingTheGame) {
    auto pauses = [] {
        return std::count_if(PointerJournal::journal.begin(), PointerJournal::journal.end(),
                             [](const std::string& line) { return line.ends_with(".pause"); });
    };
    // The state in WindowEvents is static and not part of the test's engine, so it is reset at
    // both ends to keep tests from affecting each other.
    WindowEvents::Reset();
    WindowEvents::PauseForQuit();
    t.Step();
    EXPECT_EQ(pauses(), 6);
    // Already in the background (minimised, then closed): no second pause.
    WindowEvents::PauseForQuit();
    t.Step();
    EXPECT_EQ(pauses(), 6);
    WindowEvents::Reset();
}

// A browser's page pauses when it is hidden and resumes when shown, once each, as leaving the game
// and coming back do; a page closed while hidden pauses no second time.
TEST_F(InputSystemTest, AHiddenPagePausesAndAShownOneResumesOnce) {
    // Counts over the whole journal, which is not cleared during the test: 6 pauses after the
    // first hiding and 12 after the second. If the quit paused again while hidden, the last count
    // would be 18.
    auto count = [](const char* end) {
        return std::count_if(PointerJournal::journal.begin(), PointerJournal::journal.end(),
                             [end](const std::string& line) { return line.ends_with(end); });
    };
    WindowEvents::Reset();
    WindowEvents::SetPageHidden(true);
    WindowEvents::SetPageHidden(true);
    t.Step();
    EXPECT_EQ(count(".pause"), 6);
    WindowEvents::SetPageHidden(false);
    t.Step();
    EXPECT_EQ(count(".resume"), 6);
    WindowEvents::SetPageHidden(true);
    WindowEvents::PauseForQuit();
    t.Step();
    EXPECT_EQ(count(".pause"), 12);
    WindowEvents::Reset();
}

}  // namespace
}  // namespace tw
