#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/flow/Tween.h"

namespace tw {

// Up to four numbers: a float, a 2- or 3-vector, a colour.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

// A tween of a value read at its start and written at every step. Rotations use RotateMode.
class ValueTween : public Tween {
public:
    ValueTween(int dims, TweenValue end, float duration);
    void SetRotation(RotateMode mode) {
        rotation_ = true;
        rotateMode_ = mode;
    }

protected:
    virtual TweenValue Read() = 0;
    virtual void Write(const TweenValue& v) = 0;
    bool Startup() override;
    void Apply(float easedFraction, int increment) override;
    float ChangeLength() const override;

    int dims_;
    TweenValue start_, end_, change_;
    bool rotation_ = false;
    RotateMode rotateMode_ = RotateMode::Fast;
};

// What a transform tween moves.
enum class TransformProperty {
    LocalX,
    LocalY,
    LocalPosition,
    X,
    Y,
    Position,
    LocalRotation,
    Rotation,
    Scale,
    ScaleX,
    ScaleY,
};

class TransformTween final : public ValueTween {
public:
    TransformTween(Transform* t, TransformProperty p, TweenValue end, float duration);

protected:
    TweenValue Read() override;
    void Write(const TweenValue& v) override;

private:
    Transform* transform_;  // valid while the target handle is
    TransformProperty property_;
};

// A value reached through a getter and a setter (colours, alphas, material properties, anything).
class FunctionTween final : public ValueTween {
public:
    using Getter = std::function<TweenValue()>;
    using Setter = std::function<void(const TweenValue&)>;
    FunctionTween(int dims, Getter get, Setter set, TweenValue end, float duration);

protected:
    TweenValue Read() override { return get_(); }
    void Write(const TweenValue& v) override { set_(v); }

private:
    Getter get_;
    Setter set_;
};

// From where the transform stands through the points, straight segments at constant speed.
class PathTween final : public Tween {
public:
    PathTween(Transform* t, std::vector<Vector3> points, float duration, bool local);

protected:
    bool Startup() override;
    void Apply(float easedFraction, int increment) override;
    float ChangeLength() const override { return total_; }

private:
    Vector3 Read() const;
    void Write(Vector3 p);
    Transform* transform_;
    bool local_;
    std::vector<Vector3> given_;
    std::vector<Vector3> points_;  // with the start in front
    std::vector<float> lengths_;   // running length at each point
    float total_ = 0;
};

// Shakes a transform's local rotation about where it stands and ends back there.
class ShakeTween final : public Tween {
public:
    ShakeTween(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut);

protected:
    bool Startup() override;
    void Apply(float easedFraction, int increment) override;
    Ease DefaultEase() const override { return Ease::Linear; }

private:
    Transform* transform_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vector3 base_;
    std::vector<Vector3> offsets_;  // first and last are zero
};

// A tween that only waits: a delayed call, or a placeholder that is already dead.
class EmptyTween final : public Tween {
public:
    explicit EmptyTween(float duration);

protected:
    Ease DefaultEase() const override { return Ease::Linear; }
};

}  // namespace tw
