#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

class AudioSource;

// A push-and-return switch: a press sends the knob to its pressed place and the lit strip behind it
// to full, raises SwitchButtonDone when the knob gets there, and brings both back. Unlike the slide
// switch it keeps no state: every press means the same thing.
class ReturnSwitch : public Behaviour {
public:
    Ref<GameObject> icon;     // the knob
    Ref<GameObject> sprMask;  // the lit strip, scaled from 0 to 1 along the travel
    float positionActive = 0;  // knob local coordinate when pressed
    float moveTime = 0.2f;     // seconds each way
    WiredEvent<> SwitchButtonDone;
    float positionStart = 0;  // knob local coordinate when created
    TweenHandle iconMoveTweener;
    TweenHandle iconMoveTweenerSprMask;

    void Awake() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    // The press itself, for code and tests.
    virtual void Press();
    void OnSwitchDone();

protected:
    explicit ReturnSwitch(bool alongY) : alongY_(alongY) {}
    virtual void PlayPressSound() = 0;
    virtual void BackAtStart() {}
    template <class T>
    static void ReflectCommon(TypeInfo<T>& t);

private:
    float KnobAt() const;
    bool alongY_;
};

// Along x, with its own click sound; a press while the knob travels starts it over.
class ButtonSwitchLv4 : public ReturnSwitch {
public:
    Ref<AudioSource> audioSource;  // fetched when created

    ButtonSwitchLv4() : ReturnSwitch(false) {}
    void Awake() override;
    static void Reflect(TypeInfo<ButtonSwitchLv4>& t);

protected:
    void PlayPressSound() override;
};

// Along y; a press while the knob is away is ignored.
class ButtonSwitchLv5 : public ReturnSwitch {
public:
    bool isActive = true;  // accepts a press

    ButtonSwitchLv5() : ReturnSwitch(true) {}
    void Press() override;
    static void Reflect(TypeInfo<ButtonSwitchLv5>& t);

protected:
    void PlayPressSound() override;
    void BackAtStart() override { isActive = true; }
};

}  // namespace tw
