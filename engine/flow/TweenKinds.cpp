/*
 * Supplies the values behind a tween: plain numbers, transform properties, paths and shakes. Tween
 * calls Startup once when the tween starts, which records the start state and prepares the motion,
 * and then Apply with an eased fraction for each step. Value tweens share that arithmetic in
 * ValueTween and differ only in Read and Write. Apply works from the recorded start, not from the
 * current value, so steps do not add up errors and a tween can be placed at any point, forwards or
 * back.
 */
#include "engine/flow/TweenKinds.h"

#include <cmath>

#include "engine/core/Random.h"

namespace tw {

ValueTween::ValueTween(int dims, TweenValue end, float duration) : dims_(dims), end_(end) {
    duration_ = duration;
}

// Stores a change per component, not an end value, so that Apply and ChangeLength need no special
// case for angles. From 300° to 30° the plain change is -270, but the short way is +90.
bool ValueTween::Startup() {
    start_ = Read();
    TweenValue end = end_;
    for (int i = 0; i < dims_; ++i) {
        if (Relative()) end.v[i] = start_.v[i] + end_.v[i];
        float change = end.v[i] - start_.v[i];
        // The short way round, unless told to turn past 360° or by a relative amount.
        if (rotation_ && rotateMode_ == RotateMode::Fast && !Relative() &&
            std::fabs(end_.v[i]) < 360.0f - 1e-3f)
            change = Mathf::DeltaAngle(start_.v[i], end.v[i]);
        change_.v[i] = change;
    }
    return true;
}

// Nothing is clamped, so overshooting eases pass the end. Incremental loops add whole changes:
// start 2, change 3, increment 2 and e 0.5 give 2 + 3 * 2.5 = 9.5.
void ValueTween::Apply(float e, int increment) {
    TweenValue v;
    for (int i = 0; i < dims_; ++i) v.v[i] = start_.v[i] + change_.v[i] * (static_cast<float>(increment) + e);
    Write(v);
}

// Straight-line length over the used components, so changes of 3 and 4 give 5. Only meaningful
// after Startup has filled change_.
float ValueTween::ChangeLength() const {
    float sq = 0;
    for (int i = 0; i < dims_; ++i) sq += change_.v[i] * change_.v[i];
    return std::sqrt(sq);
}

namespace {
TweenValue Pack(Vector3 v) {
    return {{v.x, v.y, v.z, 0}};
}
Vector3 Unpack(const TweenValue& v) {
    return {v.v[0], v.v[1], v.v[2]};
}
// Must agree with Read and Write: a new single-axis property has to be listed here, or it falls to
// the default and is treated as three components.
int DimsOf(TransformProperty p) {
    switch (p) {
        case TransformProperty::LocalX:
        case TransformProperty::LocalY:
        case TransformProperty::X:
        case TransformProperty::Y:
        case TransformProperty::ScaleX:
        case TransformProperty::ScaleY:
            return 1;
        default:
            return 3;
    }
}
}  // namespace

TransformTween::TransformTween(Transform* t, TransformProperty p, TweenValue end, float duration)
    : ValueTween(DimsOf(p), end, duration), transform_(t), property_(p) {
    // Making the transform the target lets Tween end this one silently once the transform is
    // destroyed.
    SetTarget(t);
}

// Single-axis properties travel in v[0] whichever axis they stand for, and Write takes them from
// there. The components left out are zero.
TweenValue TransformTween::Read() {
    Transform* t = transform_;
    switch (property_) {
        case TransformProperty::LocalX:
            return {{t->localPosition().x}};
        case TransformProperty::LocalY:
            return {{t->localPosition().y}};
        case TransformProperty::LocalPosition:
            return Pack(t->localPosition());
        case TransformProperty::X:
            return {{t->position().x}};
        case TransformProperty::Y:
            return {{t->position().y}};
        case TransformProperty::Position:
            return Pack(t->position());
        case TransformProperty::LocalRotation:
            return Pack(t->localEulerAngles());
        case TransformProperty::Rotation:
            return Pack(t->eulerAngles());
        case TransformProperty::Scale:
            return Pack(t->localScale());
        case TransformProperty::ScaleX:
            return {{t->localScale().x}};
        case TransformProperty::ScaleY:
            return {{t->localScale().y}};
    }
    return {};
}

void TransformTween::Write(const TweenValue& v) {
    Transform* t = transform_;
    // Single-axis moves keep the other axes as they are now, so two tweens can share a transform.
    switch (property_) {
        case TransformProperty::LocalX: {
            Vector3 p = t->localPosition();
            p.x = v.v[0];
            return t->SetLocalPosition(p);
        }
        case TransformProperty::LocalY: {
            Vector3 p = t->localPosition();
            p.y = v.v[0];
            return t->SetLocalPosition(p);
        }
        case TransformProperty::LocalPosition:
            return t->SetLocalPosition(Unpack(v));
        case TransformProperty::X: {
            Vector3 p = t->position();
            p.x = v.v[0];
            return t->SetPosition(p);
        }
        case TransformProperty::Y: {
            Vector3 p = t->position();
            p.y = v.v[0];
            return t->SetPosition(p);
        }
        case TransformProperty::Position:
            return t->SetPosition(Unpack(v));
        case TransformProperty::LocalRotation:
            return t->SetLocalEulerAngles(Unpack(v));
        case TransformProperty::Rotation:
            return t->SetEulerAngles(Unpack(v));
        case TransformProperty::Scale:
            return t->SetLocalScale(Unpack(v));
        case TransformProperty::ScaleX: {
            Vector3 s = t->localScale();
            s.x = v.v[0];
            return t->SetLocalScale(s);
        }
        case TransformProperty::ScaleY: {
            Vector3 s = t->localScale();
            s.y = v.v[0];
            return t->SetLocalScale(s);
        }
    }
}

// No target is set here. If the functions touch an object that may be destroyed, SetTarget is what
// ties the tween to its lifetime.
FunctionTween::FunctionTween(int dims, Getter get, Setter set, TweenValue end, float duration)
    : ValueTween(dims, end, duration), get_(std::move(get)), set_(std::move(set)) {}

PathTween::PathTween(Transform* t, std::vector<Vector3> points, float duration, bool local)
    : transform_(t), local_(local), given_(std::move(points)) {
    duration_ = duration;
    SetTarget(t);
}

Vector3 PathTween::Read() const {
    return local_ ? transform_->localPosition() : transform_->position();
}

void PathTween::Write(Vector3 p) {
    if (local_) {
        transform_->SetLocalPosition(p);
    } else {
        transform_->SetPosition(p);
    }
}

// The current position becomes the first point, so the path is never empty. Relative points are
// all offsets from that start, not from the point before: start x 1 with 2 and 4 gives 1, 3, 5.
bool PathTween::Startup() {
    const Vector3 start = Read();
    points_.clear();
    points_.push_back(start);
    for (Vector3 p : given_) points_.push_back(Relative() ? start + p : p);
    // lengths_[i] is the distance along the path up to point i: segments of 3 and 4 give 0, 3, 7,
    // and total_ is 7.
    lengths_.assign(points_.size(), 0);
    for (size_t i = 1; i < points_.size(); ++i)
        lengths_[i] = lengths_[i - 1] + Vector3::Distance(points_[i - 1], points_[i]);
    total_ = lengths_.back();
    return true;
}

// Turns the fraction into a distance, so speed depends on the ease and not on how the points are
// spaced. For lengths 0, 3, 7 and e 0.5, d is 3.5, which lies in the second segment at f = 0.5 / 4
// = 0.125.
void PathTween::Apply(float e, int increment) {
    // Each incremental loop starts where the one before ended, shifted by the vector from first to
    // last point.
    const Vector3 offset = (points_.back() - points_.front()) * static_cast<float>(increment);
    // With no given points, or with all of them in one place, there is no length to divide by.
    if (points_.size() < 2 || total_ <= 0) return Write(points_.back() + offset);
    const float d = Mathf::Clamp(e, 0.0f, 1.0f) * total_;
    size_t i = 1;
    while (i + 1 < lengths_.size() && lengths_[i] < d) ++i;
    const float segment = lengths_[i] - lengths_[i - 1];
    // Repeated points make a segment of length zero, which counts as already passed.
    const float f = segment > 0 ? (d - lengths_[i - 1]) / segment : 1.0f;
    // Overshooting eases run on past the ends along the first and last segments.
    float fe = f;
    // Rescales from the whole path to one segment, so the overshoot keeps its true distance: with
    // total 7 and a first segment of 3, e -0.1 gives -0.7 / 3, which is 0.7 units before the
    // start.
    if (e < 0 && i == 1) fe = e * total_ / std::max(segment, 1e-6f);
    if (e > 1 && i + 1 == lengths_.size()) fe = 1 + (e - 1) * total_ / std::max(segment, 1e-6f);
    Write(Vector3::LerpUnclamped(points_[i - 1], points_[i], fe) + offset);
}

ShakeTween::ShakeTween(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                       bool fadeOut)
    : transform_(t), strength_(strength), vibrato_(vibrato), randomness_(randomness), fadeOut_(fadeOut) {
    duration_ = duration;
    SetTarget(t);
}

// Works out all the swings in advance as offsets from the starting rotation, so Apply has no
// randomness and the same fraction gives the same pose in every loop.
bool ShakeTween::Startup() {
    base_ = transform_->localEulerAngles();
    // vibrato is shakes per second; each shake swings to the far side of the last one, turned by up
    // to `randomness` degrees, and shrinks towards the end when fading out.
    const int n = std::max(2, static_cast<int>(vibrato_ * static_cast<float>(duration_)));
    // Starts from a zero offset, so the shake begins without a jump. Vibrato 10 over 0.5 s gives n
    // = 5: this entry, four swings and a closing zero, six entries with five gaps.
    offsets_.assign(1, Vector3{});
    // Each axis gets its own random phase, so the three do not swing in step.
    float ax = Random::Range(0.0f, 360.0f), ay = Random::Range(0.0f, 360.0f),
          az = Random::Range(0.0f, 360.0f);
    for (int k = 1; k < n; ++k) {
        // Falls evenly over the swings: for n = 5 the factors are 0.8, 0.6, 0.4 and 0.2.
        const float fade = fadeOut_ ? 1.0f - static_cast<float>(k) / n : 1.0f;
        // Half a turn flips the sign of the cosine, which sends the next swing to the other side.
        // With randomness 0 the swings simply alternate.
        ax += 180 + Random::Range(-randomness_, randomness_);
        ay += 180 + Random::Range(-randomness_, randomness_);
        az += 180 + Random::Range(-randomness_, randomness_);
        offsets_.push_back({strength_.x * fade * std::cos(ax * Mathf::Deg2Rad),
                            strength_.y * fade * std::cos(ay * Mathf::Deg2Rad),
                            strength_.z * fade * std::cos(az * Mathf::Deg2Rad)});
    }
    // The closing zero brings the rotation back to base_ at the end, with or without fading.
    offsets_.push_back(Vector3{});
    return true;
}

void ShakeTween::Apply(float e, int increment) {
    (void)increment;
    // The position is counted in gaps between offsets: with six entries, e 0.5 gives 2.5, halfway
    // between entries 2 and 3. Clamping keeps overshooting eases inside the list.
    const float pos = Mathf::Clamp01(e) * static_cast<float>(offsets_.size() - 1);
    // At e = 1 the position is the last entry, which has no successor, so the last gap is used
    // with a fraction of 1.
    const size_t i = std::min(static_cast<size_t>(pos), offsets_.size() - 2);
    const Vector3 offset = Vector3::Lerp(offsets_[i], offsets_[i + 1], pos - static_cast<float>(i));
    transform_->SetLocalEulerAngles(base_ + offset);
}

EmptyTween::EmptyTween(float duration) {
    // A negative duration becomes 0, which Advance completes on its first step.
    duration_ = std::max(0.0f, duration);
}

}  // namespace tw
