/*
 * Changes a bar's length step by step while keeping its far end still. BarsChange starts a
 * sequence that picks its direction from isShow, and each step passes through Apply, which sets
 * sprite, collider and sliding part together. ContentError states what the lengths, speed and
 * mount must satisfy for this to work.
 */
#include "game/controls/GrowingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"

namespace tw {

// The sliding part moves exactly as much as the length changes: −endValueShow at the short length,
// −startValue0 at the full one.
float GrowingBar::SlideFor(float width) const {
    // With lengths 0.5 and 2.0, width 0.5 gives -2.0 and width 2.0 gives -0.5: the slide grows by
    // 1.5, just as the length does.
    return width - startValue0 - endValueShow;
}

// Takes up the resting length that isShow names at once, with no slide or sound.
void GrowingBar::OnEnable() {
    const float w = isShow ? endValueShow : startValue0;
    Apply(w, SlideFor(w));
}

void GrowingBar::Apply(float width, float offset) {
    if (SpriteRenderer* sprite = spriteRenderer.Get()) {
        sprite->size.x = width;
        if (auto* box = sprite->gameObject()->GetComponent<BoxCollider2D>()) {
            const Vector2 size = box->size();
            box->SetSize({width, size.y});
            // The box reaches back from the pivot: width 2 puts its centre at -1, so it covers -2
            // to 0. Its y size and offset are kept.
            box->SetOffset({-width / 2, box->offset().y});
        }
    }
    if (barTrans) {
        Vector3 p = barTrans->transform()->localPosition();
        barTrans->transform()->SetLocalPosition({offset, p.y, 0});
    }
}

// The argument is ignored; isShow decides the direction. The old sequence must stop first, or two
// loops would set the length in turn.
void GrowingBar::BarsChange(bool) {
    StopSequence(barsChange);
    barsChange = StartSequence(barsChangeCoroutinEnumerator());
}

Sequence GrowingBar::barsChangeCoroutinEnumerator() {
    if (AudioSource* source = audioSource.Get()) {
        source->Stop();
        source->Play();
    }
    if (!isShow) {
        // Flipped before the first step, so a call during the change already sees the new goal and
        // takes the other branch.
        isShow = true;
        float w = startValue0;
        while (w < endValueShow) {
            // The clamp makes the last step land exactly on the goal, which ends the loop. From
            // 0.5 to 2.0 a speed of 0.01 takes about 150 steps, 0.1 about 15.
            w = std::clamp(w + speed, startValue0, endValueShow);
            Apply(w, SlideFor(w));
            co_await Wait(0.01f);
        }
    } else {
        isShow = false;
        float w = endValueShow;
        while (w > startValue0) {
            w = std::clamp(w - speed, startValue0, endValueShow);
            Apply(w, SlideFor(w));
            co_await Wait(0.01f);
        }
    }
    if (stopSoundAtEnd_) {
        if (AudioSource* source = audioSource.Get()) source->Stop();
    }
}

std::string GrowingBar::ContentError() const {
    if (speed <= 0) return "speed must be above 0: the bar would never reach its length";
    if (startValue0 > endValueShow) return "startValue0 (short length) is longer than endValueShow (full length)";
    // The bar's fixed end lies startValue0 + endValueShow behind the sliding part's parent; a mount
    // standing elsewhere would pull the bar out of its housing.
    if (barTrans) {
        const Transform* mount = barTrans->transform()->parent();
        // At either end, slide minus width is -2.5 for lengths 0.5 and 2.0, so a mount at x 2.5
        // puts the fixed end at 0. The tolerance absorbs float rounding.
        if (mount && mount != transform() && std::fabs(mount->localPosition().x - (startValue0 + endValueShow)) > 1e-3f)
            return "barTrans's parent stands at x " + std::to_string(mount->localPosition().x) +
                   "; with these lengths it belongs at startValue0 + endValueShow = " +
                   std::to_string(startValue0 + endValueShow);
    }
    return "";
}

// Written once for the concrete types, since each needs the shared members registered in its own
// TypeInfo.
template <class T>
void GrowingBar::ReflectCommon(TypeInfo<T>& t) {
    t.Field("audioSource", &T::audioSource)
        .Field("spriteRenderer", &T::spriteRenderer)
        .Field("barTrans", &T::barTrans)
        .Field("startValue0", &T::startValue0)
        .Field("endValueShow", &T::endValueShow)
        .Field("isShow", &T::isShow)
        .Field("speed", &T::speed)
        .Op("BarsChange", &T::BarsChange)
        .Op("barsChangeCoroutinEnumerator", &T::barsChangeCoroutinEnumerator);
}

void Bars_2::Reflect(TypeInfo<Bars_2>& t) {
    ReflectCommon(t);
}
void ButtonBarsLv5::Reflect(TypeInfo<ButtonBarsLv5>& t) {
    ReflectCommon(t);
}

REGISTER_COMPONENT(Bars_2);
REGISTER_COMPONENT(ButtonBarsLv5);

}  // namespace tw
