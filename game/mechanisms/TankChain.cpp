/*
 * Scrolls a chain texture and turns its gears, either as a timed run or straight to a fraction.
 * Both ways go through SetGears and SetChainOffset, which keep the current values in gearAngle_
 * and startOffset, and the tweens read their start from there. For that reason TankChainRunBool
 * puts gears and chain at the starting end before it creates each tween.
 */
#include "game/mechanisms/TankChain.h"

#include <cmath>

#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ShapeRenderer.h"
#include "game/mechanisms/ClickContinuity.h"

namespace tw {

void TankChain::Awake() {
    shapeRenderer = GetComponent<ShapeRenderer>();
    if (Drivable()) startOffset = shapeRenderer->GetTextureOffset(1);
}

// Material index 1 is the chain texture, so at least two materials must exist before its offset is
// read or written.
bool TankChain::Drivable() const {
    return shapeRenderer && shapeRenderer->materialCount() >= 2;
}

std::string TankChain::ContentError() const {
    // Looked up afresh, so the check does not depend on Awake having run.
    const ShapeRenderer* shape = GetComponent<ShapeRenderer>();
    if (!shape) return "needs a ShapeRenderer on the same object to draw the chain";
    if (shape->materialCount() < 2)
        return "the chain's ShapeRenderer has " + std::to_string(shape->materialCount()) +
               " material; the chain texture is its second (set its edgeSprite)";
    return "";
}

bool TankChain::CheckClickContinuity(bool t) {
    return RepeatsLastRequest(t, isClick, isFirtClick);
}

void TankChain::SetGears(float angle) {
    gearAngle_ = angle;
    for (auto& gear : LstGear)
        if (gear) gear->transform()->SetLocalEulerAngles({0, 0, angle});
}

void TankChain::SetChainOffset(float x) {
    startOffset.x = x;
    if (Drivable()) shapeRenderer->SetTextureOffset(1, startOffset);
}

void TankChain::TankChainRunBool(bool t) {
    // A repeated request leaves the current run alone instead of starting it over.
    if (CheckClickContinuity(t)) return;
    tweenAngle.Kill();
    SetGears(t ? Angle2 : Angle1);
    tweenAngle = Tweens::ToFloat(
                     this, [this] { return gearAngle_; }, [this](float v) { SetGears(std::round(v)); },
                     t ? Angle1 : Angle2, RunTime)
                     ->SetEase(Ease::Linear);
    if (!Drivable()) return;  // reported by the content check; the gears still turn
    tweenRun.Kill();
    SetChainOffset(t ? -Speed : Speed);
    tweenRun = Tweens::ToFloat(
                   this, [this] { return startOffset.x; }, [this](float v) { SetChainOffset(v); },
                   t ? Speed : -Speed, RunTime)
                   ->SetEase(Ease::Linear);
}

void TankChain::ChangeTankChainRunFloat(float t) {
    // Maps 0..1 onto -Speed..Speed: with Speed 2, t = 0.2 gives s = -1.2. The offset keeps only
    // the part above the floor, -1.2 + 2 = 0.8, while the gears take the full -432 degrees.
    const float s = Mathf::Clamp01(t) * 2 * Speed - Speed;
    SetChainOffset(Mathf::Clamp01(s - std::floor(s)));
    SetGears(s * 360);
}

void TankChain::Reflect(TypeInfo<TankChain>& t) {
    t.Field("RunTime", &TankChain::RunTime)
        .Field("Speed", &TankChain::Speed)
        .Field("LstGear", &TankChain::LstGear)
        .Field("Angle1", &TankChain::Angle1)
        .Field("Angle2", &TankChain::Angle2)
        .Field("isClick", &TankChain::isClick)
        .Field("isFirtClick", &TankChain::isFirtClick)
        .Op("TankChainRunBool", &TankChain::TankChainRunBool)
        .Op("ChangeTankChainRunFloat", &TankChain::ChangeTankChainRunFloat)
        .Op("CheckClickContinuity", &TankChain::CheckClickContinuity);
}

REGISTER_COMPONENT(TankChain);

}  // namespace tw
