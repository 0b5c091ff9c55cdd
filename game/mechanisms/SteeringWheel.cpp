/*
 * Turns pointer drags around a wheel's centre into a clamped angle and a fraction from 0 to 1 for
 * listeners. BeginDrag records the first point, Update feeds the current pointer position to
 * DragTo, and EndDrag stores the reached angle as the base of the next drag. During a drag the
 * angle is lastAngles plus anglesDragged. The sounds run only while the wheel really turns.
 */
#include "game/mechanisms/SteeringWheel.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "game/mechanisms/ClickContinuity.h"

namespace tw {
namespace {

// The first bound wins over the second, as the wheel has always clamped.
float ClampToRange(float v, float lower, float upper) {
    if (v < lower) return lower;
    if (v > upper) return upper;
    return v;
}

// Gives the unsigned angle between two arms from the centre, 0 to 180 degrees: (1, 0) and (0, 1)
// give 90. The sign comes from TurnDirection.
float SweptDegrees(Vector2 a, Vector2 b) {
    const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y);
    const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y);
    // A point on the centre has no direction, and dividing by a zero length must be avoided.
    if (la * lb < 1e-15) return 0;
    double cosine = (double(a.x) * b.x + double(a.y) * b.y) / (la * lb);
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    cosine = std::fmin(1.0, std::fmax(-1.0, cosine));
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

}  // namespace

void SteeringWheel::Awake() {
    audioSource.clear();
    for (AudioSource* s : GetComponents<AudioSource>()) audioSource.emplace_back(s);
}

void SteeringWheel::Start() {
    mainCamera = Camera::main();
    if (wheelIcon) {
        currentLeverLocalEulerAngles = wheelIcon->transform()->localEulerAngles();
        currentLeverLocalEulerAngles.z = SignedDegrees(currentLeverLocalEulerAngles.z);
    }
    lastAngles = currentLeverLocalEulerAngles.z;
    steeringRotatePercent = Fraction(lastAngles);
    // Listeners receive the resting fraction before any drag, so they can match the wheel's
    // initial position.
    SteeringWheelChangedCallback.Invoke(steeringRotatePercent);
}

float SteeringWheel::Fraction(float angle) const {
    // For the range (-45, 45) the span is -90, so angle 0 gives -45 / -90 = 0.5, and the ends give
    // 0 and 1.
    const float span = wheelRotationRange.x - wheelRotationRange.y;
    return span == 0 ? 0 : Mathf::Clamp01((wheelRotationRange.x - angle) / span);
}

// Finds where the line through f and t crosses the height of c, and from that side and the
// vertical movement picks 1 for counterclockwise or -1 for clockwise. With c = (0, 0), a move from
// (2, -1) to (2, 1) crosses at x = 2, right of c and upward, so the result is 1. A horizontal move
// has no such crossing and gives 0.
int SteeringWheel::TurnDirection(Vector2 c, Vector2 f, Vector2 t) {
    const double dy = double(t.y) - f.y;
    if (std::fabs(dy) <= 1e-9) return 0;
    const double crossX = f.x + (double(c.y) - f.y) * (double(t.x) - f.x) / dy;
    const bool left = crossX < c.x;
    if (dy > 0) return left ? -1 : 1;
    return left ? 1 : -1;
}

void SteeringWheel::OnPointerDown(const PointerEventData& e) {
    BeginDrag(e.worldPosition);
}

void SteeringWheel::OnPointerUp(const PointerEventData&) {
    EndDrag();
}

void SteeringWheel::BeginDrag(Vector3 worldPoint) {
    isDrag = true;
    for (auto& s : audioSource)
        if (s) {
            s->loop = true;
            s->Play();
        }
    lastTouchPosition = worldPoint;
    // The drag is counted from zero because lastAngles already holds the angle at which the wheel
    // rests.
    anglesDragged = 0;
    SteeringWheelDown.Invoke();
}

void SteeringWheel::Update() {
    if (!isDrag) return;
    Camera* cam = mainCamera ? mainCamera : Camera::main();
    if (!cam) return;
    Vector3 p = cam->ScreenToWorldPoint(Input::mousePosition());
    p.z = 0;
    DragTo(p);
}

void SteeringWheel::DragTo(Vector3 worldPoint) {
    mousePosition = worldPoint;
    const Vector3 c3 = wheelIcon ? wheelIcon->transform()->position() : transform()->position();
    const Vector2 centre{c3.x, c3.y}, from{lastTouchPosition.x, lastTouchPosition.y},
        to{worldPoint.x, worldPoint.y};
    const int direction = TurnDirection(centre, from, to);
    directionRotate = direction * (direction == 1 ? leverRotationSpeed[0] : leverRotationSpeed[1]);

    const float lower = wheelRotationRange.x, upper = wheelRotationRange.y;
    anglesDragged += SweptDegrees(from - centre, to - centre) * static_cast<float>(directionRotate);
    // Limits the running total as well as the angle, so pulling past an end builds up no excess.
    // With lastAngles = 30 and an upper limit of 45 the total stops at 15, and dragging back turns
    // the wheel at once.
    anglesDragged = ClampToRange(anglesDragged, lower - lastAngles, upper - lastAngles);
    const float angle = ClampToRange(lastAngles + anglesDragged, lower, upper);
    currentLeverLocalEulerAngles = {0, 0, angle};
    if (wheelIcon) wheelIcon->transform()->SetEulerAngles({0, 0, angle});

    steeringRotatePercent = Fraction(angle);
    SteeringWheelChangedCallback.Invoke(steeringRotatePercent);
    lastTouchPosition = worldPoint;

    const float wanted = lastAngles + anglesDragged;
    // The comparisons are strict, so a wheel held against either end falls silent although the
    // pointer still moves.
    const bool turning = directionRotate != 0 && wanted > lower && wanted < upper;
    for (auto& s : audioSource)
        if (s) turning ? s->UnPause() : s->Pause();
}

void SteeringWheel::EndDrag() {
    isDrag = false;
    for (auto& s : audioSource)
        if (s) s->Stop();
    // The next drag adds to this angle; without it the wheel would jump back to where the previous
    // drag began.
    lastAngles = currentLeverLocalEulerAngles.z;
    SteeringWheelUp.Invoke();
}

std::string SteeringWheel::ContentError() const {
    // Equal bounds are reported too, since they leave no span to turn through.
    if (wheelRotationRange.x < wheelRotationRange.y) return "";
    auto text = [](float v) {
        std::string s = std::to_string(v);
        // Trims the six decimals of to_string: 45.000000 becomes "45." here and "45" after the
        // point is removed, while 22.500000 becomes "22.5".
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "wheelRotationRange (" + text(wheelRotationRange.x) + ", " + text(wheelRotationRange.y) +
           ") must start with the lower angle; the wheel cannot turn";
}

void SteeringWheel::Reflect(TypeInfo<SteeringWheel>& t) {
    t.Field("wheelIcon", &SteeringWheel::wheelIcon)
        .Field("wheelRotationRange", &SteeringWheel::wheelRotationRange)
        .Field("leverRotationSpeed", &SteeringWheel::leverRotationSpeed)
        .Field("SteeringWheelChangedCallback", &SteeringWheel::SteeringWheelChangedCallback)
        .Field("SteeringWheelDown", &SteeringWheel::SteeringWheelDown)
        .Field("SteeringWheelUp", &SteeringWheel::SteeringWheelUp);
}

REGISTER_COMPONENT(SteeringWheel);

}  // namespace tw
