/*
 * Draws an animated skeleton as an interface graphic. Awake loads the data, while enabling and
 * disabling join and leave the system that advances the pose each frame. Draw only reads the
 * current pose, scaled to canvas units, and sends its parts to the painter.
 */
#include "engine/anim/SkeletonGraphic.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/render/Painter.h"

namespace tw {

SkeletonGraphic::SkeletonGraphic() {
    unscaledTime = true;
}

void SkeletonGraphic::Reflect(TypeInfo<SkeletonGraphic>& t) {
    t.Base<Graphic>()
        .Field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
        .Field("initialSkinName", &SkeletonGraphic::initialSkinName)
        .Field("AnimationName", &SkeletonGraphic::AnimationName)
        .Field("loop", &SkeletonGraphic::loop)
        .Field("timeScale", &SkeletonGraphic::timeScale)
        .Field("initialFlipX", &SkeletonGraphic::initialFlipX)
        .Field("unscaledTime", &SkeletonGraphic::unscaledTime)
        .Field("canvasUnitsPerUnit", &SkeletonGraphic::canvasUnitsPerUnit)
        .Op("SetSkin", &SkeletonGraphic::SetSkin)
        .Op("SetFlipX", &SkeletonGraphic::SetFlipX);
}
REGISTER_COMPONENT(SkeletonGraphic);

void SkeletonGraphic::Awake() {
    LoadAsset();
}
void SkeletonGraphic::OnEnable() {
    Join();
}
void SkeletonGraphic::OnDisable() {
    Leave();
}

void SkeletonGraphic::CollectParts(std::vector<SkeletonPart>& out) const {
    if (!skeleton_) return;
    const float k = canvasUnitsPerUnit;
    // Scales both axes alike: with 100 canvas units per unit, a point at y 0.4 lands at 40.
    skeleton_->CollectParts(Matrix2D{k, 0, 0, k, 0, 0}, skeletonTint, Color::black(), 0, out);
}

void SkeletonGraphic::Draw(UiDrawContext& ctx) {
    // Kept between frames: a steady frame allocates nothing.
    thread_local std::vector<SkeletonPart> parts;
    thread_local std::string sprite;
    // The buffer is shared by the graphics drawn on this thread, and CollectParts returns without
    // touching it when no skeleton is loaded. Without the clear, such a graphic would draw the
    // previous one's parts.
    parts.clear();
    CollectParts(parts);
    const Color tint = DrawColor(ctx.alpha);
    for (const SkeletonPart& p : parts) {
        const Matrix2D& m = p.world;
        // Parts are in canvas units already (a sprite's SVG unit is one canvas unit, as for images).
        const Affine2D xf = ctx.local * Affine2D{m.a, m.b, m.c, m.d, m.tx, m.ty} * Affine2D::Scale({1, -1});
        SpriteDraw d;
        d.tint = tint * p.color;
        sprite.assign(p.sprite);
        ctx.painter.DrawSprite(sprite, xf, d);
    }
}

}  // namespace tw
