#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/flow/Tween.h"

namespace tw {

// Plays a mechanism's sound for as long as its move runs (absent sound: silent).
inline void SoundWhileRunning(Tween* tween, Ref<AudioSource> sound) {
    if (sound) sound->Play();
    tween->OnComplete([sound] {
        if (sound) sound->Stop();
    });
}

}  // namespace tw
