/*
 * Answers whether an object clips what lies below it: a mask component must be present and
 * enabled.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

bool RectMask2D::ClipsChildren(const GameObject* object) {
    const RectMask2D* m = object->GetComponent<RectMask2D>();
    return m && m->enabled();
}

void RectMask2D::Reflect(TypeInfo<RectMask2D>& t) {
    (void)t;
}

REGISTER_COMPONENT(RectMask2D);

}  // namespace tw
