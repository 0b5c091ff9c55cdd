#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

template <class T>
class TypeInfo;
class GameObject;

// Cuts the drawing and the taps of everything below this object to its rectangle on screen (the
// rectangle's screen bounds when it is turned). Scroll views put one on their viewport.
class RectMask2D : public Behaviour {
public:
    static bool ClipsChildren(const GameObject* object);
    static void Reflect(TypeInfo<RectMask2D>& t);
};

}  // namespace tw
