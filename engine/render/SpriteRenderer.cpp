/*
 * Measures one SVG sprite around its pivot and hands it to the mask-aware drawing routine. Size,
 * corners and bounds draw on metadata that Info parses from the sprite's file and keeps in a cache
 * owned by the engine. A content change removes the affected entries, so the next query parses the
 * file again.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"

#include "engine/core/Content.h"
#include "engine/core/ContentWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeInfo.h"

TW_ENUM_NAMES(tw::SpriteDrawMode, {"Simple", 0}, {"Sliced", 1});

namespace tw {
namespace {

// The listener captures this, so the destructor has to unregister it; its body runs before byName
// is destroyed.
struct SpriteInfos : EngineSystem {
    SpriteInfos() {
        listener = ContentWatch::AddListener([this](const auto& changed) {
            for (const auto& file : changed) byName.erase(ContentWatch::NameIn(file, Content::Path("sprites"), ".svg"));
        });
    }
    ~SpriteInfos() override { ContentWatch::RemoveListener(listener); }
    std::unordered_map<std::string, SpriteInfo> byName;
    int listener = 0;
};

}  // namespace

const SpriteInfo& SpriteRenderer::Info(const std::string& sprite) {
    auto& cache = Engine::Get().System<SpriteInfos>().byName;
    if (auto it = cache.find(sprite); it != cache.end()) return it->second;
    // The returned reference points into the map. Later insertions leave it valid, but a content
    // change that erases the entry ends it, so callers should not hold it for long.
    SpriteInfo info;
    info.name = sprite;
    const std::filesystem::path rel(sprite + ".svg");
    // The name becomes part of a path, so absolute names and names with a ".." part are not opened
    // and end as the placeholder below.
    const bool safe = !sprite.empty() && rel.is_relative() &&
                      std::none_of(rel.begin(), rel.end(), [](const auto& part) { return part == ".."; });
    std::ifstream in;
    if (safe) {
        // Noted before opening, so a file that does not exist is noted as well.
        ContentWatch::NoteRead(Content::Path("sprites") / rel);
        in.open(Content::Path("sprites") / rel, std::ios::binary);
    }
    std::string error;
    if (!in) {
        error = "cannot be read";
    } else {
        std::stringstream text;
        text << in.rdbuf();
        if (ParseSvgSpriteInfo(text.str(), info, error)) info.found = true;
    }
    if (!info.found) {
        // Drawn as a placeholder one unit square; the painter logs the missing picture itself.
        info.worldSize = {1, 1};
        // 100 x 100 SVG units, which agrees with the one world unit set above.
        info.svgSize = {kSvgUnitsPerWorldUnit, kSvgUnitsPerWorldUnit};
        info.pivot = {0.5f, 0.5f};
    }
    // Failures are cached too, so a missing sprite is not looked up on disk at each call.
    return cache.emplace(sprite, info).first->second;
}

Vector2 SpriteRenderer::localSize() const {
    if (drawMode == SpriteDrawMode::Sliced) return size;
    if (sprite.empty()) return {};
    return Info(sprite).worldSize;
}

void SpriteRenderer::LocalCorners(Vector2 out[4]) const {
    const Vector2 s = localSize();
    const Vector2 pivot = sprite.empty() ? Vector2{0.5f, 0.5f} : Info(sprite).pivot;
    // The pivot is measured from the top-left corner, downwards.
    const float left = -pivot.x * s.x, top = pivot.y * s.y;
    // Order is top-left, top-right, bottom-right, bottom-left before flipping. A 2 x 1 sprite with
    // pivot (0.5, 1) gets left -1 and top 1, so its bottom edge lies on y = 0.
    out[0] = {left, top};
    out[1] = {left + s.x, top};
    out[2] = {left + s.x, top - s.y};
    out[3] = {left, top - s.y};
    // Mirrors about the pivot, not the centre: a width of 2 with pivot x 0.25 spans -0.5 to 1.5,
    // and flipped -1.5 to 0.5.
    if (flipX)
        for (int i = 0; i < 4; ++i) out[i].x = -out[i].x;
    if (flipY)
        for (int i = 0; i < 4; ++i) out[i].y = -out[i].y;
}

Bounds SpriteRenderer::bounds() const {
    Vector2 c[4];
    LocalCorners(c);
    // Each corner is transformed, since a rotated rectangle's box cannot be had from its size
    // alone.
    for (auto& p : c) p = transform()->TransformPoint(p);
    return Bounds::Around(c, 4);
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (sprite.empty() || color.a <= 0) return;
    SpriteDraw d;
    d.tint = MaterialTint(color);
    d.flipX = flipX;
    d.flipY = flipY;
    d.uvOffset = GetTextureOffset(0);
    if (drawMode == SpriteDrawMode::Sliced) {
        d.sliced = true;
        d.size = size;
    }
    DrawMaskedSprite(ctx, sprite, ctx.LocalToOutput(*transform()), d, maskInteraction);
}

void SpriteRenderer::Reflect(TypeInfo<SpriteRenderer>& t) {
    t.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("maskInteraction", &SpriteRenderer::maskInteraction)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
}

REGISTER_COMPONENT(SpriteRenderer);

}  // namespace tw
