#pragma once
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Prefab.h"

namespace tw {

class AudioSource;
class GameManager;
class SoundManager;

// Small steps the level's liquid handlers share: tag tests, taking a drop out of play, the sound
// manager's clips and the pooled smoke and pop effects.
namespace fluids {

bool Tagged(const GameObject* go, std::string_view tag);
// A particle of a liquid leaves its spawner (its lifetime ended first when asked); a plain object
// (a blob, a prop) is switched off.
void RemoveDrop(GameObject* drop, bool endLifetime = false);
// A clip of the sound manager's catalogue on the effects source.
void PlayClip(AudioClipPtr SoundManager::*clip, float volume = 1);
// A clip of the catalogue once on a behaviour's own source, at this volume.
void PlayOn(AudioSource* source, AudioClipPtr SoundManager::*clip, float volume);
// One of the game manager's effect templates from the pool at a point, back to the pool after
// `seconds`.
void SpawnEffect(Prefab GameManager::*effect, Vector3 at, float seconds);

}  // namespace fluids
}  // namespace tw
