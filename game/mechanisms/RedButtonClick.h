#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

class AudioSource;

// A round tap button: a click (press and release on it) toggles it and raises its event.
class RedButtonClick : public Behaviour {
public:
    bool isOneClick = false;  // only the first click counts
    bool isOn = false;
    bool isClick = false;  // clicked at least once
    WiredEvent<bool> clickEvent;
    Ref<AudioSource> audioSource;  // the button's own sound, looked up when created

    void Awake() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerEventData& e) override;
    void Click();
    static void Reflect(TypeInfo<RedButtonClick>& t);
};

}  // namespace tw
