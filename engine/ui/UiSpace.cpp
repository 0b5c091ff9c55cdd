/*
 * Moves points between screen, rectangle and world space. The camera conversions fall back to the
 * main camera, and return the point unchanged when there is none.
 */
#include "engine/ui/UiSpace.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace tw {

bool UiSpace::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 Vector2& local) {
    if (!rect) return false;
    const Vector3 s = rect->transform()->lossyScale();
    // A flattened axis has no inverse; local is left unwritten on this path, so callers must test
    // the result first.
    if (std::fabs(s.x) < 1e-8f || std::fabs(s.y) < 1e-8f) return false;
    local = rect->transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    return true;
}

bool UiSpace::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    Vector2 local;
    // The order matters: local holds a point only once the conversion has succeeded.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect->rect().Contains(local);
}

Vector3 UiSpace::InterfaceToWorld(Vector3 p, const Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera) return p;
    Vector3 w = camera->ScreenToWorldPoint({p.x, p.y, 0});
    // The result is put on the z 0 plane, whatever depth the camera returned.
    w.z = 0;
    return w;
}

Vector3 UiSpace::WorldToInterface(Vector3 p, const Camera* camera) {
    if (!camera) camera = Camera::main();
    if (!camera) return p;
    Vector3 s = camera->WorldToScreenPoint(p);
    s.z = 0;
    return s;
}

}  // namespace tw
