#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

class SpriteRenderer;

// A button with a pressed and a released picture. A one-click button keeps its pressed picture
// and ignores every later press.
class ButtonBase : public Behaviour {
public:
    Ref<SpriteRenderer> button;   // may be absent: every press then toggles
    std::string buttonClickDown;  // sprite while pressed
    std::string buttonClickUp;    // sprite when released
    bool isOneClick = false;
    bool isOn = false;
    WiredEvent<bool> clickEvent;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Press();
    void Release();
    static void Reflect(TypeInfo<ButtonBase>& t);
};

}  // namespace tw
