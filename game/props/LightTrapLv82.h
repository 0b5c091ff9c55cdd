#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

class AudioSource;
class SkeletonAnimation;

// Lightning between two poles: on, the poles crackle (looping On), the hum plays and the bolt,
// tagged "TrapLightning", kills; off, the poles wind down (Off once) and the bolt is gone.
class LightTrapLv82 : public Behaviour {
public:
    Ref<SkeletonAnimation> Top;  // the upper pole
    Ref<SkeletonAnimation> Bot;  // the lower pole
    std::string On = "On";
    std::string Off = "Off";
    Ref<GameObject> Light;  // the bolt
    Ref<AudioSource> _audioSource;
    bool PlayAwake = true;  // on at the start; afterwards, whether it is on now

    void ChangeOnOff(bool t);
    void ChangeOnOff();  // toggles

    void Awake() override;
    void Start() override;
    static void Reflect(TypeInfo<LightTrapLv82>& t);
};

}  // namespace tw
