// How the stand-in services' placeholders look: plain panels with a title, so that a player (or a
// screenshot) sees at once which ad is up, whose it is and when it can be closed.
#include <cmath>
#include <cstdio>

#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AdOverlay.h"

namespace tw {
namespace {

const Color kBackdrop{0.07f, 0.08f, 0.11f, 1.0f};  // opaque: an ad hides the game, banners too
const Color kPanel{0.16f, 0.18f, 0.24f, 1.0f};
const Color kAccent{0.98f, 0.76f, 0.20f, 1.0f};
const Color kText{0.95f, 0.95f, 0.97f, 1.0f};
const Color kDim{0.65f, 0.67f, 0.72f, 1.0f};

// Kinds not named here are labelled as plain banners, so a new kind shown as a placed view needs
// its own case to be told apart.
std::string ViewLabel(AdKind kind) {
    switch (kind) {
        case AdKind::CollapsibleBanner:
            return "Collapsible banner";
        case AdKind::MRec:
            return "Medium rectangle";
        default:
            return "Banner";
    }
}

void Label(Painter& p, const Affine2D& xf, const std::string& text, Rect box, float size, Color color,
           bool bold = false) {
    TextStyle style;
    style.size = size;
    style.bold = bold;
    style.color = color;
    style.alignH = TextAlignH::Center;
    style.alignV = TextAlignV::Middle;
    p.DrawText(text, box, xf, style);
}

}  // namespace

// Everything is laid out in screen pixels with y down, and xf alone scales it to the output.
// Placed views come first, so the opaque backdrop of a full-screen placeholder hides them.
void AdOverlay::Draw(OverlayContext& ctx) {
    Painter& p = ctx.painter;
    const Affine2D xf = Affine2D::Scale({ctx.outputScale, ctx.outputScale});
    const float sw = static_cast<float>(ctx.screenWidth), sh = static_cast<float>(ctx.screenHeight);

    for (const PlacedView& v : views_) {
        if (!v.visible || !v.filled) continue;
        const Rect r = OnScreen(v.rect);
        p.DrawRect(r, xf, {v.background, kAccent, 4});
        // Twelve pixels in on each side, which leaves the view's own background visible as a frame
        // around the panel.
        const Rect inner{r.x + 12, r.y + 12, r.width - 24, r.height - 24};
        p.DrawRect(inner, xf, {kPanel});
        // A 150-high view has an inner height of 126 and gets 40.32; one 250 high would get 72.32
        // and is held at 48.
        const float size = std::min(48.0f, inner.height * 0.32f);
        Label(p, xf, ViewLabel(v.kind), {inner.x, inner.y, inner.width, inner.height * 0.6f}, size, kText,
              true);
        // This box overlaps the title's by 5% of the inner height. Text is centred in its box, so
        // the lines sit at about 30% and 75% and stay apart.
        Label(p, xf, "Ad · " + v.network,
              {inner.x, inner.y + inner.height * 0.55f, inner.width, inner.height * 0.4f}, size * 0.7f, kDim);
    }

    if (!current_) return;
    const FullScreenView& f = *current_;
    p.DrawRect({0, 0, sw, sh}, xf, {kBackdrop});
    // Touches no edge, so OnScreen keeps it centred: on a 1080 × 2400 screen its top moves from
    // 560 to 800.
    const Rect panel = OnScreen({90, 560, ReferenceWidth - 180, 800});
    p.DrawRect(panel, xf, {kPanel, kAccent, 6});
    Label(p, xf, f.presentation.form ? "Your privacy" : "Ad", {panel.x, panel.y + 40, panel.width, 80}, 44,
          kAccent, true);
    Label(p, xf, f.presentation.title, {panel.x, panel.y + 200, panel.width, 140}, 88, kText, true);
    Label(p, xf, f.presentation.network, {panel.x, panel.y + 360, panel.width, 70}, 44, kDim);
    std::string status;
    if (f.presentation.form) {
        status = "Tap × to answer";
    } else if (f.remaining > 0) {
        char buf[64];
        // Rounding up means 4.2 seconds reads as 5 and 0.1 as 1, so the text never counts down to
        // 0 before the branch below takes over.
        std::snprintf(buf, sizeof buf, "%s %d", f.presentation.closableEarly ? "Reward in" : "Closes in",
                      static_cast<int>(std::ceil(f.remaining)));
        status = buf;
    } else {
        status = "Tap × to close";
    }
    Label(p, xf, status, {panel.x, panel.y + 560, panel.width, 100}, 56, kText);

    // The same condition and rectangle as in Press, so the button is drawn just when and where a
    // tap closes. Press tests the whole square, including the corners outside this circle.
    if (f.CloseShown()) {
        const Rect b = OnScreen(CloseButtonRect());
        const Vector2 c = b.center();
        const float r = b.width / 2;
        p.DrawCircle(c, r, xf, {kPanel, kText, 5});
        LineStyle cross;
        cross.startWidth = cross.endWidth = 10;
        cross.startColor = cross.endColor = kText;
        // With a radius of 60 this is 27, so the cross spans 54 pixels and stays well inside the
        // circle.
        const float k = r * 0.45f;
        const Vector2 a1[] = {{c.x - k, c.y - k}, {c.x + k, c.y + k}};
        const Vector2 a2[] = {{c.x - k, c.y + k}, {c.x + k, c.y - k}};
        p.DrawPolyline(a1, xf, cross);
        p.DrawPolyline(a2, xf, cross);
    }
}

}  // namespace tw
