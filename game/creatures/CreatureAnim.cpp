/*
 * Finds a creature's skeleton and starts animations on it, passing quietly over what is missing.
 */
#include "game/creatures/CreatureAnim.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw::CreatureAnim {

SkeletonAnimation* Skeleton(Behaviour& self, Ref<SkeletonAnimation>& field) {
    // A skeleton found is kept in the caller's field, so later calls skip the search.
    if (!field) field = self.gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
    return field.Get();
}

void Play(SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    if (skeleton && !name.empty()) skeleton->state().SetAnimation(0, name, loop);
}

}  // namespace tw::CreatureAnim
