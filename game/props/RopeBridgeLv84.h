#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"

namespace tw {

class AudioSource;
class Rigidbody2D;

// A hanging bridge that glides to the next of its x stops each time it is called, easing in as it
// arrives; the riding area on it carries the hero.
class RopeBridgeLv84 : public Behaviour {
public:
    std::vector<float> Poss;  // world x stops, visited in turn
    float Speed = 1;          // fraction of the remaining way covered per second
    int index = 0;            // the stop it goes to (or stands at)
    SequenceHandle move;
    Ref<Rigidbody2D> _rigidbody2D;
    Ref<AudioSource> audioSource;

    void MoveToPoss();

    void Awake() override;
    static void Reflect(TypeInfo<RopeBridgeLv84>& t);

private:
    Sequence IEMove(float x);
};

}  // namespace tw
