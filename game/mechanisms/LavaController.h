#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

// A lava pool that swallows the lava drops falling into it and is cooled by water: every water drop
// it meets hisses and smokes, and the MaxCountFromStone-th turns it to stone for good.
class LavaController : public Behaviour {
public:
    Ref<GameObject> StoneLava;     // shown in the lava's place once cooled; may be absent
    int MaxCountFromStone = 10;    // water drops that cool the lava
    int count = 0;                 // water drops absorbed so far
    Ref<AudioSource> _audioSource; // the pool's own source; looked up when none is given

    static constexpr float SmokeSeconds = 2.0f;

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<LavaController>& t);

private:
    void AbsorbWater(Collider2D* drop);
};

}  // namespace tw
