#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// The pieces every claw machine shares: two fingers turned about z, a motor sound, a head that
// swings when the carriage starts, and what "holding" means for the thing caught.
namespace claw {

// Finger turns in degrees: closed is (+spread, -spread), open the other way round.
inline constexpr float FingerSpread = 40;

void SetFingers(const Ref<GameObject>& finger1, const Ref<GameObject>& finger2, bool closed,
                float spread = FingerSpread);

// Starting the motor plays its looping clip from the start; stopping it stops the clip.
void MotorOn(const Ref<AudioSource>& motor);
void MotorOff(const Ref<AudioSource>& motor);

// The "locked" clip of the sound manager, played when the claw closes on something.
void PlayLocked();

// Puts `held` at the holding point and makes it a child of it.
void Hold(GameObject* held, const Ref<GameObject>& at);
// Lets `held` go to the scene root where it stands.
void Drop(GameObject* held);

// Tilts the head by `degrees` about z at once and tweens it back upright over `seconds`, bouncing.
void SwingHead(const Ref<GameObject>& head, TweenHandle& running, float degrees, float seconds);

// The layer bits of the named layers (unknown names add nothing).
LayerMask MaskOf(const std::vector<std::string>& layers);

}  // namespace claw
}  // namespace tw
