/*
 * Plays a controller's clips on an object and its children, and calls operations of the object's
 * behaviours at keyed times. Enabling an Animator adds it to AnimatorSystem, whose hook in the
 * update phase calls Advance on the listed animators. Advance moves the clock, poses through
 * Evaluate, then runs FireEvents, and at the end of a single play goes on to the state's next.
 * Play reaches Begin, which resets the play and raises serial_; code that calls out compares
 * serial_ afterwards and stops if another play has begun.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/IAlphaTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"

// The numbers match the order of the enumerators in the header.
TW_ENUM_NAMES(tw::AnimatorUpdateMode, {"Normal", 0}, {"UnscaledTime", 1});

namespace tw {
namespace {

constexpr double kSlack = 1e-5;  // float frame times: a key at 0.25 s is reached on the 15th frame

// Needs at least one key. Times before the first key or after the last hold that key's value, and
// Active steps without blending. Keys of 10 at 1 s and 20 at 3 s give 15 at 2 s when the easing
// leaves 0.5 as it is.
float SampleAxis(const AnimatorCurve& c, int axis, float t) {
    const auto& keys = c.keys;
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const AnimatorKey& k) { return x < k.time; });
    if (it == keys.begin()) return keys.front().v[axis];
    const size_t i = static_cast<size_t>(it - keys.begin()) - 1;
    if (i + 1 >= keys.size() || c.property == AnimatedProperty::Active) return keys[i].v[axis];
    const float span = keys[i + 1].time - keys[i].time;
    const float f = span > 0 ? EaseValue(keys[i].ease, (t - keys[i].time) / span) : 1.0f;
    return keys[i].v[axis] + (keys[i + 1].v[axis] - keys[i].v[axis]) * f;
}

}  // namespace

// With Play listed as an operation, a clip event can name it and switch state in the middle of
// FireEvents.
void Animator::Reflect(TypeInfo<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed)
        .Op("Play", &Animator::Play);
}
REGISTER_COMPONENT(Animator);

// A controller given through SetController beforehand is kept.
void Animator::Awake() {
    if (!controller_ && !controller.empty()) controller_ = AnimatorController::Load(controller);
}

// clip_ points into the controller, so it is cleared along with the old one. While disabled
// nothing starts here; OnEnable does it later. defaultState must be a valid index into states.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    clip_ = nullptr;
    state_ = -1;
    if (controller_ && isActiveAndEnabled()) Play(controller_->states[controller_->defaultState].name);
}

void Animator::OnEnable() {
    Engine::Get().System<AnimatorSystem>().Add(this);
    if (controller_) Play(controller_->states[controller_->defaultState].name);
}

// The clip and time stay as they were, so CurrentState still answers while disabled.
void Animator::OnDisable() {
    if (auto* s = Engine::Get().FindSystem<AnimatorSystem>()) s->Remove(this);
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    if (!clip_) return none;
    return state_ >= 0 ? controller_->states[state_].name : adHocName_;
}

// Loops count on past 1: a 2 s clip at 5 s gives 2.5. A clip without length reads as at its end.
float Animator::NormalizedTime() const {
    if (!clip_) return 0;
    return clip_->duration > 0 ? static_cast<float>(time_ / clip_->duration) : 1.0f;
}

// States are looked up before clips, so a state hides a clip of the same name. A clip played by
// its own name runs at speed 1 and has no next state.
void Animator::Play(const std::string& name) {
    if (!controller_) {
        Log::Error("Animator on \"" + gameObject()->name() + "\": no controller to play \"" + name + "\"");
        return;
    }
    if (int s = controller_->FindState(name); s >= 0) {
        const AnimatorStateData& st = controller_->states[s];
        return Begin(s, &controller_->clips[st.clip], st.speed);
    }
    if (int c = controller_->FindClip(name); c >= 0) {
        adHocName_ = name;
        return Begin(-1, &controller_->clips[c], 1);
    }
    Log::Error("Animator on \"" + gameObject()->name() + "\": controller \"" + controller_->name +
               "\" has no state or clip named \"" + name + "\"");
}

// All fields are set before Evaluate, because switching an object active there may call Play
// again. Both lists are indexed by the clip's curves and so are rebuilt per play. Events at time 0
// are left to the first Advance.
void Animator::Begin(int state, const AnimatorClip* clip, float stateSpeed) {
    ++serial_;
    state_ = state;
    clip_ = clip;
    stateSpeed_ = stateSpeed;
    time_ = 0;
    started_ = false;
    finished_ = false;
    targets_.assign(clip->curves.size(), Ref<Transform>());
    reported_.assign(clip->curves.size(), false);
    // The first pose shows at once, so nothing flashes at its old pose for a frame.
    Evaluate(0);
}

// A target that is gone is looked up again, and a path that fails is retried at each evaluation,
// so a child added later is picked up. reported_ limits the error to one per curve and play.
Transform* Animator::Resolve(size_t i) {
    if (Transform* t = targets_[i].Get()) return t;
    const std::string& path = clip_->curves[i].path;
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    if (!t && !reported_[i]) {
        reported_[i] = true;
        Log::Error("Animator on \"" + gameObject()->name() + "\": clip \"" + clip_->name + "\" animates \"" +
                   path + "\", which is not below the object");
    }
    targets_[i] = t;
    return t;
}

void Animator::Evaluate(double time) {
    const float t = static_cast<float>(time);
    const uint64_t serial = serial_;
    for (size_t i = 0; i < clip_->curves.size(); ++i) {
        const AnimatorCurve& c = clip_->curves[i];
        Transform* target = Resolve(i);
        if (!target) continue;
        auto v = [&](int axis) { return SampleAxis(c, axis, t); };
        switch (c.property) {
            case AnimatedProperty::Position: {
                // Starts from the present value, so a two-axis curve leaves z alone.
                Vector3 p = target->localPosition();
                p.x = v(0);
                p.y = v(1);
                if (c.dims > 2) p.z = v(2);
                target->SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::Rotation: {
                Vector3 e = target->localEulerAngles();
                // A one-axis rotation turns about z and keeps the other two angles.
                if (c.dims == 1) {
                    e.z = v(0);
                } else {
                    e = {v(0), v(1), v(2)};
                }
                target->SetLocalEulerAngles(e);
                break;
            }
            case AnimatedProperty::Scale: {
                Vector3 s = target->localScale();
                s.x = v(0);
                // A one-axis scale applies to both x and y.
                s.y = c.dims == 1 ? v(0) : v(1);
                if (c.dims > 2) s.z = v(2);
                target->SetLocalScale(s);
                break;
            }
            case AnimatedProperty::Alpha: {
                const float a = v(0);
                for (auto& comp : target->gameObject()->components())
                    if (auto* at = dynamic_cast<IAlphaTarget*>(comp.get())) at->SetAnimatedAlpha(a);
                break;
            }
            case AnimatedProperty::Active:
                // Switching a child may run its callbacks, which may play another state here.
                target->gameObject()->SetActive(v(0) >= 0.5f);
                // clip_ is tested too, because SetController on a disabled animator clears it
                // without raising serial_.
                if (serial != serial_ || !clip_) return;
                break;
        }
    }
}

// Returns false once an operation has started another play or disabled the animator; the remaining
// listeners and events are then skipped. clip_ may have changed by that time, so the caller must
// stop as well.
bool Animator::FireEvents(double from, double to, bool includeFrom) {
    const uint64_t serial = serial_;
    for (const AnimatorEvent& ev : clip_->events) {
        if (ev.time > to + kSlack) break;
        // An event at the lower edge went out with the step before, so it counts again only when
        // includeFrom is set: after a step that ended at 0.25, an event at 0.25 is passed over.
        if (includeFrom ? ev.time < from - kSlack : ev.time <= from + kSlack) continue;
        // Every behaviour of the object that has the operation hears it, in component order.
        std::vector<Ref<Component>> listeners;
        for (auto& c : gameObject()->components())
            if (c->IsBehaviour() && !c->IsDestroying() && c->Type() && c->Type()->FindOp(ev.op))
                listeners.emplace_back(c.get());
        if (listeners.empty()) {
            Log::Error("Animator on \"" + gameObject()->name() + "\": clip \"" + clip_->name + "\" calls \"" +
                       ev.op + "\", which no behaviour of the object has");
        }
        // Listeners were gathered first because an operation may change the component list; Get is
        // asked again before the call, so one that has gone is passed over.
        for (auto& l : listeners)
            if (Component* c = l.Get()) {
                InvokeOperation(c, ev.op, ev.args);
                if (serial != serial_ || !isActiveAndEnabled()) return false;
            }
    }
    return true;
}

// A finished single play stays finished until Begin resets it. A looping clip without length takes
// the single-play path below and finishes on its first step.
void Animator::Advance(float dt) {
    if (!clip_ || finished_) return;
    const double d = clip_->duration;
    const double from = time_;
    const bool first = !started_;
    started_ = true;
    double to = from + static_cast<double>(dt) * speed * stateSpeed_;
    if (!clip_->loop) to = std::min(to, d);
    const uint64_t serial = serial_;
    // Stored before Evaluate and the events, because a Play from inside them sets time_ to 0 and a
    // later store would overwrite that.
    time_ = to;
    if (clip_->loop && d > 0) {
        Evaluate(std::fmod(to, d));
        if (serial != serial_) return;
        // With d = 1, a step from 0.9 to 2.2 visits loops 0 to 2 as (0.9, 1], [0, 1] and [0, 0.2].
        // The cap of 100 bounds the work for a very short clip.
        const int firstLoop = static_cast<int>(std::floor((from + kSlack) / d));
        const int lastLoop = std::min(static_cast<int>(std::floor((to + kSlack) / d)), firstLoop + 100);
        for (int k = firstLoop; k <= lastLoop; ++k) {
            const double lo = k == firstLoop ? from - k * d : 0.0;
            const double hi = k == lastLoop ? to - k * d : d;
            if (!FireEvents(lo, hi, first || k != firstLoop)) return;
        }
        return;
    }
    Evaluate(to);
    if (serial != serial_) return;
    if (!FireEvents(from, to, first)) return;
    if (to + kSlack >= d) {
        // Set before Play, since Begin clears it for the new state. Time beyond the end is not
        // carried over: the next state starts at 0. Without a next state the last pose holds.
        finished_ = true;
        if (state_ >= 0 && !controller_->states[state_].next.empty()) Play(controller_->states[state_].next);
    }
}

AnimatorSystem::AnimatorSystem() {
    hook_ = Engine::Get().AddHook(Phase::Update, kHookOrder, [this] { Update(); });
}

// Animators that outlive the system get index -1, so they do not count as listed.
AnimatorSystem::~AnimatorSystem() {
    for (Animator* a : live_)
        if (a) a->systemIndex_ = -1;
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

// An index of 0 or more means already listed, which makes a second call harmless. The list holds
// raw pointers, so an animator must leave through Remove before it dies.
void AnimatorSystem::Add(Animator* a) {
    if (a->systemIndex_ >= 0) return;
    a->systemIndex_ = static_cast<int>(live_.size());
    live_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    const int i = a->systemIndex_;
    if (i < 0 || i >= static_cast<int>(live_.size()) || live_[i] != a) return;
    // Nulled rather than erased, because Update may be walking the list and the other animators'
    // indices must stay true.
    live_[i] = nullptr;
    a->systemIndex_ = -1;
    dirty_ = true;
}

void AnimatorSystem::Update() {
    // The count is taken first, so animators added during the pass wait for the next one.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = live_[i];
        if (!a || a->IsDestroying()) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                                     : Time::deltaTime);
    }
    if (!dirty_) return;
    std::erase(live_, nullptr);
    // Closing the gaps shifts the entries, so indices are written anew: in A, null, C the last
    // goes from 2 to 1. Remove depends on them.
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->systemIndex_ = static_cast<int>(i);
    dirty_ = false;
}

}  // namespace tw
