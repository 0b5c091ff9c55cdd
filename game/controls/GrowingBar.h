#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"

namespace tw {

class AudioSource;
class BoxCollider2D;
class SpriteRenderer;

// A bar that grows out of its housing and shrinks back: the sliced sprite's drawn width is the
// bar's length, and `barTrans` slides by as much as the length changes, so the bar's far end stays
// where it is (draw it with its pivot on the moving end). The box collider on the sprite's object
// keeps the sprite's size, reaching back from that pivot, in step.
class GrowingBar : public Behaviour {
public:
    Ref<AudioSource> audioSource;  // the sliding sound; may be absent
    Ref<SpriteRenderer> spriteRenderer;
    Ref<GameObject> barTrans;  // moved with the length
    float startValue0 = 0.5f;  // short length
    float endValueShow = 2.0f;  // full length
    bool isShow = false;        // extended
    float speed = 0.01f;        // length step per tick
    SequenceHandle barsChange;

    void OnEnable() override;
    // Grows a short bar, shrinks a long one; a call during a change turns it round.
    void BarsChange(bool);
    Sequence barsChangeCoroutinEnumerator();
    // The bar's length and the sliding part's local x, drawn and collided at once.
    void Apply(float width, float offset);
    std::string ContentError() const;
    // barTrans's local x at a length.
    float SlideFor(float width) const;

protected:
    explicit GrowingBar(float step, bool stopSoundAtEnd) : speed(step), stopSoundAtEnd_(stopSoundAtEnd) {}
    template <class T>
    static void ReflectCommon(TypeInfo<T>& t);

private:
    bool stopSoundAtEnd_;
};

// Slow, and quiet once it has arrived.
class Bars_2 : public GrowingBar {
public:
    Bars_2() : GrowingBar(0.01f, true) {}
    static void Reflect(TypeInfo<Bars_2>& t);
};

// Quick; its sound plays on to the end of the clip.
class ButtonBarsLv5 : public GrowingBar {
public:
    ButtonBarsLv5() : GrowingBar(0.1f, false) {}
    static void Reflect(TypeInfo<ButtonBarsLv5>& t);
};

}  // namespace tw
