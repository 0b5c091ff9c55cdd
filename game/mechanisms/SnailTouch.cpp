/*
 * Turns a press into world coordinates, sends them to the listeners and hands the flag a line
 * across the area through the pressed point. Awake measures the box once, and PressAt uses that
 * stored centre and half size for each press. Which event has listeners decides whether the line
 * is vertical or horizontal.
 */
#include "game/mechanisms/SnailTouch.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "game/mechanisms/FlagController.h"

namespace tw {

void SnailTouch::Awake() {
    const Vector3 p = transform()->position();
    positionColider = {p.x, p.y};
    if (auto* box = GetComponent<BoxCollider2D>()) {
        const Vector3 scale = transform()->lossyScale();
        const Vector2 offset = box->offset(), size = box->size();
        positionColider = positionColider + Vector2{offset.x * scale.x, offset.y * scale.y};
        // A mirrored object has a negative scale; without abs its top and bottom, or left and
        // right, would swap. The offset above keeps its sign, since mirroring really moves the
        // centre.
        sizeColider = {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f};
    }
}

void SnailTouch::OnPointerDown(const PointerEventData& e) {
    Camera* camera = Camera::main();
    const Vector3 world =
        camera ? camera->ScreenToWorldPoint({e.position.x, e.position.y, 0}) : e.worldPosition;
    PressAt({world.x, world.y});
}

void SnailTouch::PressAt(Vector2 world) {
    // The events are raised before the flag is looked up, so listeners are told even when there is
    // no flag.
    clickEventMoveX.Invoke(world.x);
    clickEventMoveY.Invoke(world.y);
    FlagController* flag = flagController.Get();
    if (!flag) return;
    const float top = positionColider.y + sizeColider.y, bottom = positionColider.y - sizeColider.y;
    const float left = positionColider.x - sizeColider.x, right = positionColider.x + sizeColider.x;
    // Listeners on x take precedence when both events have them. With centre y = 2 and half height
    // 0.5, a press at x = 4 gives the line from (4, 2.5) to (4, 1.5), or the reverse for
    // IsWallTop.
    if (clickEventMoveX.HasListeners()) {
        if (IsWallTop)
            flag->SetPossition({world.x, bottom}, {world.x, top});
        else
            flag->SetPossition({world.x, top}, {world.x, bottom});
    } else if (clickEventMoveY.HasListeners()) {
        if (IsWallRight)
            flag->SetPossition({left, world.y}, {right, world.y});
        else
            flag->SetPossition({right, world.y}, {left, world.y});
    }
}

void SnailTouch::Reflect(TypeInfo<SnailTouch>& t) {
    t.Field("flagController", &SnailTouch::flagController)
        .Field("clickEventMoveX", &SnailTouch::clickEventMoveX)
        .Field("clickEventMoveY", &SnailTouch::clickEventMoveY)
        .Field("IsWallTop", &SnailTouch::IsWallTop)
        .Field("IsWallRight", &SnailTouch::IsWallRight)
        .Op("PressAt", &SnailTouch::PressAt);
}

REGISTER_COMPONENT(SnailTouch);

}  // namespace tw
