#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

// Effect animations call Deactive through an event at their end to put their object away.
class EventAnimation : public Behaviour {
public:
    void Deactive();
    static void Reflect(TypeInfo<EventAnimation>& t);
};

}  // namespace tw
