#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace tw {

template <class T>
class TypeInfo;

// A skeleton from content/skeletons/<skeletonDataAsset>.json, posed by its animation state each
// frame. The same component serves interface previews on the canvas (isGraphic; they usually run on
// unscaled time so the store still animates while a level is paused).
class SkeletonAnimation : public Behaviour {
public:
    std::string skeletonDataAsset;            // skeleton file name without .json
    std::string initialSkinName = "default";  // "default" may be absent from the file
    std::string AnimationName;                // played on track 0 when it wakes; empty: none
    bool loop = false;
    float timeScale = 1;
    bool initialFlipX = false;
    bool unscaledTime = false;
    bool isGraphic = false;  // drawn on the interface canvas instead of the world
    int sortingOrder = 0;
    Color color = Color::white();      // tints every part
    Color darkColor = Color::black();  // the second tint ("_Black"): black leaves the sprites as drawn
    bool rendererEnabled = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Null until a skeleton is loaded (a missing or broken file leaves it null, with an error line).
    Skeleton* skeleton() { return skeleton_.get(); }
    const Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState& state() { return state_; }
    bool valid() const { return skeleton_ != nullptr; }
    // Uses this data instead of the file (code-built skeletons, tests). Resets the pose and tracks.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    // Track 0 shortcuts.
    TrackEntry SetAnimation(const std::string& name, bool loopIt) {
        return state_.SetAnimation(0, name, loopIt);
    }
    TrackEntry AddAnimation(const std::string& name, bool loopIt, float delay) {
        return state_.AddAnimation(0, name, loopIt, delay);
    }
    // Dressing: the skin, slots back to set-up, the state applied at once so the skin shows now.
    // False (one error line, nothing changed) for an unknown skin.
    bool SetSkin(const std::string& name);
    void SetSlotsToSetupPose();
    void ApplyState();

    void SetFlipX(bool flip);
    bool FlipX() const { return skeleton_ && skeleton_->flipX; }
    void SetRendererEnabled(bool on) { rendererEnabled = on; }
    // Material colour properties as the game names them: "_Black" is the dark tint, "_Color" the tint.
    void SetColorProperty(const std::string& name, Color c);

    // One frame: time advances (events, completions) and the pose is applied.
    void Advance(float dt);
    // Skeleton space to world: the object's transform, flip applied by the skeleton.
    Matrix2D ToWorld() const;
    // The parts to draw this frame (nothing when hidden, inactive or not loaded).
    void CollectParts(std::vector<SkeletonPart>& out) const;

    static void Reflect(TypeInfo<SkeletonAnimation>& t);

private:
    std::unique_ptr<Skeleton> skeleton_;
    AnimationState state_;
    int systemIndex_ = -1;
    friend class SkeletonSystem;
};

// Steps every enabled skeleton after the behaviours' Update and gives renderers their parts.
class SkeletonSystem : public EngineSystem {
public:
    static constexpr int kHookOrder = 0;

    SkeletonSystem();
    ~SkeletonSystem() override;
    void Add(SkeletonAnimation* s);
    void Remove(SkeletonAnimation* s);

    // Every visible part of every active world skeleton (graphics: of the interface ones), sorted by
    // sorting order and then draw order. The hook a sprite renderer draws from.
    void CollectWorldParts(std::vector<SkeletonPart>& out, bool graphics = false) const;
    int Count() const;

    void Update();

private:
    std::vector<SkeletonAnimation*> live_;  // null where one left during a step
    bool dirty_ = false;
    int hook_ = 0;
};

}  // namespace tw
