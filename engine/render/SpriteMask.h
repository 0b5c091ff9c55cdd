#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Affine2D.h"

namespace tw {

template <class T>
class TypeInfo;
class Painter;
struct RenderContext;
struct SpriteDraw;

// How a sprite or skeleton renderer meets sprite masks.
enum class SpriteMaskInteraction {
    None = 0,
    VisibleInsideMask = 1,   // only where some mask covers it
    VisibleOutsideMask = 2,  // only where no mask covers it (a hero walking into a pipe disappears)
};

// An invisible area that hides or reveals masked renderers: the rectangle of `sprite` around its
// pivot, or of `size` around the object when size is set, turned and scaled with the object.
class SpriteMask : public Behaviour {
public:
    std::string sprite;
    Vector2 size;  // zero: the sprite's natural size (one unit square without a sprite)

    // The mask's corners in world space.
    void WorldCorners(Vector2 out[4]) const;

    void OnEnable() override;
    void OnDisable() override;

    // Every enabled mask, in the order they were enabled.
    static const std::vector<SpriteMask*>& All();
    static void Reflect(TypeInfo<SpriteMask>& t);
};

// Draws a sprite as Painter::DrawSprite does, cut by the enabled masks as `interaction` says.
// Sliced sprites are cut as plain ones.
void DrawMaskedSprite(RenderContext& ctx, const std::string& sprite, const Affine2D& xf, const SpriteDraw& draw,
                      SpriteMaskInteraction interaction);

}  // namespace tw

TW_ENUM_NAMES(tw::SpriteMaskInteraction, {"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2});
