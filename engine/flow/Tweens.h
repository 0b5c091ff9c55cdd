#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/flow/Ease.h"
#include "engine/flow/Tween.h"
#include "engine/flow/TweenSequence.h"

namespace tw {

class Object;
class Transform;

// The front door of the tween engine. Every call starts a tween at once and returns it for chaining
// settings; keep it in a TweenHandle. Durations are seconds (speeds with SetSpeedBased), positions
// world units, angles degrees. A tween belongs to its target, not to whoever started it: it runs on
// when that object is deactivated, and dies silently when the target is destroyed.
class Tweens {
public:
    // Moves, local or world.
    static Tween* MoveLocalX(Transform* t, float x, float duration);
    static Tween* MoveLocalY(Transform* t, float y, float duration);
    static Tween* MoveLocal(Transform* t, Vector3 to, float duration);
    static Tween* MoveX(Transform* t, float x, float duration);
    static Tween* MoveY(Transform* t, float y, float duration);
    static Tween* Move(Transform* t, Vector3 to, float duration);
    // Through points from where the transform stands, straight segments at constant speed.
    static Tween* LocalPath(Transform* t, std::vector<Vector3> points, float duration);
    static Tween* Path(Transform* t, std::vector<Vector3> points, float duration);

    // Turns to Euler angles; see RotateMode for the way round.
    static Tween* LocalRotate(Transform* t, Vector3 euler, float duration,
                              RotateMode mode = RotateMode::Fast);
    static Tween* Rotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
    // Shakes the local rotation about its z axis (the one that shows in 2D) and comes back to rest.
    static Tween* ShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);
    static Tween* ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);

    static Tween* Scale(Transform* t, Vector3 to, float duration);
    static Tween* Scale(Transform* t, float uniform, float duration);  // x and y; z stays
    static Tween* ScaleX(Transform* t, float x, float duration);
    static Tween* ScaleY(Transform* t, float y, float duration);

    // Any value through a getter and a setter; target (may be null) is the object it belongs to.
    static Tween* ToFloat(Object* target, std::function<float()> get, std::function<void(float)> set,
                          float to, float duration);
    static Tween* ToVector2(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                            Vector2 to, float duration);
    static Tween* ToVector3(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                            Vector3 to, float duration);
    static Tween* ToColor(Object* target, std::function<Color()> get, std::function<void(Color)> set,
                          Color to, float duration);
    // The alpha of a colour only.
    static Tween* ToAlpha(Object* target, std::function<Color()> get, std::function<void(Color)> set,
                          float alpha, float duration);

    // Calls f after the delay (seconds, scaled unless unscaledTime).
    static Tween* DelayedCall(float delay, std::function<void()> f, bool unscaledTime = false);
    static TweenSequence* CreateSequence();

    // Kills every tween whose target is `target` (or a component of that object). Returns how many.
    static int Kill(Object* target, bool complete = false);
    // Kills every tween there is, where it stands (the level's mechanisms freeze).
    static void KillAll(bool complete = false);
    static bool IsTweening(Object* target);
    static int ActiveCount();
};

}  // namespace tw
