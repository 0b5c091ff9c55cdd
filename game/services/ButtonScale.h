#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/flow/Tween.h"

namespace tw {

class Transform;

// Grows a button a little while a finger holds it, and back when it lets go or slides off.
class ButtonScale : public Behaviour {
public:
    Ref<Transform> _tfTarget;                      // the object to scale; this one when not set
    std::array<float, 2> _scaleValue{1.0f, 1.1f};  // normal, pressed
    float _scaleSpeed = 1.0f;                      // scale units per second
    bool _playSound = true;
    bool _isDown = false;
    TweenHandle _tween;

    void Awake() override;
    void OnDestroy() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    static void Reflect(TypeInfo<ButtonScale>& t);

private:
    void ScaleTo(float value);
};

}  // namespace tw
