#pragma once
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Engine.h"

namespace tw {

class SkeletonPlayer;

// Steps every enabled skeleton once a frame after the behaviours' Update: time, events, pose.
class SkeletonSystem : public EngineSystem {
public:
    static constexpr int kHookOrder = 0;

    SkeletonSystem();
    ~SkeletonSystem() override;
    void Add(SkeletonPlayer* s);
    void Remove(SkeletonPlayer* s);
    int Count() const;
    void Update();

private:
    std::vector<SkeletonPlayer*> live_;  // null where one left during a step
    bool dirty_ = false;
    int hook_ = 0;
};

}  // namespace tw
