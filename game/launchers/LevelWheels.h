#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

class AudioSource;

// A level's steering wheel: dragged around its centre like the plain wheel, with one ratchet sound
// and no press or release events. The wheel's angle stays within wheelRotationRange (lower limit
// first), but the angle a drag has built up is not held at the limits: after dragging past one the
// player must drag back by the excess before the wheel moves again.
class LevelWheel : public Behaviour {
public:
    Ref<GameObject> wheelIcon;                     // the graphic; its world position is the centre
    Vector2 wheelRotationRange{270, 0};            // degrees: lower and upper limit; the level sets them
    std::array<int, 2> leverRotationSpeed{1, 1};   // gain: counter-clockwise drags, clockwise drags
    Ref<AudioSource> audioSource;                  // the ratchet, set on the template
    bool isDrag = false;
    float anglesDragged = 0;    // degrees built up during this drag
    float lastAngles = 0;       // the wheel's angle when this drag began
    float currentAngle = 0;     // the wheel's angle now, degrees
    int directionRotate = 0;    // signed gain of this frame

    void Update() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // The drag, for code and tests: world points.
    void BeginDrag(Vector3 worldPoint);
    void DragTo(Vector3 worldPoint);
    void EndDrag();

    std::string ContentError() const;
    static void Reflect(TypeInfo<LevelWheel>& t);

    void Awake() override;

protected:
    // Degrees a drag frame adds from the previous touch point to this one, gain applied.
    virtual float Step(Vector2 centre, Vector2 from, Vector2 to) const = 0;
    virtual void Raise(float angle) = 0;
    Vector2 Centre() const;

private:
    Vector3 lastTouchPosition_;
};

// Raises the fraction of its range (0 at the lower limit, 1 at the upper) when it starts and every
// frame of a drag; drives a lift, a rail slider or a winch.
class SteeringWheelLv5 : public LevelWheel {
public:
    WiredEvent<float> SteeringWheelChangedCallback;
    float steeringRotatePercent = 0;

    void Start() override;
    static void Reflect(TypeInfo<SteeringWheelLv5>& t);

protected:
    float Step(Vector2 centre, Vector2 from, Vector2 to) const override;
    void Raise(float angle) override;
};

// Turns a fixed 10° × gain every frame of a drag, however far the finger went, and tells the side
// it is turned to: the fraction is the angle over the upper limit when positive, over the lower
// limit when negative, with true for a positive angle. Silent when it starts.
class SteeringWheelLv3 : public LevelWheel {
public:
    static constexpr float DegreesPerFrame = 10;
    WiredEvent<float, bool> SteeringWheelChangedCallback;
    float steeringRotatePercent = 0;

    static void Reflect(TypeInfo<SteeringWheelLv3>& t);

protected:
    float Step(Vector2 centre, Vector2 from, Vector2 to) const override;
    void Raise(float angle) override;
};

}  // namespace tw
