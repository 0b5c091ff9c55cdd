/*
 * Forwards each polling question or queued event to the engine's InputSystem; while no engine
 * instance exists, the questions answer with not pressed, a zero position or no touches, and a
 * queued event is dropped.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace tw {
namespace {

InputSystem* System() {
    return Engine::HasInstance() ? &Engine::Get().System<InputSystem>() : nullptr;
}

}  // namespace

// Only button 0 can read as pressed, here and in the two queries below.
bool Input::GetMouseButton(int button) {
    auto* s = System();
    return button == 0 && s && s->primaryHeld();
}

bool Input::GetMouseButtonDown(int button) {
    auto* s = System();
    return button == 0 && s && s->primaryDownThisFrame();
}

bool Input::GetMouseButtonUp(int button) {
    auto* s = System();
    return button == 0 && s && s->primaryUpThisFrame();
}

Vector3 Input::mousePosition() {
    auto* s = System();
    return s ? Vector3(s->lastPosition()) : Vector3{};
}

int Input::touchCount() {
    auto* s = System();
    return s ? s->heldCount() : 0;
}

void Input::Queue(const InputEvent& event) {
    if (auto* s = System()) s->Queue(event);
}

}  // namespace tw
