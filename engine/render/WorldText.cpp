/*
 * Draws a text in the world by laying it out in output pixels and cancelling the scale in its
 * transform. Draw converts the measured size back to local units and stores it, and bounds builds
 * its box from that, so the box reflects the last text that was really drawn.
 */
#include "engine/render/WorldText.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Painter.h"

TW_ENUM_NAMES(tw::TextAlignment, {"Left", 0}, {"Center", 1}, {"Right", 2});
TW_ENUM_NAMES(tw::TextVerticalAnchor, {"Upper", 0}, {"Middle", 1}, {"Lower", 2});

namespace tw {

Bounds WorldText::bounds() const {
    // Known once drawn: text is measured by the painter's font.
    const float fx = alignment == TextAlignment::Left     ? 0.0f
                     : alignment == TextAlignment::Center ? 0.5f
                                                          : 1.0f;
    const float fy = verticalAnchor == TextVerticalAnchor::Upper    ? 0.0f
                     : verticalAnchor == TextVerticalAnchor::Middle ? 0.5f
                                                                    : 1.0f;
    // The anchor is the local origin, with y up: a 4 x 1 text, centred and Middle, starts at (-2,
    // 0.5) and ends at (2, -0.5).
    const Vector2 topLeft{-lastSize_.x * fx, lastSize_.y * fy};
    Vector2 c[4] = {topLeft, topLeft + Vector2{lastSize_.x, 0}, topLeft + Vector2{lastSize_.x, -lastSize_.y},
                    topLeft + Vector2{0, -lastSize_.y}};
    for (auto& p : c) p = transform()->TransformPoint(p);
    return Bounds::Around(c, 4);
}

void WorldText::Draw(RenderContext& ctx) {
    // These early returns, like the two below, leave lastSize_ as it was, so bounds keeps the
    // earlier size.
    if (text.empty() || fontSize <= 0 || color.a <= 0) return;
    const Affine2D local = ctx.LocalToOutput(*transform());
    // Rasterise at the size the text has on the output, then place it with a unit scale so it
    // stays crisp.
    const float k = local.AxisScale().y;
    // Refuses zero and NaN, since 1 / k follows.
    if (!(k > 0)) return;
    // A font size of 0.5 at 100 output pixels per unit is laid out at 50 pixels.
    const float px = fontSize * k;
    if (px < 1) return;
    // Both axes are divided by the vertical scale, so an object stretched sideways keeps its
    // stretch: scales of 200 and 100 become 2 and 1.
    const Affine2D xf = local * Affine2D::Scale({1 / k, 1 / k});

    TextStyle style;
    style.size = px;
    style.bold = bold;
    style.color = MaterialTint(color);
    style.lineSpacing = lineSpacing;
    style.alignH = alignment == TextAlignment::Left     ? TextAlignH::Left
                   : alignment == TextAlignment::Center ? TextAlignH::Center
                                                        : TextAlignH::Right;
    style.alignV = verticalAnchor == TextVerticalAnchor::Upper    ? TextAlignV::Top
                   : verticalAnchor == TextVerticalAnchor::Middle ? TextAlignV::Middle
                                                                  : TextAlignV::Bottom;
    // The layout works in pixels, so the limit is scaled like the font; zero or less turns
    // wrapping off.
    const float wrap = maxWidth > 0 ? maxWidth * k : 0.0f;
    style.wrap = wrap > 0;
    const Vector2 measured = ctx.painter.MeasureText(text, style, wrap);
    // Back to local units, because bounds applies the full transform again.
    lastSize_ = measured / k;
    // Wrapped text is aligned within the whole wrap width, other text within its own measured
    // width.
    const float width = wrap > 0 ? wrap : measured.x;
    // Relies on TextAlignH counting 0, 1, 2 from left to right, giving 0, 0.5 and 1. A centred
    // text 200 wide then starts at -100.
    const float fx = static_cast<float>(style.alignH) * 0.5f;
    ctx.painter.DrawText(text, {-width * fx, 0, width, 0}, xf, style);
}

void WorldText::Reflect(TypeInfo<WorldText>& t) {
    t.Base<Renderer>()
        .Field("text", &WorldText::text)
        .Field("fontSize", &WorldText::fontSize)
        .Field("color", &WorldText::color)
        .Field("bold", &WorldText::bold)
        .Field("alignment", &WorldText::alignment)
        .Field("verticalAnchor", &WorldText::verticalAnchor)
        .Field("maxWidth", &WorldText::maxWidth)
        .Field("lineSpacing", &WorldText::lineSpacing);
}

REGISTER_COMPONENT(WorldText);

}  // namespace tw
