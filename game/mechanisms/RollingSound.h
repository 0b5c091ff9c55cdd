#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

// The rolling and landing sounds of a physics body. The rolling sound starts the first time the hero
// touches the body and from then on pauses and resumes with the body's motion.
class RollingSound : public Behaviour {
public:
    Ref<AudioSource> audioSource;  // the rolling sound, looked up when created
    Ref<Rigidbody2D> rb;           // looked up when created
    bool haveAudio = false;        // computed when first active
    bool haveBody = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

protected:
    virtual bool Silent(Vector2 velocity) const = 0;
    virtual bool NeedsAudio() const { return false; }
    bool rolling_ = false;  // the hero has set it rolling
};

// A stone ball: silent while bouncing (vertical speed above 2) or lying still.
class RockBallSound : public RollingSound {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<RockBallSound>& t);

protected:
    bool Silent(Vector2 v) const override;
};

// A wooden box: silent while rising or standing still.
class WoodBoxSound : public RollingSound {
public:
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<WoodBoxSound>& t);

protected:
    bool Silent(Vector2 v) const override;
    bool NeedsAudio() const override { return true; }
};

}  // namespace tw
