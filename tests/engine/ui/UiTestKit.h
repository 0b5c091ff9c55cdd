/*
 * Builds interface objects in code and plays finger gestures on them. The makers nest by passing a
 * returned component as the next parent, and the gestures queue pointer input and step the engine
 * so that a press, a move and a release fall in separate frames. A TestEngine has to exist before
 * either is used.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

namespace tw::test {

// Interface trees built in code for the interface tests.
inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

// With equal anchors the size is the rectangle's own; with anchors {0, 0} to {1, 1} it is added to
// the parent's, so a size of zero fills the parent.
inline RectTransform* MakeRect(Component* parent, const std::string& name, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// A centred rectangle with a plain coloured image.
inline Image* MakeImage(Component* parent, const std::string& name, Vector2 position, Vector2 size,
                        Color color = Color::white()) {
    RectTransform* rt = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

// The screen point at the centre of a rectangle.
inline Vector2 CentreOf(const RectTransform* rt) {
    return rt->ScreenRect().center();
}

// A finger: down, moves in steps, up, one frame each.
inline void Tap(TestEngine& t, Vector2 at) {
    Input::PointerDown(at);
    t.Step();
    Input::PointerUp(at);
    t.Step();
}

inline void Drag(TestEngine& t, Vector2 from, Vector2 to, int steps = 5) {
    Input::PointerDown(from);
    t.Step();
    // Starts at 1 because the press already put the finger at `from`; the last step has fraction 1
    // and lands on `to`. Five steps take seven frames with the press and the release.
    for (int i = 1; i <= steps; ++i) {
        Input::PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        t.Step();
    }
    Input::PointerUp(to);
    t.Step();
}

}  // namespace tw::test
