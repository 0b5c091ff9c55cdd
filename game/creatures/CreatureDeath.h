#pragma once
#include <string>

#include "engine/core/Math.h"

namespace tw {

class GameObject;
class SkeletonAnimation;

// How a creature burnt by lava or fire leaves the level, shared by the small monster and the level
// monsters.
namespace creatures {

inline constexpr float SmokeSeconds = 2.0f;  // the lava smoke goes back to the pool after this

void LavaSmokeAt(Vector3 at);  // the game's lava smoke, from the pool

// Plays `anim` once on `skeleton` and deactivates `self` when it completes; at once when the
// skeleton has no such animation, so a dead creature never stays.
void VanishAfter(GameObject* self, SkeletonAnimation* skeleton, const std::string& anim);

}  // namespace creatures
}  // namespace tw
