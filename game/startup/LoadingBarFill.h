#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

class Image;

// The loading bar's fill: from empty when enabled, easing towards full so that it never stops
// moving, however long the loading takes. Switching the bar off and on starts it again.
class LoadingBarFill : public Behaviour {
public:
    Ref<tw::Image> Fill;      // a filled image
    float HalfTime = 0.8f;    // seconds to cover half of what is left
    float Ceiling = 0.97f;    // the fill it approaches

    void OnEnable() override;
    void Update() override;
    static void Reflect(TypeInfo<LoadingBarFill>& t);
};

}  // namespace tw
