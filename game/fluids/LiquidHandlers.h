#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

// Handlers of the liquid spawners' contact events (wired as `OnCollision` listeners: p1 is the
// particle, p2 what it met) and of triggers that particles pour into. Each belongs to the level
// that needs its small rule: a pool that swallows lava, sounds where lava lands, water that turns
// lava to stone.

// A pool that swallows the lava particles falling into its trigger, and a ground that fizzles when
// lava reaches it.
class LavaControllerLv21 : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void SoundOnTriggerLava(GameObject* p1, GameObject* p2);
    static void Reflect(TypeInfo<LavaControllerLv21>& t);
};

// Lava meeting water sinks into it: the lava particle rides the water from then on.
class LavaControllerLv31 : public Behaviour {
public:
    void OnCollisionLavaGround(GameObject* p1, GameObject* p2);
    static void Reflect(TypeInfo<LavaControllerLv31>& t);
};

// Plays its own source's clip, softly, each time a drop lands on the ground.
class SoundLavaDrop : public Behaviour {
public:
    Ref<AudioSource> audioSource;  // looked up when created
    void Awake() override;
    void OnCollisionLavaDropGround(GameObject* p1, GameObject* p2);
    static void Reflect(TypeInfo<SoundLavaDrop>& t);
};

// Water poured into a basin: the first touch of each sounding ground splashes (it is then water),
// and particles reaching the plain ground are gone.
class Water2D_FillerLv33 : public Behaviour {
public:
    void OnCollisionLavaGround(GameObject* p1, GameObject* p2);
    static void Reflect(TypeInfo<Water2D_FillerLv33>& t);
};

// Lava poured on a level: the first touch of each sounding ground fizzles (it is then water), and
// lava reaching the stone that water made of it is gone.
class Lava2D_FillerLv57 : public Behaviour {
public:
    Ref<GameObject> StoneLave;
    void OnCollisionLavaGround(GameObject* p1, GameObject* p2);
    static void Reflect(TypeInfo<Lava2D_FillerLv57>& t);
};

// Water poured on lava: every lava particle it meets hisses and takes the water particle, and the
// StoneStep-th forms the stone (later ones keep counting and change nothing).
class Water2D_FillerLv57 : public Behaviour {
public:
    static constexpr int StoneStep = 40;

    Ref<GameObject> StoneLave;      // hidden when created, shown at the StoneStep-th lava particle
    int _count = 0;                 // lava particles met
    Ref<AudioSource> _audioSource;  // the filler's own source; looked up when none is given

    void Awake() override;
    virtual void OnCollisionLavaGround(GameObject* p1, GameObject* p2);
    static void Reflect(TypeInfo<Water2D_FillerLv57>& t);

protected:
    void MeetLava(GameObject* water);
};

// As Water2D_FillerLv57, but water splashing on a sounding ground starts to dry up: its spawner
// turns to timed emission and the particle has one second left.
class Water2D_FillerLv63 : public Water2D_FillerLv57 {
public:
    void OnCollisionLavaGround(GameObject* p1, GameObject* p2) override;
    static void Reflect(TypeInfo<Water2D_FillerLv63>& t);
};

// A pool of water (a trigger) that lava pours into: each lava particle hisses and smokes, and the
// MaxCountFromStone-th turns the pool to stone (the water goes). Water poured in is taken too.
class WaterZippyController : public Behaviour {
public:
    static constexpr float SmokeSeconds = 2.0f;

    Ref<GameObject> StoneLava;
    int MaxCountFromStone = 10;
    int count = 0;
    Ref<AudioSource> _audioSource;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<WaterZippyController>& t);
};

}  // namespace tw
