/*
 * Builds the concrete tween for each kind of request and hands it to the engine's TweenSystem,
 * which owns it from then on; callers get a borrowed pointer. Transform calls go through small
 * helpers that turn a null transform into a dead tween, while value calls wrap typed getters and
 * setters into functions on TweenValue. Creation goes through System(). The kill and query calls
 * use FindSystem instead and treat a missing engine or system as having no tweens.
 */
#include "engine/flow/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/flow/TweenKinds.h"
#include "engine/flow/TweenSystem.h"

namespace tw {
namespace {

TweenSystem& System() {
    return Engine::Get().System<TweenSystem>();
}

// A tween asked of nothing still chains; it is dead from the start and does nothing.
Tween* Dead(const char* call) {
    Log::Error(std::string("Tweens::") + call + ": no transform to tween");
    Tween* t = System().Adopt(std::make_unique<EmptyTween>(0.0f));
    // Dead, yet owned by the system until its next sweep, so the caller can still chain settings
    // on the pointer. A handle lookup through Find already gives null.
    t->Kill();
    return t;
}

Tween* OnTransform(const char* call, Transform* t, TransformProperty p, Vector3 to, float duration) {
    if (!t) return Dead(call);
    return System().Adopt(
        std::make_unique<TransformTween>(t, p, TweenValue{{to.x, to.y, to.z, 0}}, duration));
}

// The number travels in v[0] whichever axis p names: MoveLocalY to 3 passes {3, 0, 0, 0}, not {0,
// 3, 0, 0}.
Tween* OnAxis(const char* call, Transform* t, TransformProperty p, float to, float duration) {
    return OnTransform(call, t, p, {to, 0, 0}, duration);
}

Tween* Rotation(const char* call, Transform* t, TransformProperty p, Vector3 euler, float duration,
                RotateMode mode) {
    if (!t) return Dead(call);
    auto tween = std::make_unique<TransformTween>(t, p, TweenValue{{euler.x, euler.y, euler.z, 0}}, duration);
    // Has to happen here: SetRotation belongs to ValueTween, so callers cannot reach it through
    // the Tween pointer they get back.
    tween->SetRotation(mode);
    return System().Adopt(std::move(tween));
}

Tween* Function(Object* target, int dims, FunctionTween::Getter get, FunctionTween::Setter set, TweenValue to,
                float duration) {
    Tween* t =
        System().Adopt(std::make_unique<FunctionTween>(dims, std::move(get), std::move(set), to, duration));
    // With no target set, Kill and IsTweening cannot match the tween by object, and nothing ties
    // its life to one. Whatever the getter and setter refer to must then outlast the tween.
    if (target) t->SetTarget(target);
    return t;
}

}  // namespace

Tween* Tweens::MoveLocalX(Transform* t, float x, float d) {
    return OnAxis("MoveLocalX", t, TransformProperty::LocalX, x, d);
}
Tween* Tweens::MoveLocalY(Transform* t, float y, float d) {
    return OnAxis("MoveLocalY", t, TransformProperty::LocalY, y, d);
}
Tween* Tweens::MoveLocal(Transform* t, Vector3 to, float d) {
    return OnTransform("MoveLocal", t, TransformProperty::LocalPosition, to, d);
}
Tween* Tweens::MoveX(Transform* t, float x, float d) {
    return OnAxis("MoveX", t, TransformProperty::X, x, d);
}
Tween* Tweens::MoveY(Transform* t, float y, float d) {
    return OnAxis("MoveY", t, TransformProperty::Y, y, d);
}
Tween* Tweens::Move(Transform* t, Vector3 to, float d) {
    return OnTransform("Move", t, TransformProperty::Position, to, d);
}

// The last constructor argument chooses the space of the points: true for local here, false for
// world in Path.
Tween* Tweens::LocalPath(Transform* t, std::vector<Vector3> points, float d) {
    if (!t) return Dead("LocalPath");
    return System().Adopt(std::make_unique<PathTween>(t, std::move(points), d, true));
}
Tween* Tweens::Path(Transform* t, std::vector<Vector3> points, float d) {
    if (!t) return Dead("Path");
    return System().Adopt(std::make_unique<PathTween>(t, std::move(points), d, false));
}

Tween* Tweens::LocalRotate(Transform* t, Vector3 euler, float d, RotateMode mode) {
    return Rotation("LocalRotate", t, TransformProperty::LocalRotation, euler, d, mode);
}
Tween* Tweens::Rotate(Transform* t, Vector3 euler, float d, RotateMode mode) {
    return Rotation("Rotate", t, TransformProperty::Rotation, euler, d, mode);
}

Tween* Tweens::ShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness,
                             bool fadeOut) {
    // The explicit Vector3 selects the other overload; passing the plain float would call this one
    // again without end.
    return ShakeRotation(t, d, Vector3{0, 0, strength}, vibrato, randomness, fadeOut);
}
Tween* Tweens::ShakeRotation(Transform* t, float d, Vector3 strength, int vibrato, float randomness,
                             bool fadeOut) {
    if (!t) return Dead("ShakeRotation");
    return System().Adopt(std::make_unique<ShakeTween>(t, d, strength, vibrato, randomness, fadeOut));
}

