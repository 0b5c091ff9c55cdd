/*
 * Moves a tween through its delay, loops and callbacks, leaving the actual values to the virtual
 * Startup and Apply. Update spends the delay, has EnsureStarted read the start values once, and
 * passes the remaining time to Advance, which steps through loops until the time is used up or
 * FinishComplete ends the tween. A nested tween is placed with GotoTime instead and survives its
 * completion, so it can be moved back. User callbacks may kill the tween, so killed_ is tested
 * again after they run.
 */
#include "engine/flow/Tween.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/flow/TweenSystem.h"

namespace tw {
namespace {
// Frame times are floats: 30 steps of 1/60 s must count as 0.5 s.
constexpr double kEndSlack = 1e-5;
// Loops one step may run through before the rest is dropped (a tiny loop under a long frame).
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

Tween::Tween() = default;

Tween::~Tween() {
    if (system_) system_->Release(this);
}

void Tween::Warn(const char* what) const {
    Log::Warning(std::string("tween: ") + what);
}

Tween* Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return this;
}

// Ignored once the tween has started, as are the loop, relative and speed settings; ease, time
// source and target can still change.
Tween* Tween::SetDelay(float seconds) {
    if (started_) return this;
    delay_ = delayLeft_ = std::max(0.0f, seconds);
    return this;
}

Tween* Tween::SetLoops(int loops, LoopType type) {
    if (started_) return this;
    // Any negative count means endless and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return this;
}

Tween* Tween::SetRelative(bool relative) {
    if (!started_) relative_ = relative;
    return this;
}

Tween* Tween::SetSpeedBased(bool speedBased) {
    if (!started_) speedBased_ = speedBased;
    return this;
}

Tween* Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return this;
}

Tween* Tween::SetTarget(Object* target) {
    target_.Reset(target);
    // Lets TargetAlive tell "never had a target" from "the target was destroyed".
    hasTarget_ = target != nullptr;
    return this;
}

Tween* Tween::OnStart(std::function<void()> f) {
    onStart_ = std::move(f);
    return this;
}
Tween* Tween::OnUpdate(std::function<void()> f) {
    onUpdate_ = std::move(f);
    return this;
}
Tween* Tween::OnStepComplete(std::function<void()> f) {
    onStepComplete_ = std::move(f);
    return this;
}
Tween* Tween::OnComplete(std::function<void()> f) {
    onComplete_ = std::move(f);
    return this;
}
Tween* Tween::OnKill(std::function<void()> f) {
    onKill_ = std::move(f);
    return this;
}

double Tween::FullDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

// Start values are read here, after the delay, not when the tween is made. Returns false if the
// tween died, be it from a lost target or from its own onStart_ callback.
bool Tween::EnsureStarted() {
    if (started_) return !killed_;
    if (!TargetAlive() || !Startup()) {
        DieSilently();
        return false;
    }
    started_ = true;
    // Until now duration_ held the speed. ChangeLength needs the values Startup has just read: 6
    // units at speed 3 give 2 seconds. A speed of 0 gives duration 0, which ends on the first
    // step.
    if (speedBased_) {
        const double speed = duration_;
        duration_ = speed > 0 ? ChangeLength() / speed : 0;
    }
    Fire(onStart_);
    return !killed_;
}

float Tween::EasedFraction(int loop, double loopTime) const {
    float t = duration_ > 0 ? static_cast<float>(loopTime / duration_) : 1.0f;
    // Odd yoyo loops run time backwards before easing, so the curve itself is mirrored: 0.25 is
    // eased as 0.75.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    return EaseValue(ResolvedEase(), t, overshoot_);
}

void Tween::ApplyLoop(int loop, double loopTime, bool callbacks) {
    (void)callbacks;
    Apply(EasedFraction(loop, loopTime), loopType_ == LoopType::Incremental ? loop : 0);
}

void Tween::Update(float dt) {
    if (killed_ || !playing_ || complete_) return;
    if (!TargetAlive()) return DieSilently();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of the step beyond the delay still counts: with 0.010 s of delay left and a
        // step of 0.016 s, the tween moves by 0.006 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (!EnsureStarted()) return;
    Advance(dt, true);
}

