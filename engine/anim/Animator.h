#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace tw {

template <class T>
class TypeInfo;
class Transform;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays the clips of a controller (content/animators/<controller>.json) on its object: keyed local
// position, rotation, scale, alpha and active flags of the object and its children, and events that
// call operations of the object's behaviours by name. Enabling it (or its object) starts the default
// state again. Interface animators run on unscaled time so popups open and close while a level is
// paused.
class Animator : public Behaviour {
public:
    std::string controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A state by name, or else a clip by name, from its start. An unknown name writes one error line
    // and changes nothing.
    void Play(const std::string& stateOrClip);
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* Controller() const { return controller_.get(); }

    const std::string& CurrentState() const;  // empty when nothing plays
    bool IsPlaying(const std::string& state) const { return clip_ && CurrentState() == state; }
    float NormalizedTime() const;  // 0 at the start, 1 at the end of one play (beyond for loops)
    bool IsFinished() const { return finished_; }

    // One step of `dt` seconds (the animator system's; tests may call it).
    void Advance(float dt);

    static void Reflect(TypeInfo<Animator>& t);

private:
    friend class AnimatorSystem;
    void Begin(int state, const AnimatorClip* clip, float stateSpeed);
    void Evaluate(double time);
    bool FireEvents(double from, double to, bool includeFrom);
    Transform* Resolve(size_t curve);

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    const AnimatorClip* clip_ = nullptr;
    float stateSpeed_ = 1;
    std::string adHocName_;  // a clip played by its own name
    double time_ = 0;
    bool started_ = false;  // the first step of a play includes its time 0
    bool finished_ = false;
    uint64_t serial_ = 0;  // changes with every Play, so an event that plays another state stops this pass
    std::vector<Ref<Transform>> targets_;
    std::vector<bool> reported_;
    int systemIndex_ = -1;
};

// Steps every enabled animator after the behaviours' Update.
class AnimatorSystem : public EngineSystem {
public:
    static constexpr int kHookOrder = 10;  // after skeletons
    AnimatorSystem();
    ~AnimatorSystem() override;
    void Add(Animator* a);
    void Remove(Animator* a);
    void Update();

private:
    std::vector<Animator*> live_;
    bool dirty_ = false;
    int hook_ = 0;
};

}  // namespace tw