Tween* Tweens::Scale(Transform* t, Vector3 to, float d) {
    return OnTransform("Scale", t, TransformProperty::Scale, to, d);
}
Tween* Tweens::Scale(Transform* t, float uniform, float d) {
    // Checked here as well as in OnTransform, because localScale() is read before that check is
    // reached.
    if (!t) return Dead("Scale");
    // z is read at the time of this call, not when the tween starts. A scale of (1, 1, 5) with
    // uniform 2 heads for (2, 2, 5), even if z changes during a delay.
    return Scale(t, Vector3{uniform, uniform, t->localScale().z}, d);
}
Tween* Tweens::ScaleX(Transform* t, float x, float d) {
    return OnAxis("ScaleX", t, TransformProperty::ScaleX, x, d);
}
Tween* Tweens::ScaleY(Transform* t, float y, float d) {
    return OnAxis("ScaleY", t, TransformProperty::ScaleY, y, d);
}

// The getter fills v[0], the other numbers keep their default 0, and the setter takes v[0] back
// out. The vector and colour versions follow the same pattern with 2, 3 and 4 numbers.
Tween* Tweens::ToFloat(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                       float d) {
    return Function(
        target, 1, [get = std::move(get)] { return TweenValue{{get()}}; },
        [set = std::move(set)](const TweenValue& v) { set(v.v[0]); }, {{to}}, d);
}

Tween* Tweens::ToVector2(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                         Vector2 to, float d) {
    return Function(
        target, 2,
        [get = std::move(get)] {
            Vector2 v = get();
            return TweenValue{{v.x, v.y}};
        },
        [set = std::move(set)](const TweenValue& v) {
            set({v.v[0], v.v[1]});
        },
        {{to.x, to.y}}, d);
}

Tween* Tweens::ToVector3(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                         Vector3 to, float d) {
    return Function(
        target, 3,
        [get = std::move(get)] {
            Vector3 v = get();
            return TweenValue{{v.x, v.y, v.z}};
        },
        [set = std::move(set)](const TweenValue& v) {
            set({v.v[0], v.v[1], v.v[2]});
        },
        {{to.x, to.y, to.z}}, d);
}

// Alpha is one of the four numbers, so each write sets it too and would overwrite a ToAlpha
// running on the same colour.
Tween* Tweens::ToColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                       float d) {
    return Function(
        target, 4,
        [get = std::move(get)] {
            Color c = get();
            return TweenValue{{c.r, c.g, c.b, c.a}};
        },
        [set = std::move(set)](const TweenValue& v) {
            set({v.v[0], v.v[1], v.v[2], v.v[3]});
        },
        {{to.r, to.g, to.b, to.a}}, d);
}

Tween* Tweens::ToAlpha(Object* target, std::function<Color()> get, std::function<void(Color)> set,
                       float alpha, float d) {
    // Both lambdas copy get, since the setter needs it as well; moving it into one would leave the
    // other without a getter.
    return Function(
        target, 1, [get] { return TweenValue{{get().a}}; },
        [get, set = std::move(set)](const TweenValue& v) {
            // The colour is read afresh at each write and only its alpha replaced. If other code
            // turns it from white to red halfway through the fade, it stays red.
            Color c = get();
            c.a = v.v[0];
            set(c);
        },
        {{alpha}}, d);
}

Tween* Tweens::DelayedCall(float delay, std::function<void()> f, bool unscaledTime) {
    // The wait is the tween's duration, so f can hang on its completion. Even with a delay of 0, f
    // does not run inside this call, because the system passes over a tween in the frame that made
    // it.
    Tween* t = System().Adopt(std::make_unique<EmptyTween>(delay));
    t->OnComplete(std::move(f))->SetUpdate(unscaledTime);
    return t;
}

TweenSequence* Tweens::CreateSequence() {
    // Adopting sets system_, which Add needs to take tweens out of the system's list. The sequence
    // is not stepped in the frame that made it, which leaves the rest of that frame for building.
    return System().Adopt(std::make_unique<TweenSequence>());
}

int Tweens::Kill(Object* target, bool complete) {
    // Asked first because Engine::Get() is for a living engine; objects may call this while
    // everything shuts down.
    if (!Engine::HasInstance()) return 0;
    auto* s = Engine::Get().FindSystem<TweenSystem>();
    return s ? s->Kill(target, complete) : 0;
}

void Tweens::KillAll(bool complete) {
    if (!Engine::HasInstance()) return;
    if (auto* s = Engine::Get().FindSystem<TweenSystem>()) s->KillAll(complete);
}

bool Tweens::IsTweening(Object* target) {
    if (!Engine::HasInstance()) return false;
    auto* s = Engine::Get().FindSystem<TweenSystem>();
    return s && s->IsTweening(target);
}

// A sequence counts as one however many tweens it holds, as those have left the system's list.
// Three tweens joined in one sequence give 1.
int Tweens::ActiveCount() {
    if (!Engine::HasInstance()) return 0;
    auto* s = Engine::Get().FindSystem<TweenSystem>();
    return s ? s->ActiveCount() : 0;
}

}  // namespace tw