// Plays dt seconds, crossing as many loop ends as fit. With 0.5 s loops, 0.4 s into the first and
// dt 0.3, it spends 0.1 on the end of that loop and ends 0.2 s into the second.
void Tween::Advance(double dt, bool callbacks) {
    double remaining = std::max(0.0, dt);
    for (int guard = 0; !killed_ && !complete_; ++guard) {
        if (!TargetAlive()) return DieSilently();
        const double toEnd = duration_ - loopTime_;
        if (duration_ > 0 && remaining < toEnd - kEndSlack) {
            loopTime_ += remaining;
            ApplyLoop(completedLoops_, loopTime_, callbacks);
            if (callbacks && !killed_) Fire(onUpdate_);
            return;
        }
        // This step reaches the end of the current loop.
        remaining = std::max(0.0, remaining - std::max(0.0, toEnd));
        // Sets the exact end, so each loop shows its final value even when the step overshoots it.
        loopTime_ = duration_;
        ApplyLoop(completedLoops_, loopTime_, callbacks);
        if (killed_) return;
        if (callbacks) Fire(onUpdate_);
        ++completedLoops_;
        if (callbacks && !killed_) Fire(onStepComplete_);
        if (killed_) return;
        // A zero duration ends even an endless tween, as it would otherwise never use up the time.
        // Its end counts as all the loops at once.
        if (duration_ <= 0 || (loops_ >= 0 && completedLoops_ >= loops_)) {
            if (loops_ >= 0) completedLoops_ = loops_;
            return FinishComplete();
        }
        loopTime_ = 0;
        // Float noise at a loop's end must not start the next one: the end value stays shown.
        if (remaining <= kEndSlack || guard >= kMaxLoopsPerStep) return;
    }
}

void Tween::FinishComplete() {
    // Set before the callback, so that Kill(true) called from onComplete_ kills the tween and does
    // not complete it again.
    complete_ = true;
    loopTime_ = 0;  // completedLoops_ counts them all: the position reads as the end
    Fire(onComplete_);
    // If onComplete_ already killed the tween, its kill callback has run and must not run twice.
    if (!nested_ && !killed_) {
        killed_ = true;
        OnKilled(false);
        Fire(onKill_);
    }
}

// Neither the delay nor Pause holds this back. Going forwards uses Advance, so loop callbacks can
// fire; going back computes the place directly and revives a completed tween.
void Tween::GotoTime(double position, bool callbacks) {
    if (killed_) return;
    if (!EnsureStarted()) return;
    position = std::max(0.0, position);
    const double current = complete_ ? FullDuration() : completedLoops_ * duration_ + loopTime_;
    if (position >= current) {
        if (!complete_) Advance(position - current, callbacks);
        return;
    }
    // Backwards (a yoyo or restarting sequence): straight to the place, no loop callbacks.
    complete_ = false;
    if (duration_ <= 0) {
        completedLoops_ = 0;
        loopTime_ = 0;
    } else {
        // With 0.5 s loops, position 1.2 is loop 2 at 0.2 s.
        completedLoops_ = static_cast<int>(std::floor(position / duration_));
        loopTime_ = position - completedLoops_ * duration_;
        // Rounding in the division can reach one loop too far: with 3 loops, index 3 becomes loop
        // 2 at its full time, which shows the end value.
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            completedLoops_ = loops_ - 1;
            loopTime_ = duration_;
        }
    }
    ApplyLoop(completedLoops_, loopTime_, callbacks);
}

// Used when the target is gone: OnKilled still runs, but onKill_ does not.
void Tween::DieSilently() {
    killed_ = true;
    OnKilled(true);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_) return Complete();
    killed_ = true;
    OnKilled(false);
    if (!nested_) Fire(onKill_);
}

void Tween::Complete() {
    if (killed_ || nested_) return;
    if (complete_) return Kill(false);
    delayLeft_ = 0;
    if (!EnsureStarted()) return;
    if (loops_ < 0) loops_ = completedLoops_ + 1;  // an endless tween ends with its current loop
    // The extra second makes sure rounding cannot leave the last loop unfinished; Advance drops
    // what is left over.
    Advance(FullDuration() - (completedLoops_ * duration_ + loopTime_) + 1.0, true);
    // Normally FinishComplete has killed it already. This covers an Advance that stopped early, as
    // at the loop limit.
    if (!killed_) Kill(false);
}

void Tween::Pause() {
    playing_ = false;
}
void Tween::Play() {
    playing_ = true;
}

// Keeps slot and id instead of the pointer, so each use looks the tween up again. A null or killed
// tween gives an empty handle, with id 0.
TweenHandle::TweenHandle(Tween* tween) {
    if (tween && !tween->killed_) {
        slot_ = tween->slot_;
        id_ = tween->id_;
    }
}

Tween* TweenHandle::Get() const {
    // A handle may outlive the engine, so the instance is checked before it is asked for.
    if (id_ == 0 || !Engine::HasInstance()) return nullptr;
    TweenSystem* s = Engine::Get().FindSystem<TweenSystem>();
    return s ? s->Find(slot_, id_) : nullptr;
}

bool TweenHandle::IsPlaying() const {
    Tween* t = Get();
    return t && t->IsPlaying();
}

void TweenHandle::Kill(bool complete) {
    if (Tween* t = Get()) t->Kill(complete);
    Reset();
}

void TweenHandle::Complete() {
    if (Tween* t = Get()) t->Complete();
    Reset();
}

}  // namespace tw
