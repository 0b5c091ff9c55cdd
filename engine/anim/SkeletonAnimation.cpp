/*
 * Puts a skeleton into the scene as a renderer. The object's transform becomes a flat map, the
 * skeleton lists its parts through it, and Draw and bounds both work from such a list. Drawing
 * needs a loaded skeleton, so each path checks `skeleton_` first and yields no parts without one.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteRenderer.h"

namespace tw {

// The strings are the reflected names and need not match the members: "color" is bound to
// `skeletonTint`. Renaming a member leaves them as they are.
void SkeletonAnimation::Reflect(TypeInfo<SkeletonAnimation>& t) {
    t.Base<Renderer>()
        .Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("AnimationName", &SkeletonAnimation::AnimationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("initialFlipX", &SkeletonAnimation::initialFlipX)
        .Field("unscaledTime", &SkeletonAnimation::unscaledTime)
        .Field("color", &SkeletonAnimation::skeletonTint)
        .Field("rendererEnabled", &SkeletonAnimation::rendererEnabled)
        .Field("maskInteraction", &SkeletonAnimation::maskInteraction)
        .Op("SetSkin", &SkeletonAnimation::SetSkin)
        .Op("SetFlipX", &SkeletonAnimation::SetFlipX)
        .Op("SetRendererEnabled", &SkeletonAnimation::SetRendererEnabled);
}
REGISTER_COMPONENT(SkeletonAnimation);

void SkeletonAnimation::Awake() {
    LoadAsset();
}

// Join here is matched by Leave in OnDisable, each after the base class has done its part.
void SkeletonAnimation::OnEnable() {
    Renderer::OnEnable();
    Join();
}

void SkeletonAnimation::OnDisable() {
    Renderer::OnDisable();
    Leave();
}

Matrix2D SkeletonAnimation::ToWorld() const {
    // The transform's axes as they land in the plane, so parents' turns, scales and door-like y
    // turns all carry over.
    const Transform* t = transform();
    // Subtracting the moved origin leaves pure directions. At (3, 2) with a quarter turn about z,
    // o is (3, 2), x is (0, 1) and y is (-1, 0). Depth is dropped, so a 60 degree turn about y
    // just narrows x to 0.5.
    const Vector3 o = t->TransformPoint({0, 0, 0});
    const Vector3 x = t->TransformPoint({1, 0, 0}) - o;
    const Vector3 y = t->TransformPoint({0, 1, 0}) - o;
    return {x.x, x.y, y.x, y.y, o.x, o.y};
}

void SkeletonAnimation::CollectParts(std::vector<SkeletonPart>& out) const {
    if (!skeleton_ || !rendererEnabled || !isActiveAndEnabled()) return;
    skeleton_->CollectParts(ToWorld(), skeletonTint, GetColor("_Black"), sortingOrder, out);
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
    // Kept between frames: a steady frame allocates nothing.
    thread_local std::vector<SkeletonPart> parts;
    thread_local std::string sprite;
    // The list is shared by every skeleton drawn on this thread; without the clear, the parts of
    // the one before would be drawn again, through string views that may no longer be valid.
    parts.clear();
    CollectParts(parts);
    for (const SkeletonPart& p : parts) {
        const Matrix2D& m = p.world;
        // Sprite space is y up here and y down for the painter: flip, map to world, then to pixels.
        const Affine2D xf =
            ctx.worldToOutput * Affine2D{m.a, m.b, m.c, m.d, m.tx, m.ty} * Affine2D::Scale({1, -1});
        SpriteDraw d;
        d.tint = MaterialTint(p.color);
        // Copies the view into a string that keeps its buffer, as the draw call is given a string.
        sprite.assign(p.sprite);
        DrawMaskedSprite(ctx, sprite, xf, d, maskInteraction);
    }
}

// Asks the skeleton directly, so a disabled renderer or inactive object still has its extent. Only
// sprite and map are read from the parts, so the dark colour and sorting order passed here do not
// matter.
Bounds SkeletonAnimation::bounds() const {
    std::vector<SkeletonPart> parts;
    if (skeleton_) skeleton_->CollectParts(ToWorld(), skeletonTint, Color::black(), 0, parts);
    if (parts.empty()) return Renderer::bounds();
    std::vector<Vector2> corners;
    for (const SkeletonPart& p : parts) {
        const SpriteInfo& info = SpriteRenderer::Info(std::string(p.sprite));
        // A sprite that is not found counts as a 0.1 square, so the box still covers its place.
        const Vector2 size = info.found ? info.worldSize : Vector2{0.1f, 0.1f};
        // Pivot in sprite space (y up) from the top-left fraction the file gives.
        const float left = -info.pivot.x * size.x, right = left + size.x;
        const float top = info.pivot.y * size.y, bottom = top - size.y;
        // All four corners are mapped, since after a turn any of them can be the outermost.
        for (Vector2 c :
             {Vector2{left, top}, Vector2{right, top}, Vector2{right, bottom}, Vector2{left, bottom}})
            corners.push_back(p.world.Apply(c));
    }
    return Bounds::Around(corners.data(), static_cast<int>(corners.size()));
}

}  // namespace tw
