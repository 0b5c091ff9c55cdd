#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"

namespace tw {

class Component;

// The animated skeleton shared by the world component (SkeletonAnimation, a renderer) and the
// interface one (SkeletonGraphic): the skeleton from content/skeletons/<skeletonDataAsset>.json, its
// animation state and the dressing operations the game calls.
class SkeletonPlayer {
public:
    std::string skeletonDataAsset;            // skeleton file name without .json
    std::string initialSkinName = "default";  // "default" may be absent from the file
    std::string AnimationName;                // played on track 0 when it wakes; empty: none
    bool loop = false;
    float timeScale = 1;
    bool initialFlipX = false;
    bool unscaledTime = false;            // runs on at time scale 0
    Color skeletonTint = Color::white();  // tints every part ("color" in content)

    // Null until a skeleton is loaded (a missing or broken file leaves it null, with an error line).
    Skeleton* skeleton() { return skeleton_.get(); }
    const Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState& state() { return state_; }
    bool valid() const { return skeleton_ != nullptr; }
    // Uses this data instead of the file (skeletons built in code, tests). Resets pose and tracks.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    // Track 0 shortcuts.
    TrackEntry SetAnimation(const std::string& name, bool loopIt) {
        return state_.SetAnimation(0, name, loopIt);
    }
    TrackEntry AddAnimation(const std::string& name, bool loopIt, float delay) {
        return state_.AddAnimation(0, name, loopIt, delay);
    }
    // Dressing: the skin, the slots back to set-up and the state applied at once, so the new skin
    // shows now. False (one error line, nothing changed) for an unknown skin.
    bool SetSkin(const std::string& name);
    void SetSlotsToSetupPose();
    void ApplyState();

    void SetFlipX(bool flip);
    bool FlipX() const { return skeleton_ && skeleton_->flipX; }

    // One frame: time advances (events and completions fire) and the pose is applied.
    void Advance(float dt);

protected:
    SkeletonPlayer() = default;
    virtual ~SkeletonPlayer();
    virtual Component* Owner() = 0;
    void LoadAsset();  // from Awake
    void Join();       // from OnEnable
    void Leave();      // from OnDisable

    std::unique_ptr<Skeleton> skeleton_;
    AnimationState state_;

private:
    friend class SkeletonSystem;
    int systemIndex_ = -1;
};

}  // namespace tw
