/*
 * Turns a pointer drag around a wheel into a clamped angle and reports it to listeners as a
 * fraction. A press calls BeginDrag(), Update() feeds the pointer to DragTo() while isDrag is set,
 * and the release calls EndDrag(). DragTo() leaves two things to the kinds: Step() says how many
 * degrees the frame adds, and Raise() turns the angle into the fraction and invokes the callback.
 * The wanted angle is lastAngles, fixed during a drag, plus anglesDragged, which grows with it.
 */
#include "game/launchers/LevelWheels.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "game/mechanisms/ClickContinuity.h"
#include "game/mechanisms/SteeringWheel.h"

namespace tw {
namespace {

// Unsigned angle between two vectors, 0 to 180 degrees: (1, 0) and (0, 1) give cross 1 and dot 0,
// hence 90. The turning sense is lost here and comes back through directionRotate. A zero vector,
// as when the pointer is on the centre, gives 0.
float SweptDegrees(Vector2 a, Vector2 b) {
    const double cross = double(a.x) * b.y - double(a.y) * b.x;
    const double dot = double(a.x) * b.x + double(a.y) * b.y;
    if (cross == 0 && dot == 0) return 0;
    return static_cast<float>(std::atan2(std::fabs(cross), dot) * 180.0 / 3.14159265358979323846);
}

int SignedGain(const std::array<int, 2>& gains, Vector2 centre, Vector2 from, Vector2 to) {
    const int direction = SteeringWheel::TurnDirection(centre, from, to);
    // A direction of -1 with gains {1, 2} gives -2; a direction of 0 gives 0 whatever the gains.
    return direction * (direction == 1 ? gains[0] : gains[1]);
}

}  // namespace

void LevelWheel::Awake() {
    if (wheelIcon) currentAngle = SignedDegrees(wheelIcon->transform()->localEulerAngles().z);
    // The first drag adds to lastAngles, so it must start equal to the icon's angle or the wheel
    // would jump.
    lastAngles = currentAngle;
}

Vector2 LevelWheel::Centre() const {
    const Vector3 c = wheelIcon ? wheelIcon->transform()->position() : transform()->position();
    return {c.x, c.y};
}

void LevelWheel::OnPointerDown(const PointerEventData& e) {
    BeginDrag(e.worldPosition);
}

void LevelWheel::OnPointerUp(const PointerEventData&) {
    EndDrag();
}

void LevelWheel::BeginDrag(Vector3 worldPoint) {
    isDrag = true;
    if (AudioSource* s = audioSource.Get()) {
        s->loop = true;
        s->Play();
    }
    lastTouchPosition_ = worldPoint;
    anglesDragged = 0;
}

void LevelWheel::Update() {
    if (!isDrag) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vector3 p = cam->ScreenToWorldPoint(Input::mousePosition());
    p.z = 0;
    DragTo(p);
}

void LevelWheel::DragTo(Vector3 worldPoint) {
    const Vector2 centre = Centre(), from{lastTouchPosition_.x, lastTouchPosition_.y}, to{worldPoint.x, worldPoint.y};
    // Must come before Step(), which reads directionRotate for its sign and gain.
    directionRotate = SignedGain(leverRotationSpeed, centre, from, to);
    anglesDragged += Step(centre, from, to);
    const float lower = wheelRotationRange.x, upper = wheelRotationRange.y;
    const float wanted = lastAngles + anglesDragged;
    // With limits 0 and 90, lastAngles 80 and 30 degrees dragged, wanted is 110 and the wheel
    // stands at 90; the next 20 degrees back do not move it.
    currentAngle = Mathf::Clamp(wanted, lower, upper);
    if (wheelIcon) wheelIcon->transform()->SetLocalEulerAngles({0, 0, currentAngle});
    Raise(currentAngle);
    lastTouchPosition_ = worldPoint;
    if (AudioSource* s = audioSource.Get()) {
        const bool turning = directionRotate != 0 && wanted > lower && wanted < upper;
        turning ? s->UnPause() : s->Pause();
    }
}

void LevelWheel::EndDrag() {
    isDrag = false;
    if (AudioSource* s = audioSource.Get()) s->Stop();
    // Takes the clamped angle, so the excess dragged past a limit is dropped on release.
    lastAngles = currentAngle;
}

std::string LevelWheel::ContentError() const {
    if (wheelRotationRange.x < wheelRotationRange.y) return "";
    return "wheelRotationRange must start with the lower angle (" + std::to_string(int(wheelRotationRange.x)) +
           " is not below " + std::to_string(int(wheelRotationRange.y)) + "); the wheel cannot turn";
}

void LevelWheel::Reflect(TypeInfo<LevelWheel>& t) {
    t.Field("wheelIcon", &LevelWheel::wheelIcon)
        .Field("wheelRotationRange", &LevelWheel::wheelRotationRange)
        .Field("leverRotationSpeed", &LevelWheel::leverRotationSpeed)
        .Field("audioSource", &LevelWheel::audioSource);
}
REGISTER_COMPONENT(LevelWheel);

// ---------------------------------------------------------------------------------------------

void SteeringWheelLv5::Start() {
    // Lets listeners take the position that matches the wheel before a drag begins.
    Raise(currentAngle);
}

float SteeringWheelLv5::Step(Vector2 centre, Vector2 from, Vector2 to) const {
    return SweptDegrees(from - centre, to - centre) * static_cast<float>(directionRotate);
}

void SteeringWheelLv5::Raise(float angle) {
    const float span = wheelRotationRange.y - wheelRotationRange.x;
    // With limits -90 and 270, an angle of 0 gives 90 / 360 = 0.25. Equal limits would divide by
    // zero, so they give 0.
    steeringRotatePercent = span == 0 ? 0 : Mathf::Clamp01((angle - wheelRotationRange.x) / span);
    SteeringWheelChangedCallback.Invoke(steeringRotatePercent);
}

void SteeringWheelLv5::Reflect(TypeInfo<SteeringWheelLv5>& t) {
    t.Base<LevelWheel>()
        .Field("SteeringWheelChangedCallback", &SteeringWheelLv5::SteeringWheelChangedCallback)
        .Field("steeringRotatePercent", &SteeringWheelLv5::steeringRotatePercent);
}
REGISTER_COMPONENT(SteeringWheelLv5);

// ---------------------------------------------------------------------------------------------

float SteeringWheelLv3::Step(Vector2, Vector2, Vector2) const {
    return DegreesPerFrame * static_cast<float>(directionRotate);
}

void SteeringWheelLv3::Raise(float angle) {
    const bool positive = angle > 0;
    const float limit = positive ? wheelRotationRange.y : wheelRotationRange.x;
    // With limits -90 and 180, -45 gives 0.5 with false and 90 gives 0.5 with true, so listeners
    // need the flag to tell the sides apart. An angle of 0 counts as not positive.
    steeringRotatePercent = limit == 0 ? 0 : angle / limit;
    SteeringWheelChangedCallback.Invoke(steeringRotatePercent, positive);
}

void SteeringWheelLv3::Reflect(TypeInfo<SteeringWheelLv3>& t) {
    t.Base<LevelWheel>()
        .Field("SteeringWheelChangedCallback", &SteeringWheelLv3::SteeringWheelChangedCallback)
        .Field("steeringRotatePercent", &SteeringWheelLv3::steeringRotatePercent);
}
REGISTER_COMPONENT(SteeringWheelLv3);

}  // namespace tw
