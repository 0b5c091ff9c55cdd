#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

template <class T>
class TypeInfo;

// Stretches an element that covers its whole canvas (a popup's dim veil) on under the bands the
// canvas keeps clear of (SafeArea.h), so the veil darkens the whole screen, the strips beside an ad
// included, while the controls beside it stay inside the safe area. The element's parent must span
// the canvas; its own anchors stay as they are, only its vertical offsets follow the bands.
class ReachUnderBands : public Behaviour {
public:
    void Update() override;
    static void Reflect(TypeInfo<ReachUnderBands>& t);
};

}  // namespace tw
