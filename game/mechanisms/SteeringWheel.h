#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

class AudioSource;
class Camera;

// A wheel turned by dragging around its centre. The angle stays within wheelRotationRange (lower
// limit first) and persists between drags; the fraction (0 at the lower limit, 1 at the upper) goes
// out every frame of a drag. Its ratchet sounds play only while the wheel really turns.
class SteeringWheel : public Behaviour {
public:
    Ref<GameObject> wheelIcon;            // the graphic; its world position is the centre of rotation
    Vector2 wheelRotationRange{270, 0};   // degrees: lower and upper limit; the level sets them
    std::array<int, 2> leverRotationSpeed{1, 1};  // gain: counter-clockwise drags, clockwise drags
    std::vector<Ref<AudioSource>> audioSource;    // every source on the object, looked up when created
    WiredEvent<float> SteeringWheelChangedCallback;
    Camera* mainCamera = nullptr;
    bool isDrag = false;
    Vector3 mousePosition;      // the touch point this frame, world space
    float anglesDragged = 0;    // degrees turned during this drag
    Vector3 lastTouchPosition;  // the touch point of the previous frame, world space
    float lastAngles = 0;       // the wheel's angle when this drag began
    Vector3 currentLeverLocalEulerAngles;
    int directionRotate = 0;    // signed gain of this frame
    float steeringRotatePercent = 0;
    WiredEvent<> SteeringWheelDown;
    WiredEvent<> SteeringWheelUp;

    void Awake() override;
    void Start() override;
    void Update() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // The drag, for code and tests: world points.
    void BeginDrag(Vector3 worldPoint);
    void DragTo(Vector3 worldPoint);
    void EndDrag();

    // The range must run from a lower to a higher angle; the default (270, 0) does not.
    std::string ContentError() const;

    // +1 counter-clockwise, −1 clockwise, 0 for no vertical movement: from the previous point to the
    // current one, judged by which side of the centre their line crosses the centre's horizontal.
    static int TurnDirection(Vector2 centre, Vector2 from, Vector2 to);

    static void Reflect(TypeInfo<SteeringWheel>& t);

private:
    float Fraction(float angle) const;
};

}  // namespace tw
