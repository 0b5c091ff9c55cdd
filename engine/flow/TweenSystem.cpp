/*
 * Owns the top-level tweens in tweens_ and keeps a slot table beside it, through which a slot and
 * id pair finds a tween. Update, hooked into the LateUpdate phase, steps the live tweens and then
 * sweeps. Callbacks may add, kill or move tweens meanwhile, so the loops that can run them go by
 * index up to a count taken beforehand. Killed tweens keep their place and detached ones leave a
 * null until Sweep closes the gaps.
 */
#include "engine/flow/TweenSystem.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace tw {
namespace {
// Ids are unique across engines, so a handle kept from an earlier run never finds a new tween.
std::atomic<uint64_t> nextTweenId{1};
}  // namespace

TweenSystem::TweenSystem() {
    // Occupies slot 0 so that Register never hands it out; Find treats 0 as no tween.
    slots_.push_back(nullptr);
    hook_ = Engine::Get().AddHook(Phase::LateUpdate, kHookOrder, [this] { Update(); });
}

TweenSystem::~TweenSystem() {
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
    // Set before the tweens go, so that Release leaves the slot table alone during teardown.
    clearing_ = true;
    tweens_.clear();
}

void TweenSystem::Register(std::unique_ptr<Tween> tween) {
    Tween* t = tween.get();
    t->system_ = this;
    t->id_ = nextTweenId++;
    t->createdFrame_ = Time::frameCount;
    if (!freeSlots_.empty()) {
        t->slot_ = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[t->slot_] = t;
    } else {
        t->slot_ = static_cast<uint32_t>(slots_.size());
        slots_.push_back(t);
    }
    t->listIndex_ = tweens_.size();
    tweens_.push_back(std::move(tween));
}

std::unique_ptr<Tween> TweenSystem::Detach(Tween* tween) {
    if (!tween || tween->system_ != this || tween->nested_) return nullptr;
    size_t i = tween->listIndex_;
    if (i >= tweens_.size() || tweens_[i].get() != tween) return nullptr;
    return std::move(tweens_[i]);  // the null left behind is swept
}

void TweenSystem::Release(Tween* tween) {
    if (clearing_) return;
    if (tween->slot_ < slots_.size() && slots_[tween->slot_] == tween) {
        slots_[tween->slot_] = nullptr;
        freeSlots_.push_back(tween->slot_);
    }
}

Tween* TweenSystem::Find(uint32_t slot, uint64_t id) const {
    if (slot == 0 || slot >= slots_.size()) return nullptr;
    Tween* t = slots_[slot];
    // Slots are reused, ids are not. If tween 7 leaves slot 3 and tween 12 takes it, a handle
    // holding 3 and 7 gets null.
    return t && t->id_ == id && !t->killed_ ? t : nullptr;
}

bool TweenSystem::Matches(const Tween& t, const Object* target) {
    if (!t.hasTarget_ || t.killed_) return false;
    Object* own = t.target_.Get();
    if (!own) return false;
    if (own == target) return true;
    auto* c = dynamic_cast<Component*>(own);
    // The match goes one way: asking for a component does not find a tween whose target is its
    // game object.
    return c && c->gameObject() == target;
}

// Sees top-level tweens only. One that has moved into a sequence is not matched by its own target;
// the sequence's target counts instead.
int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Callbacks may add tweens; those made now are not the ones asked about.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t && Matches(*t, target)) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

void TweenSystem::KillAll(bool complete) {
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i)
        if (Tween* t = tweens_[i].get(); t && !t->killed_) t->Kill(complete);
}

bool TweenSystem::IsTweening(const Object* target) const {
    for (auto& t : tweens_)
        if (t && Matches(*t, target)) return true;
    return false;
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (auto& t : tweens_)
        if (t && !t->killed_) ++n;
    return n;
}

void TweenSystem::Update() {
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        // Killed tweens can still turn up here, as an earlier callback in the same pass may have
        // killed them.
        if (!t || t->killed_ || t->createdFrame_ == Time::frameCount) continue;
        t->Update(t->unscaled_ ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    Sweep();
}

void TweenSystem::Sweep() {
    bool any = false;
    for (auto& t : tweens_)
        if (!t || t->killed_) {
            any = true;
            break;
        }
    if (!any) return;
    // Deleting a tween runs no callbacks, so the list cannot change under this.
    std::vector<std::unique_ptr<Tween>> keep;
    keep.reserve(tweens_.size());
    std::vector<std::unique_ptr<Tween>> doomed;
    for (auto& t : tweens_) {
        if (!t) continue;
        if (t->killed_) {
            doomed.push_back(std::move(t));
        } else {
            // Places shift as gaps close, and Detach looks a tween up by this index.
            t->listIndex_ = keep.size();
            keep.push_back(std::move(t));
        }
    }
    tweens_ = std::move(keep);
    doomed.clear();
}

}  // namespace tw
