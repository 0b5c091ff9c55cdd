#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/flow/Ease.h"

namespace tw {

class TweenSystem;
class TweenSequence;

// How a tween repeats: from the start again, back and forth, or onwards by its change each loop.
enum class LoopType { Restart, Yoyo, Incremental };

// Rotation tweens: Fast turns each axis the short way (at most 180°), except towards an angle of a
// whole turn or more (|angle| ≥ 360), which it takes as asked: a wheel sent to −720° spins twice back.
// FastBeyond360 always tweens the Euler angles as given (from 350° to 10° it turns 340° back).
enum class RotateMode { Fast, FastBeyond360 };

// One running tween, made by the Tweens front door and owned by the tween system. Settings return the
// tween so they chain:
//   Tweens::MoveLocalX(t, 2, 0.5f)->SetEase(Ease::OutBack)->SetDelay(0.1f)->OnComplete(f);
// A tween is deleted soon after it is killed or completes: keep a TweenHandle, never the pointer.
class Tween {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween* SetEase(Ease ease, float overshoot = kDefaultBackOvershoot);
    Tween* SetDelay(float seconds);
    // loops: how many times it plays in all (−1: forever). Ignored once the tween has started.
    Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the value at the start.
    Tween* SetRelative(bool relative = true);
    // The duration given is a speed (units, or degrees, per second); the duration follows from the
    // distance when the tween starts.
    Tween* SetSpeedBased(bool speedBased = true);
    // Real time instead of scaled time: runs on at time scale 0 (interface animation).
    Tween* SetUpdate(bool unscaledTime);
    // The object the tween belongs to: destroying it kills the tween silently; Tweens::Kill(target)
    // finds it. Transform tweens have their transform as target already.
    Tween* SetTarget(Object* target);

    Tween* OnStart(std::function<void()> f);         // when the delay is over and it starts
    Tween* OnUpdate(std::function<void()> f);        // after every step that moved it
    Tween* OnStepComplete(std::function<void()> f);  // at the end of every loop
    Tween* OnComplete(std::function<void()> f);      // at the end of the last loop
    Tween* OnKill(std::function<void()> f);          // when it is killed or done (not when its target dies)

    // Stops it where it is; with complete, jumps to the end first and runs the completion callbacks.
    void Kill(bool complete = false);
    // Jumps to the end (of the current loop for endless ones), runs the completion callbacks, kills it.
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsNested() const { return nested_; }
    // One loop, seconds (for a speed-based tween, known once it has started).
    float Duration() const { return static_cast<float>(duration_); }
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return completedLoops_; }
    // Seconds played since the delay ended, across loops.
    float Elapsed() const { return static_cast<float>(completedLoops_ * duration_ + loopTime_); }
    Object* Target() const { return hasTarget_ ? target_.Get() : nullptr; }
    uint64_t Id() const { return id_; }

protected:
    Tween();
    // Reads the start values when the tween first starts; false when its target is gone.
    virtual bool Startup() { return true; }
    // Sets the value at an eased fraction of the change, `increment` loops on (Incremental loops).
    virtual void Apply(float easedFraction, int increment) {
        (void)easedFraction;
        (void)increment;
    }
    // The distance covered in one loop, for speed-based tweens.
    virtual float ChangeLength() const { return 0; }
    virtual Ease DefaultEase() const { return Ease::OutQuad; }
    // Brings the tween to `loopTime` seconds into loop `loop`; sequences place their children here.
    virtual void ApplyLoop(int loop, double loopTime, bool callbacks);
    virtual void OnKilled(bool silent) { (void)silent; }

    float EasedFraction(int loop, double loopTime) const;
    Ease ResolvedEase() const { return ease_ == Ease::Unset ? DefaultEase() : ease_; }
    bool TargetAlive() const { return !hasTarget_ || target_.Get() != nullptr; }
    bool Started() const { return started_; }
    void Warn(const char* what) const;

    double duration_ = 0;
    LoopType loopType_ = LoopType::Restart;

private:
    friend class TweenSystem;
    friend class TweenSequence;
    friend class TweenHandle;

    void Update(float dt);
    bool EnsureStarted();
    void Advance(double dt, bool callbacks);
    // Nested tweens: move to a position (seconds across loops), forwards or back.
    void GotoTime(double position, bool callbacks);
    void FinishComplete();
    void DieSilently();
    void Fire(const std::function<void()>& f) const {
        if (f) f();
    }
    double FullDuration() const;

    TweenSystem* system_ = nullptr;
    uint64_t id_ = 0;
    uint32_t slot_ = 0;
    size_t listIndex_ = 0;
    int64_t createdFrame_ = -1;

    Ref<Object> target_;
    bool hasTarget_ = false;
    Ease ease_ = Ease::Unset;
    float overshoot_ = kDefaultBackOvershoot;
    float delay_ = 0;
    float delayLeft_ = 0;
    int loops_ = 1;
    bool relative_ = false;
    bool speedBased_ = false;
    bool unscaled_ = false;

    bool started_ = false;
    bool playing_ = true;
    bool complete_ = false;
    bool killed_ = false;
    bool nested_ = false;
    int completedLoops_ = 0;
    double loopTime_ = 0;

    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

protected:
    bool Relative() const { return relative_; }
    bool SpeedBased() const { return speedBased_; }
};

// A weak handle to a tween: reads empty once the tween is killed or done, never dangles.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween* tween);  // NOLINT: assigned straight from the fluent calls

    Tween* Get() const;
    Tween* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsActive() const { return Get() != nullptr; }
    bool IsPlaying() const;
    // No-ops on an empty handle.
    void Kill(bool complete = false);
    void Complete();
    void Reset() { slot_ = 0, id_ = 0; }

private:
    uint32_t slot_ = 0;
    uint64_t id_ = 0;
};

}  // namespace tw
