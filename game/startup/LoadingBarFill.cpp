/*
 * Moves the fill towards its ceiling by exponential decay in each frame, on unscaled time.
 */
#include "game/startup/LoadingBarFill.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace tw {

void LoadingBarFill::Reflect(TypeInfo<LoadingBarFill>& t) {
    t.Field("Fill", &LoadingBarFill::Fill).Field("HalfTime", &LoadingBarFill::HalfTime).Field("Ceiling", &LoadingBarFill::Ceiling);
}
REGISTER_COMPONENT(LoadingBarFill);

void LoadingBarFill::OnEnable() {
    if (Fill) Fill->SetFillAmount(0);
}

void LoadingBarFill::Update() {
    if (!Fill || HalfTime <= 0) return;
    // With a half time of 0.8, a frame of 0.8 s halves the gap, taking the fill from 0 to 0.485.
    const float keep = std::exp2(-Time::unscaledDeltaTime / HalfTime);
    Fill->SetFillAmount(Ceiling - (Ceiling - Fill->fillAmount) * keep);
}

}  // namespace tw
