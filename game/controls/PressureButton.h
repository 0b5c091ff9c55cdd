#pragma once
#include <string_view>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

// A red pressure button sunk in the floor: whatever it accepts arriving on its trigger pushes the
// cap down and raises the button's event. The cap stays down until ButtonUp() is called from
// outside (a release is level wiring, never the button's own doing).
//
// An arrival is one object: the hero's body and its trigger child touching together press once,
// and the object has to leave (every collider of it) before it can press again.
class PressureButton : public Behaviour {
public:
    static constexpr float CapDownY = 0.0f;  // the cap's local y, pressed and released
    static constexpr float CapUpY = 0.15f;
    static constexpr float CapMoveTime = 0.1f;  // seconds

    Ref<GameObject> Icon;  // the cap
    TweenHandle tween;

    void ButtonDown();
    void ButtonUp();

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

protected:
    // Whether a contact with this tag presses the button now.
    virtual bool Accepts(std::string_view tag) const = 0;
    // Raises the button's event after the cap went down.
    virtual void Pressed() = 0;

    template <class T>
    static void ReflectCommon(TypeInfo<T>& t);

private:
    std::unordered_map<const Object*, int> touching_;  // arrived objects and their colliders inside
};

// The buttons that raise clickEvent.
class PressureButtonClick : public PressureButton {
public:
    WiredEvent<> clickEvent;

protected:
    void Pressed() override { clickEvent.Invoke(); }
    template <class T>
    static void ReflectClick(TypeInfo<T>& t);
};

// Held down only by a rolling rock; every rock that arrives raises the event again.
class RedButtonLv10 : public PressureButtonClick {
public:
    static void Reflect(TypeInfo<RedButtonLv10>& t);

protected:
    bool Accepts(std::string_view tag) const override;
};

// Pressed by the hero alone.
class RebButtonLv8 : public PressureButtonClick {
public:
    static void Reflect(TypeInfo<RebButtonLv8>& t);

protected:
    bool Accepts(std::string_view tag) const override;
};

// The hero or a snail presses it once; later visits do nothing.
class RedButtonLv11 : public PressureButtonClick {
public:
    bool isClick = false;  // already pressed
    static void Reflect(TypeInfo<RedButtonLv11>& t);

protected:
    bool Accepts(std::string_view tag) const override;
    void Pressed() override;
};

// The buttons that raise clickEventDown; they differ only in who presses them.
class PressureButtonDown : public PressureButton {
public:
    WiredEvent<> clickEventDown;

protected:
    void Pressed() override { clickEventDown.Invoke(); }
    template <class T>
    static void ReflectDown(TypeInfo<T>& t);
};

// The hero or a snail, on every visit.
class RedButtonLv12 : public PressureButtonDown {
public:
    static void Reflect(TypeInfo<RedButtonLv12>& t);

protected:
    bool Accepts(std::string_view tag) const override;
};

// Anything that arrives: a rock, a box, the hero, a monster.
class RedButtonLv13 : public PressureButtonDown {
public:
    static void Reflect(TypeInfo<RedButtonLv13>& t);

protected:
    bool Accepts(std::string_view) const override { return true; }
};

// The hero, on every visit.
class RedButtonLv15 : public PressureButtonDown {
public:
    static void Reflect(TypeInfo<RedButtonLv15>& t);

protected:
    bool Accepts(std::string_view tag) const override;
};

class RedButtonLv16 : public PressureButtonDown {
public:
    static void Reflect(TypeInfo<RedButtonLv16>& t);

protected:
    bool Accepts(std::string_view tag) const override;
};

}  // namespace tw
