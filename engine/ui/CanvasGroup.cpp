/*
 * Works out what the canvas groups add up to for an object by walking up its parents afresh on
 * each call, caching nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
    Effect e;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Nested alphas of 0.5 and 0.5 give 0.25.
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        // Tested last, so this group's own values still count; a disabled group never gets here
        // and cannot stop the walk.
        if (g->ignoreParentGroups) break;
    }
    return e;
}

void CanvasGroup::Reflect(TypeInfo<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Op("SetAlpha", &CanvasGroup::SetAlpha)
        .Op("SetInteractable", &CanvasGroup::SetInteractable)
        .Op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

REGISTER_COMPONENT(CanvasGroup);

}  // namespace tw
