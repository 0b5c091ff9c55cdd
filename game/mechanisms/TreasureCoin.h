#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

// A coin pile that wins the level at a touch of the hero.
class TreasureCoin : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<TreasureCoin>& t);

private:
    bool won_ = false;
};

}  // namespace tw
