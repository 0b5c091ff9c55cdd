/*
 * Holds the playback shared by skeleton components and the system that steps it. Players join and
 * leave the system's list, and its Update hook advances each one: the animation state moves on, is
 * applied to the skeleton, and world transforms are recomputed. Each player stores its own list
 * index, which Add, Remove and the clean-up after a step must keep matching the list.
 */
#include "engine/anim/SkeletonPlayer.h"

#include <algorithm>

#include "engine/anim/SkeletonSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tw {

SkeletonPlayer::~SkeletonPlayer() {
    if (systemIndex_ >= 0 && Engine::HasInstance())
        if (auto* s = Engine::Get().FindSystem<SkeletonSystem>()) s->Remove(this);
}

void SkeletonPlayer::LoadAsset() {
    // Data set before Awake wins over the named file.
    if (skeleton_ || skeletonDataAsset.empty()) return;
    if (auto data = SkeletonData::Load(skeletonDataAsset)) SetSkeletonData(std::move(data));
}

void SkeletonPlayer::Join() {
    Engine::Get().System<SkeletonSystem>().Add(this);
}

void SkeletonPlayer::Leave() {
    if (auto* s = Engine::Get().FindSystem<SkeletonSystem>()) s->Remove(this);
}

// Null is ignored and keeps the current skeleton. The skin and first animation are set before
// ApplyState, so the pose is complete before the first frame.
void SkeletonPlayer::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) return;
    skeleton_ = std::make_unique<Skeleton>(data);
    state_.SetData(data);
    skeleton_->flipX = initialFlipX;
    // Skips the initial skin only when it is empty or is a "default" the data does not have;
    // another unknown name still goes to SetSkin.
    if (!initialSkinName.empty() && (initialSkinName != "default" || data->FindSkin("default")))
        skeleton_->SetSkin(initialSkinName);
    if (!AnimationName.empty()) state_.SetAnimation(0, AnimationName, loop);
    ApplyState();
}

bool SkeletonPlayer::SetSkin(const std::string& name) {
    if (!skeleton_) {
        Log::Error("skeleton on \"" + Owner()->name() + "\": nothing loaded to dress in \"" + name + "\"");
        return false;
    }
    if (!skeleton_->SetSkin(name)) return false;
    skeleton_->SetSlotsToSetupPose();
    ApplyState();
    return true;
}

void SkeletonPlayer::SetSlotsToSetupPose() {
    if (skeleton_) skeleton_->SetSlotsToSetupPose();
}

void SkeletonPlayer::ApplyState() {
    if (!skeleton_) return;
    state_.Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonPlayer::SetFlipX(bool flip) {
    if (!skeleton_) return;
    skeleton_->flipX = flip;
    skeleton_->UpdateWorldTransform();
}

void SkeletonPlayer::Advance(float dt) {
    if (!skeleton_) return;
    state_.timeScale = timeScale;
    state_.Update(dt);
    ApplyState();
}

SkeletonSystem::SkeletonSystem() {
    hook_ = Engine::Get().AddHook(Phase::Update, kHookOrder, [this] { Update(); });
}

SkeletonSystem::~SkeletonSystem() {
    for (SkeletonPlayer* s : live_)
        if (s) s->systemIndex_ = -1;
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

void SkeletonSystem::Add(SkeletonPlayer* s) {
    if (s->systemIndex_ >= 0) return;
    s->systemIndex_ = static_cast<int>(live_.size());
    live_.push_back(s);
}

// Leaves a null instead of erasing, because a callback may call this while Update walks the list;
// erasing would shift later players and make their indices wrong.
void SkeletonSystem::Remove(SkeletonPlayer* s) {
    const int i = s->systemIndex_;
    if (i < 0 || i >= static_cast<int>(live_.size()) || live_[i] != s) return;
    live_[i] = nullptr;
    s->systemIndex_ = -1;
    dirty_ = true;
}

int SkeletonSystem::Count() const {
    return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](auto* s) { return s != nullptr; }));
}

void SkeletonSystem::Update() {
    // Callbacks may enable or disable skeletons: new ones wait for the next frame.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        SkeletonPlayer* s = live_[i];
        if (!s || s->Owner()->IsDestroying()) continue;
        s->Advance(s->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    if (!dirty_) return;
    std::erase(live_, nullptr);
    // Closing the gaps moves players, so indices are renumbered: [A, null, C] becomes [A, C] and C
    // goes from 2 to 1. With a stale index, Remove would return without removing C.
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->systemIndex_ = static_cast<int>(i);
    dirty_ = false;
}

}  // namespace tw
