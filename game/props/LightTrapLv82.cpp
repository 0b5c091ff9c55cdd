/*
 * All switching goes through ChangeOnOff(bool), which stores the state and then sets poles, sound
 * and bolt to match. Start calls it with the starting state and the toggle with the opposite of
 * the stored one.
 */
#include "game/props/LightTrapLv82.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void LightTrapLv82::Awake() {
    _audioSource = GetComponent<AudioSource>();
}

void LightTrapLv82::Start() {
    ChangeOnOff(PlayAwake);
}

void LightTrapLv82::ChangeOnOff(bool t) {
    PlayAwake = t;  // the state a toggle flips from, however it was last switched
    // The flag picks the animation and also whether it loops. Either pole may be missing.
    for (SkeletonAnimation* pole : {Top.Get(), Bot.Get()})
        if (pole) pole->SetAnimation(t ? On : Off, t);
    if (AudioSource* hum = _audioSource.Get()) {
        // Stopped first, because the switch-off sound plays through this same source and a later
        // stop would cut it short.
        hum->Stop();
        if (t) {
            hum->Play();
        } else if (SoundManager* sound = SoundManager::Instance()) {
            hum->PlayOneShot(sound->ElectricOff);
        }
    }
    if (Light) Light->SetActive(t);
}

void LightTrapLv82::ChangeOnOff() {
    ChangeOnOff(!PlayAwake);
}

void LightTrapLv82::Reflect(TypeInfo<LightTrapLv82>& t) {
    t.Field("Top", &LightTrapLv82::Top)
        .Field("Bot", &LightTrapLv82::Bot)
        .Field("On", &LightTrapLv82::On)
        .Field("Off", &LightTrapLv82::Off)
        .Field("Light", &LightTrapLv82::Light)
        .Field("PlayAwake", &LightTrapLv82::PlayAwake)
        .Op("ChangeOnOff", static_cast<void (LightTrapLv82::*)(bool)>(&LightTrapLv82::ChangeOnOff))
        .Op("ChangeOnOff", static_cast<void (LightTrapLv82::*)()>(&LightTrapLv82::ChangeOnOff));
}

REGISTER_COMPONENT(LightTrapLv82);

}  // namespace tw
