/*
 * Places a flag on the first surface along a line and then shows it. The position is set before
 * the object is activated, so it never appears at its old place.
 */
#include "game/mechanisms/FlagController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

void FlagController::SetPossition(Vector2 possHitStart, Vector2 possHitEnd) {
    RaycastHit2D hit = Physics2D::Linecast(possHitStart, possHitEnd, LayerHit);
    if (!hit) return;
    transform()->SetPosition({hit.point.x, hit.point.y, 0});
    gameObject()->SetActive(true);
}

void FlagController::Reflect(TypeInfo<FlagController>& t) {
    t.Field("LayerHit", &FlagController::LayerHit).Op("SetPossition", &FlagController::SetPossition);
}

REGISTER_COMPONENT(FlagController);

}  // namespace tw
