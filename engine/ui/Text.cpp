/*
 * Draws a label in its rectangle, deciding size, wrapping and cut-off afresh in each Draw. The
 * rectangle is converted to painter pixels, best fit may lower the font size, truncation may then
 * replace the text with the lines that fit, and the rim goes down before the text itself.
 * Truncation has to follow best fit because it measures with the size that was chosen.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeInfo.h"
#include "engine/render/Painter.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"

namespace tw {

namespace {

TextAlignH AlignH(TextAnchor a) {
    // Anchors are numbered in rows of three, so the remainder is the column and the quotient the
    // row: MiddleRight is 5, with 5 % 3 = 2 for right and 5 / 3 = 1 for middle.
    switch (static_cast<int>(a) % 3) {
        case 0:
            return TextAlignH::Left;
        case 1:
            return TextAlignH::Center;
        default:
            return TextAlignH::Right;
    }
}

TextAlignV AlignV(TextAnchor a) {
    switch (static_cast<int>(a) / 3) {
        case 0:
            return TextAlignV::Top;
        case 1:
            return TextAlignV::Middle;
        default:
            return TextAlignV::Bottom;
    }
}

}  // namespace

void Text::Draw(UiDrawContext& ctx) {
    // Set before the early returns, so it also holds for a label that draws nothing.
    drawnFontSize_ = fontSize;
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    // Text is laid out in painter pixels so that it is rasterised at the size it shows.
    const float s = std::fabs(ctx.pixelScale);
    // Guards the division by s below.
    if (s < 1e-4f) return;
    const Rect r = rt->pixelAdjustedRect();
    // The rectangle has y up and the box y down, so the box starts at the negated top edge: y -50,
    // height 100 and s 2 give -100. Scaling xf by 1 / s cancels the s put in here.
    const Rect box{r.x * s, -r.yMax() * s, r.width * s, r.height * s};
    Affine2D xf = ctx.localDown * Affine2D::Scale({1 / s, 1 / s});
    // Float noise from the canvas scale must not stop unturned text from landing on whole pixels.
    auto near = [](float v, float want) { return std::fabs(v - want) < 1e-4f ? want : v; };
    xf.a = near(xf.a, 1);
    xf.b = near(xf.b, 0);
    xf.c = near(xf.c, 0);
    xf.d = near(xf.d, 1);

    Painter& painter = ctx.painter;
    TextStyle style;
    style.bold = bold;
    style.color = c;
    style.alignH = AlignH(alignment);
    style.alignV = AlignV(alignment);
    style.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    style.lineSpacing = lineSpacing;
    style.size = static_cast<float>(fontSize) * s;
    const float wrapWidth = style.wrap ? box.width : 0;
    auto fits = [&](const TextStyle& st) {
        const Vector2 size = painter.MeasureText(text, st, wrapWidth);
        // Wrapped text is tested by height alone. Half a pixel of slack keeps rounding from
        // rejecting a fit.
        return size.y <= box.height + 0.5f && (style.wrap || size.x <= box.width + 0.5f);
    };

    if (resizeTextForBestFit && !fits(style)) {
        // The largest size from the minimum up that fits.
        int lo = std::max(1, std::min(resizeTextMinSize, fontSize)), hi = fontSize - 1;
        // If no size fits, the minimum stays. From 16 to 47 the search tries 31 first, then the
        // upper or lower half, relying on larger text never fitting where smaller text does not. A
        // fontSize at or below the minimum skips the loop and is kept.
        int best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            TextStyle st = style;
            st.size = static_cast<float>(mid) * s;
            if (fits(st)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        drawnFontSize_ = best;
        style.size = static_cast<float>(best) * s;
    }

    // Declared outside the block because toDraw may point into it until the last draw.
    std::string shown;
    std::string_view toDraw = text;
    if (verticalOverflow == VerticalWrapMode::Truncate &&
        painter.MeasureText(text, style, wrapWidth).y > box.height + 0.5f) {
        // Keep the lines that fit (at least the first, so a label never vanishes).
        const float one = painter.MeasureText("Ag", style).y;
        const float step = painter.MeasureText("Ag\nAg", style).y - one;
        // The first line takes one and each further line step, which includes the line spacing.
        // With one 50, step 60 and a box 180 high, 130 / 60 floors to 2, so 3 lines stay.
        const int keep =
            step > 0 ? std::max(1, static_cast<int>(std::floor((box.height - one) / step + 1e-3f)) + 1) : 1;
        TextStyle single = style;
        // Break widths must be those of unwrapped parts.
        single.wrap = false;
        const std::vector<TextLine> lines = BreakLines(
            text, wrapWidth, [&](std::string_view part) { return painter.MeasureText(part, single).x; });
        for (int i = 0; i < keep && i < static_cast<int>(lines.size()); ++i) {
            if (i) shown += '\n';
            shown += lines[static_cast<size_t>(i)].text;
        }
        toDraw = shown;
        // The kept lines carry their own breaks now, so the painter must not wrap them again.
        style.wrap = false;
    }

    if (outlineWidth > 0 && outlineColor.a > 0) {
        TextStyle rim = style;
        rim.color = outlineColor;
        // The rim fades with the text: outline alpha 0.6 at text alpha 0.5 gives 0.3.
        rim.color.a *= c.a;
        const float w = outlineWidth * s;
        // Diagonals use 0.7 so that they reach about as far as the straight offsets, keeping the
        // rim even.
        static const Vector2 kDirs[8] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                         {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (Vector2 d : kDirs)
            painter.DrawText(toDraw, {box.x + d.x * w, box.y + d.y * w, box.width, box.height}, xf, rim);
    }
    painter.DrawText(toDraw, box, xf, style);
}

void Text::Reflect(TypeInfo<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Op("SetText", &Text::SetText);
}

REGISTER_COMPONENT(Text);

}  // namespace tw
