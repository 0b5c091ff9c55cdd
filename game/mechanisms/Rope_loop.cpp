/*
 * Slides the rope sprite's texture vertically: a float is passed on unclamped as the offset, while
 * a bool selects 1 or 0. Without a sprite, found in Awake, both calls do nothing.
 */
#include "game/mechanisms/Rope_loop.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"

namespace tw {

void Rope_loop::Awake() {
    sprite = GetComponent<SpriteRenderer>();
}

void Rope_loop::ChangeRopeLoopFloat(float t) {
    if (sprite) sprite->SetTextureOffset(0, {0, t});
}

void Rope_loop::ChangeRopeLoopBool(bool t) {
    if (sprite) sprite->SetTextureOffset(0, {0, t ? 1.0f : 0.0f});
}

void Rope_loop::Reflect(TypeInfo<Rope_loop>& t) {
    t.Op("ChangeRopeLoopFloat", &Rope_loop::ChangeRopeLoopFloat)
        .Op("ChangeRopeLoopBool", &Rope_loop::ChangeRopeLoopBool);
}

REGISTER_COMPONENT(Rope_loop);

}  // namespace tw
