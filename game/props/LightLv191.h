#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

// A light that travels with the hero: it joins the hero when the level starts.
class LightLv191 : public Behaviour {
public:
    void Start() override;
    static void Reflect(TypeInfo<LightLv191>& t);
};

}  // namespace tw
