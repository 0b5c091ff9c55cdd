/*
 * Stretches an element over the screen strips above and below its canvas's safe area. Update works
 * the offsets out again on each call, so a change of screen, safe area or scale is picked up
 * without a notification.
 */
#include "engine/ui/ReachUnderBands.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace tw {

void ReachUnderBands::Update() {
    RectTransform* rt = GetComponent<RectTransform>();
    Canvas* canvas = Canvas::Of(gameObject());
    if (!rt || !canvas) return;
    canvas = canvas->rootCanvas();
    // The canvas covers the safe area; the bands below and above it, in canvas units.
    const Vector2 screen = CanvasSystem::screenSize();
    const Rect safe = canvas->ignoreSafeArea ? Rect{0, 0, screen.x, screen.y} : SafeArea::In(screen);
    const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    // Pixels become canvas units: a 60-pixel band below at scale 2 gives -30. The horizontal
    // offset is passed back unchanged.
    const Vector2 below{rt->offsetMin().x, -safe.y / scale};
    const Vector2 above{rt->offsetMax().x, (screen.y - safe.yMax()) / scale};
    // Setting an offset lays out the whole subtree again, so equal values are skipped.
    if (!(rt->offsetMin() == below)) rt->SetOffsetMin(below);
    if (!(rt->offsetMax() == above)) rt->SetOffsetMax(above);
}

void ReachUnderBands::Reflect(TypeInfo<ReachUnderBands>&) {}

REGISTER_COMPONENT(ReachUnderBands);

}  // namespace tw
