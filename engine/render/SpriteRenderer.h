#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SvgSprite.h"

namespace tw {

enum class SpriteDrawMode { Simple = 0, Sliced = 1 };

// A picture from content/sprites/<sprite>.svg around the object's pivot. Its natural size is the
// SVG's viewBox ÷ 100 world units; Sliced draws it as a nine-patch of `size` (world units before the
// transform's scale), keeping the corners of its data-border.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;  // "hero/Idle"; empty draws nothing
    Color color = Color::white();
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // Sliced only
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // The drawn rectangle's size before the transform: natural size, or `size` when sliced.
    Vector2 localSize() const;
    // Half the drawn rectangle's size before the transform's scale (a sprite's bounds extents).
    Vector2 halfExtents() const { return localSize() * 0.5f; }
    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;

    // A sprite's metadata (size, pivot, border) from its file, read once per engine; works without
    // any output, so layouts that measure sprites run headless too.
    static const SpriteInfo& Info(const std::string& sprite);

    static void Reflect(TypeInfo<SpriteRenderer>& t);

private:
    // The sprite's corners in the object's local space (y up).
    void LocalCorners(Vector2 out[4]) const;
};

}  // namespace tw
