#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

// A slide switch: each press flips it at once and sends the knob (and the coloured fill behind it)
// towards the new end; the event goes out when the knob arrives, so a quick double press raises one
// event with the final state. Enabling it pushes its state to its listeners.
class SlideSwitch : public Behaviour {
public:
    Ref<GameObject> icon;     // the knob
    Ref<GameObject> sprMask;  // the fill, scaled along the travel from 0 (off) to 1 (on)
    float positionOn = 0;     // knob local coordinate when on
    float positionOff = 0;    // knob local coordinate when off
    float moveTime = 0.2f;    // seconds for a full travel
    bool isActive = false;
    bool NonPlayAwake = false;  // enabling raises nothing (ButtonSwitch, ButtonSwitchY)
    WiredEvent<bool> SwitchButtonDone;
    TweenHandle iconMoveTweener;
    TweenHandle iconMoveTweenerSprMask;
    float iconMovePercent = 0;  // knob place at the last press: 0 the off end, 1 the on end

    void OnEnable() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    // The press itself, for code and tests.
    void Press();

protected:
    SlideSwitch(bool alongY, bool eventWhenEnabledAlways)
        : alongY_(alongY), alwaysOnEnable_(eventWhenEnabledAlways) {}
    template <class T>
    static void ReflectFields(TypeInfo<T>& t, bool withNonPlayAwake);

private:
    bool alongY_;
    bool alwaysOnEnable_;
};

class ButtonSwitch : public SlideSwitch {
public:
    ButtonSwitch() : SlideSwitch(false, false) {}
    static void Reflect(TypeInfo<ButtonSwitch>& t);
};

class ButtonSwitchY : public SlideSwitch {
public:
    ButtonSwitchY() : SlideSwitch(true, false) {}
    static void Reflect(TypeInfo<ButtonSwitchY>& t);
};

// The knob travels along Y and enabling always raises the state.
class BoxSwitch : public SlideSwitch {
public:
    BoxSwitch() : SlideSwitch(true, true) {}
    static void Reflect(TypeInfo<BoxSwitch>& t);
};

}  // namespace tw
