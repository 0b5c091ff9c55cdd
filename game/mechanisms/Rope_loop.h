#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

class SpriteRenderer;

// A rope whose picture slides along it: a lever's or wheel's fraction slides the texture by up to
// one texture height.
class Rope_loop : public Behaviour {
public:
    SpriteRenderer* sprite = nullptr;  // the rope's picture, looked up when created

    void ChangeRopeLoopFloat(float t);
    void ChangeRopeLoopBool(bool t);

    void Awake() override;
    static void Reflect(TypeInfo<Rope_loop>& t);
};

}  // namespace tw
