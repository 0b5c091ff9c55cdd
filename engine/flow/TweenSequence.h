#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/flow/Tween.h"

namespace tw {

// A timeline of tweens and callbacks played as one tween. Tweens put in a sequence belong to it:
// they play when the sequence reaches them and cannot be controlled on their own. Build it before
// its first step; additions after that are refused.
class TweenSequence final : public Tween {
public:
    TweenSequence();
    ~TweenSequence() override;

    TweenSequence* Append(Tween* tween);            // after everything so far
    TweenSequence* Join(Tween* tween);              // together with the last appended or joined
    TweenSequence* Insert(float at, Tween* tween);  // at a time, seconds
    TweenSequence* AppendInterval(float seconds);
    TweenSequence* AppendCallback(std::function<void()> f);
    TweenSequence* InsertCallback(float at, std::function<void()> f);

    // The settings of Tween, returning the sequence so that building can go on.
    TweenSequence* SetEase(Ease ease, float overshoot = kDefaultBackOvershoot) {
        Tween::SetEase(ease, overshoot);
        return this;
    }
    TweenSequence* SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return this;
    }
    TweenSequence* SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return this;
    }
    TweenSequence* SetUpdate(bool unscaledTime) {
        Tween::SetUpdate(unscaledTime);
        return this;
    }
    TweenSequence* SetTarget(Object* target) {
        Tween::SetTarget(target);
        return this;
    }
    TweenSequence* OnStart(std::function<void()> f) {
        Tween::OnStart(std::move(f));
        return this;
    }
    TweenSequence* OnUpdate(std::function<void()> f) {
        Tween::OnUpdate(std::move(f));
        return this;
    }
    TweenSequence* OnStepComplete(std::function<void()> f) {
        Tween::OnStepComplete(std::move(f));
        return this;
    }
    TweenSequence* OnComplete(std::function<void()> f) {
        Tween::OnComplete(std::move(f));
        return this;
    }
    TweenSequence* OnKill(std::function<void()> f) {
        Tween::OnKill(std::move(f));
        return this;
    }

protected:
    Ease DefaultEase() const override { return Ease::Linear; }
    void ApplyLoop(int loop, double loopTime, bool callbacks) override;
    void OnKilled(bool silent) override;

private:
    struct Item {
        double start = 0;
        std::unique_ptr<Tween> tween;  // or a callback
        std::function<void()> callback;
        double End() const;
    };
    bool CanBuild(const char* what);
    void Add(double at, Tween* tween);
    void MoveTo(double time, bool callbacks);

    std::vector<Item> items_;  // by start time, in the order they were added
    double lastStart_ = 0;     // where Join puts the next tween
    double lastTime_ = -1;     // -1: nothing reached yet
    int lastLoop_ = -1;
};

}  // namespace tw
