#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;
class ShapeRenderer;
class SpriteRenderer;

// A bar turned between two angles: a wheel sets its angle at once, a switch turns it over MoveTime.
class WheelNewLv22 : public Behaviour {
public:
    float Angle1 = 0;      // z degrees at 0 (and on true)
    float Angle2 = 0;      // z degrees at 1 (and on false)
    Ref<Transform> Bar;
    float MoveTime = 0.2f;  // seconds of a switch's turn
    Vector3 angleStart;     // the bar's local rotation when created
    TweenHandle wheelTween;

    void ChangInOutFloat(float t);
    void ChangInOutBool(bool t);

    void Awake() override;
    static void Reflect(TypeInfo<WheelNewLv22>& t);
};

// A hand winch: a wheel's fraction scrolls its ropes, turns its gears and cart wheels and sets the
// wooden bar's height between StartPoss (0) and EndPoss (1).
class TruckleLv6 : public Behaviour {
public:
    std::vector<Ref<SpriteRenderer>> Rope;
    std::vector<Ref<Transform>> Gear, Gear2, CartWheel;
    Ref<Transform> WoodBar;
    float StartPoss = 0, EndPoss = 0;  // the bar's local y at 0 and at 1
    Vector3 Poss;

    void ChangeTrucker(float t);
    static void Reflect(TypeInfo<TruckleLv6>& t);
};

// A conveyor drawn by a texture scrolling on the second material of its shape, with gears turning
// along; runs while switched on, or follows a wheel's fraction.
class TankChainLv88 : public Behaviour {
public:
    ShapeRenderer* chain = nullptr;     // looked up when created
    float Speed = 2;                    // texture offsets per second
    std::vector<Ref<Transform>> LstGear;
    Vector2 startOffset;
    SequenceHandle running;
    Ref<AudioSource> _audioSource;      // looked up when created
    bool _playAwake = false;            // runs from the start

    void ChangeTankChainRunBool(bool t);
    void ChangeTankChainRunFloat(float t);
    Sequence IERun();

    void Awake() override;
    void Start() override;
    std::string ContentError() const;
    static void Reflect(TypeInfo<TankChainLv88>& t);

private:
    void ApplyOffset();
};

// A steel bar a switch slides along its chain to chainMoveOn or chainMoveOff (local x).
class SliceLv5 : public Behaviour {
public:
    Ref<Transform> SliceBar;
    float chainMoveOn = 0, chainMoveOff = 0;
    Ref<AudioSource> _audioSource;  // looked up when created
    float MoveTime = 0.2f;
    TweenHandle barTween;
    Vector3 steelCenterPosition;

    void OnSliceChanged(bool active);

    void Awake() override;
    static void Reflect(TypeInfo<SliceLv5>& t);
};

}  // namespace tw
