/*
 * Turns a wheel's fraction or a switch's on/off value into the motion of bars, gears, ropes and a
 * conveyor. The fraction methods compute a pose directly from the value, so turning the wheel back
 * retraces the movement. The switch methods start a tween or a looping sequence and first stop the
 * one before it, so two never drive the same part. Awake has to run first where a start rotation,
 * texture offset or sound source is taken from the scene.
 */
#include "game/launchers/Drives.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/mechanisms/TweenSound.h"

namespace tw {
namespace {

// Rounding down keeps the result from going negative: 2.25 gives 0.25 and -0.25 gives 0.75.
float Fraction(float v) {
    return v - std::floor(v);
}

// Reads the angles back first so that the part's x and y rotation survive.
void SetZ(Transform* t, float degrees) {
    Vector3 e = t->localEulerAngles();
    e.z = degrees;
    t->SetLocalEulerAngles(e);
}

}  // namespace

void WheelNewLv22::Awake() {
    if (Bar) angleStart = Bar->localEulerAngles();
}

// Angle1 30 and Angle2 90 give 60 at t = 0.5. Values outside 0 to 1 stop at the end angles; x and
// y stay as recorded in Awake.
void WheelNewLv22::ChangInOutFloat(float t) {
    if (!Bar) return;
    Bar->SetLocalEulerAngles({angleStart.x, angleStart.y, Angle1 + Mathf::Clamp01(t) * (Angle2 - Angle1)});
}

// True leads to Angle1, the angle of fraction 0, and false to Angle2. The turn starts from
// wherever the bar stands and takes MoveTime even when little is left to turn.
void WheelNewLv22::ChangInOutBool(bool t) {
    wheelTween.Kill();
    if (!Bar) return;
    wheelTween = Tweens::LocalRotate(Bar, {angleStart.x, angleStart.y, t ? Angle1 : Angle2}, MoveTime)
                     ->SetEase(Ease::Linear);
}

void WheelNewLv22::Reflect(TypeInfo<WheelNewLv22>& t) {
    t.Field("Angle1", &WheelNewLv22::Angle1)
        .Field("Angle2", &WheelNewLv22::Angle2)
        .Field("Bar", &WheelNewLv22::Bar)
        .Field("MoveTime", &WheelNewLv22::MoveTime)
        .Op("ChangInOutFloat", &WheelNewLv22::ChangInOutFloat)
        .Op("ChangInOutBool", &WheelNewLv22::ChangInOutBool);
}
REGISTER_COMPONENT(WheelNewLv22);

// ---------------------------------------------------------------------------------------------

void TruckleLv6::ChangeTrucker(float t) {
    // At t = 0.5 the ropes scroll by -0.5, the gears stand at 180 and -180 degrees, the cart
    // wheels at 450 (a turn and a quarter), and the bar is halfway.
    for (auto& rope : Rope)
        if (rope) rope->SetTextureOffset(0, {0, -t});
    for (auto& g : Gear)
        if (g) SetZ(g, t * 360);
    for (auto& g : Gear2)
        if (g) SetZ(g, t * -360);
    for (auto& w : CartWheel)
        if (w) SetZ(w, t * 900);
    if (WoodBar) {
        // The present position is read first so that only y changes. Just the bar is clamped;
        // ropes and gears follow t beyond 0 to 1.
        Poss = WoodBar->localPosition();
        Poss.y = StartPoss + Mathf::Clamp01(t) * (EndPoss - StartPoss);
        WoodBar->SetLocalPosition(Poss);
    }
}

void TruckleLv6::Reflect(TypeInfo<TruckleLv6>& t) {
    t.Field("Rope", &TruckleLv6::Rope)
        .Field("Gear", &TruckleLv6::Gear)
        .Field("Gear2", &TruckleLv6::Gear2)
        .Field("CartWheel", &TruckleLv6::CartWheel)
        .Field("WoodBar", &TruckleLv6::WoodBar)
        .Field("StartPoss", &TruckleLv6::StartPoss)
        .Field("EndPoss", &TruckleLv6::EndPoss)
        .Op("ChangeTrucker", &TruckleLv6::ChangeTrucker);
}
REGISTER_COMPONENT(TruckleLv6);

// ---------------------------------------------------------------------------------------------

void TankChainLv88::Awake() {
    chain = GetComponent<ShapeRenderer>();
    if (!_audioSource) _audioSource = GetComponent<AudioSource>();
    // The chain texture is the second material, index 1, hence the count check. Starting from the
    // offset already set there also preserves its y.
    if (chain && chain->materialCount() >= 2) startOffset = chain->GetTextureOffset(1);
}

void TankChainLv88::Start() {
    if (_playAwake) ChangeTankChainRunBool(true);
}

void TankChainLv88::ApplyOffset() {
    if (chain && chain->materialCount() >= 2) chain->SetTextureOffset(1, startOffset);
}

// Stopping the running loop first means a repeated true does not leave two loops scrolling at
// double speed.
void TankChainLv88::ChangeTankChainRunBool(bool t) {
    StopSequence(running);
    if (AudioSource* s = _audioSource.Get()) {
        if (t) {
            // Looping is set before playing so that the sound lasts until the switch goes off.
            s->loop = true;
            s->Play();
        } else {
            s->Stop();
        }
    }
    if (t) running = StartSequence(IERun());
}

// Runs once a frame without end; ChangeTankChainRunBool ends it through the running handle.
Sequence TankChainLv88::IERun() {
    for (;;) {
        const float dt = Time::deltaTime;
        // Wrapping keeps the offset small however long the belt runs: 0.99 plus 0.02 s at Speed 2
        // is 1.03, stored as 0.03.
        startOffset.x = Mathf::Clamp01(Fraction(startOffset.x + dt * Speed));
        ApplyOffset();
        // A gear makes one full turn per whole texture offset, which ties it to the belt: 0.02 s
        // at Speed 2 turns it 14.4 degrees.
        for (auto& g : LstGear)
            if (g) g->Rotate({0, 0, dt * Speed * 360});
        co_await NextFrame();
    }
}

// Sets the pose outright instead of adding to it: Speed 2 and t = 0.75 give 1.5, so the offset is
// 0.5 and the gears stand at 540 degrees.
void TankChainLv88::ChangeTankChainRunFloat(float t) {
    startOffset.x = Fraction(Speed * t);
    ApplyOffset();
    for (auto& g : LstGear)
        if (g) SetZ(g, Speed * t * 360);
}

// Looks the shape up itself instead of using chain, so it does not depend on Awake having run. It
// reports the case in which ApplyOffset would silently skip the scrolling.
std::string TankChainLv88::ContentError() const {
    const ShapeRenderer* shape = GetComponent<ShapeRenderer>();
    if (!shape || shape->materialCount() < 2)
        return "needs a ShapeRenderer with an edgeSprite on the same object: the chain texture is its second material";
    return "";
}

void TankChainLv88::Reflect(TypeInfo<TankChainLv88>& t) {
    t.Field("Speed", &TankChainLv88::Speed)
        .Field("LstGear", &TankChainLv88::LstGear)
        .Field("_playAwake", &TankChainLv88::_playAwake)
        .Op("ChangeTankChainRunBool", &TankChainLv88::ChangeTankChainRunBool)
        .Op("ChangeTankChainRunFloat", &TankChainLv88::ChangeTankChainRunFloat);
}
REGISTER_COMPONENT(TankChainLv88);

// ---------------------------------------------------------------------------------------------

void SliceLv5::Awake() {
    if (!_audioSource) _audioSource = GetComponent<AudioSource>();
    if (SliceBar) steelCenterPosition = SliceBar->localPosition();
}

// A reversal midway starts from the bar's present place and again takes the full MoveTime, so a
// shorter way is covered more slowly.
void SliceLv5::OnSliceChanged(bool active) {
    barTween.Kill();
    if (!SliceBar) return;
    Tween* move = Tweens::MoveLocalX(SliceBar, active ? chainMoveOn : chainMoveOff, MoveTime)->SetEase(Ease::Linear);
    SoundWhileRunning(move, _audioSource);
    barTween = move;
}

void SliceLv5::Reflect(TypeInfo<SliceLv5>& t) {
    t.Field("SliceBar", &SliceLv5::SliceBar)
        .Field("chainMoveOn", &SliceLv5::chainMoveOn)
        .Field("chainMoveOff", &SliceLv5::chainMoveOff)
        .Field("MoveTime", &SliceLv5::MoveTime)
        .Op("OnSliceChanged", &SliceLv5::OnSliceChanged);
}
REGISTER_COMPONENT(SliceLv5);

}  // namespace tw
