/*
 * Draws sprites, shapes, lines, text and meshes with a Painter and judges the result by reading
 * pixels back. The fixture makes a 200 x 200 offscreen painter and opens a frame on a black
 * background, so a test can draw at once, and tests that draw several pictures call BeginFrame
 * again to clear the last one. Expected colours are given as probes at points well inside or
 * outside an edge, which keeps antialiasing out of the comparison. Other tests count
 * rasterisations, draw calls and log lines, or check what happens when a font, sprite, path or
 * size is bad.
 */
#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"

namespace tw {
namespace {

constexpr Color kBackground{0, 0, 0, 1};
const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kYellow{1, 1, 0}, kOrange{1, 0.5f, 0};
const Color kDark{0x20 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f}, kWhite{1, 1, 1};

std::filesystem::path FixtureSprites() {
    return std::filesystem::path(TAPWALK_FIXTURE_DIR) / "sprites";
}

std::string Describe(Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}

::testing::AssertionResult Near(Pixel p, Color c, int tolerance = 10) {
    // Colours are rounded to the nearest byte, so 0.5 becomes 128. Alpha is not compared, only
    // shown in the failure text.
    const int want[3] = {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                         static_cast<int>(c.b * 255 + 0.5f)};
    const int got[3] = {p.r, p.g, p.b};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(want[i] - got[i]) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << Describe(p) << " is not (" << want[0] << ", "
                                                 << want[1] << ", " << want[2] << ")";
    }
    return ::testing::AssertionSuccess();
}

// A pixel position, with y counted downwards from the top, and the colour expected there.
struct Probe {
    int x, y;
    Color color;
};

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        PainterDef def;
        def.spriteDir = FixtureSprites();
        std::string error;
        painter = Painter::CreateOffscreen(200, 200, def, error);
        ASSERT_NE(painter, nullptr) << error;
        // Tests that draw a single picture rely on this frame being open already.
        painter->BeginFrame(kBackground);
    }

    void ExpectProbes(const std::vector<Probe>& probes, const std::string& what) {
        for (const Probe& p : probes)
            EXPECT_TRUE(Near(painter->ReadPixel(p.x, p.y), p.color)) << what << " at " << p.x << ", " << p.y;
    }

    // The smallest rectangle holding every pixel that is not the background.
    struct Box {
        // The limits start inside out, so the first inked pixel sets all four, and an x1 still at
        // -1 means that nothing was found.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        bool Empty() const { return x1 < 0; }
        // x1 is the last inked column, hence the + 1: columns 10 to 19 have their centre at 15.
        float CenterX() const { return (x0 + x1 + 1) * 0.5f; }
    };
    Box Ink() {
        const std::vector<uint8_t> px = painter->ReadPixels();
        Box b;
        for (int y = 0; y < painter->Height(); ++y) {
            for (int x = 0; x < painter->Width(); ++x) {
                // Four bytes per pixel, row after row from the top: at a width of 200, pixel (3,
                // 2) starts at byte (2 * 200 + 3) * 4 = 1612.
                const uint8_t* p = &px[(static_cast<size_t>(y) * painter->Width() + x) * 4];
                // The three channels must add up to at least 60, so the black background and the
                // faintest edge pixels are left out.
                if (p[0] + p[1] + p[2] < 60) continue;
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
        }
        return b;
    }

    std::unique_ptr<Painter> painter;
};

// One world unit is 100 px here; the quadrants sprite is one unit square centred at (100, 100).
TEST_F(PainterTest, SpritePlacementRotationMirroringAndTexture) {
    struct Case {
        const char* what;
        const char* sprite;
        Affine2D xf;
        SpriteDraw draw;
        std::vector<Probe> probes;
    };
    // The unit square covers 50 to 150 on both axes, so probes at 45 and 155 fall just outside it.
    const Affine2D at = Affine2D::TRS({100, 100}, 0, {100, 100});
    SpriteDraw flipY;
    flipY.flipY = true;
    SpriteDraw scrollX;
    scrollX.uvOffset = {0.25f, 0};
    SpriteDraw scrollY;
    scrollY.uvOffset = {0, 0.25f};
    SpriteDraw redTint;
    redTint.tint = {1, 0, 0, 1};
    SpriteDraw halfTint;
    halfTint.tint = {1, 1, 1, 0.5f};
    SpriteDraw sliced;
    // The size is in world units: at 50 px per unit the panel becomes 150 x 50 px.
    sliced.size = {3, 1};
    sliced.sliced = true;
    SpriteDraw stretched;
    // Without slicing the border widens along with the picture, so x 40, white in the nine-patch,
    // is still dark here.
    stretched.size = {3, 1};
    const std::vector<Case> cases = {
        {"upright",
         "quadrants",
         at,
         {},
         {{75, 75, kRed},
          {125, 75, kGreen},
          {75, 125, kBlue},
          {125, 125, kYellow},
          {45, 100, kBackground},
          {155, 100, kBackground}}},
        // Counter-clockwise on screen: the top-left quadrant turns to the bottom-left.
        {"rotated 90",
         "quadrants",
         Affine2D::TRS({100, 100}, 90, {100, 100}),
         {},
         {{75, 75, kGreen}, {125, 75, kYellow}, {75, 125, kRed}, {125, 125, kBlue}}},
        {"mirrored by negative x scale",
         "quadrants",
         Affine2D::TRS({100, 100}, 0, {-100, 100}),
         {},
         {{75, 75, kGreen}, {125, 75, kRed}, {75, 125, kYellow}, {125, 125, kBlue}}},
        {"flipped in y", "quadrants", at, flipY, {{75, 75, kBlue}, {125, 75, kYellow}, {75, 125, kRed}}},
        // u + 0.25 wraps: the right edge shows the left quadrant again.
        {"texture scrolled in x",
         "quadrants",
         at,
         scrollX,
         {{60, 75, kRed}, {80, 75, kGreen}, {110, 75, kGreen}, {140, 75, kRed}}},
        // +y slides the picture down: the bottom quarter wraps round to the top.
        {"texture scrolled in y",
         "quadrants",
         at,
         scrollY,
         {{75, 60, kBlue}, {75, 80, kRed}, {75, 140, kBlue}}},
        {"tinted", "white", at, redTint, {{100, 100, kRed}}},
        {"half transparent", "white", at, halfTint, {{100, 100, {0.5f, 0.5f, 0.5f}}}},
        // Natural size 1 x 2 units around a bottom-centre pivot at (100, 150), 50 px per unit.
        {"pivot",
         "post",
         Affine2D::TRS({100, 150}, 0, {50, 50}),
         {},
         {{100, 55, kOrange},
          {100, 145, kOrange},
          {100, 45, kBackground},
          {100, 155, kBackground},
          {78, 100, kOrange},
          {72, 100, kBackground}}},
        // 150 x 50 px from x 25 to 175; the 20-unit border stays 10 px.
        {"nine-patch",
         "panel",
         Affine2D::TRS({100, 100}, 0, {50, 50}),
         sliced,
         {{30, 100, kDark},
          {40, 100, kWhite},
          {100, 80, kDark},
          {100, 100, kWhite},
          {170, 100, kDark},
          {160, 100, kWhite}}},
        {"stretched without slicing",
         "panel",
         Affine2D::TRS({100, 100}, 0, {50, 50}),
         stretched,
         {{30, 100, kDark}, {40, 100, kDark}, {100, 100, kWhite}}},
    };
    for (const Case& c : cases) {
        // Each case needs a cleared picture, or a background probe could hit what the case before
        // it drew.
        painter->BeginFrame(kBackground);
        painter->DrawSprite(c.sprite, c.xf, c.draw);
        ExpectProbes(c.probes, c.what);
    }
}

// A nine-patch at a fractional scale and position leaves no gap between its pieces: every pixel
// along its middle row and column is the panel's, never the background.
TEST_F(PainterTest, NinePatchHasNoSeamsAtFractionalScales) {
    SpriteDraw sliced;
    sliced.size = {3, 1};
    sliced.sliced = true;
    struct Placement {
        Vector2 at;
        float pixelsPerUnit;
    };
    // Fractional centres and scales put the joins between the pieces off the pixel grid, where a
    // gap would show.
    for (const Placement& p : {Placement{{100.3f, 100.6f}, 41.7f}, Placement{{99.55f, 100.2f}, 53.9f},
                               Placement{{100.8f, 99.7f}, 37.3f}, Placement{{100.5f, 100.5f}, 57.25f}}) {
        painter->BeginFrame(kBackground);
        painter->DrawSprite("panel", Affine2D::TRS(p.at, 0, {p.pixelsPerUnit, p.pixelsPerUnit}), sliced);
        // Half the panel's size less two pixels keeps the walk off its soft outer edge: at 41.7 px
        // per unit, 62 - 2 = 60 pixels each way.
        const int halfW = static_cast<int>(1.5f * p.pixelsPerUnit) - 2,
                  halfH = static_cast<int>(0.5f * p.pixelsPerUnit) - 2;
        const int cx = static_cast<int>(p.at.x), cy = static_cast<int>(p.at.y);
        // With a tolerance of 2 only a nearly black pixel counts as a gap; the panel's dark
        // border, at 32 per channel, does not.
        for (int x = cx - halfW; x <= cx + halfW; ++x)
            ASSERT_FALSE(Near(painter->ReadPixel(x, cy), kBackground, 2))
                << "gap at x " << x << ", scale " << p.pixelsPerUnit;
        for (int y = cy - halfH; y <= cy + halfH; ++y)
            ASSERT_FALSE(Near(painter->ReadPixel(cx, y), kBackground, 2))
                << "gap at y " << y << ", scale " << p.pixelsPerUnit;
    }
}

// Interface images fill their rectangle whatever the sprite's pivot.
TEST_F(PainterTest, SpriteRectFillsItsRectangle) {
    // This sprite's pivot is at its bottom centre, yet the picture must cover x 50 to 150 and y 20
    // to 80 exactly as given.
    painter->DrawSpriteRect("post", {50, 20, 100, 60}, Affine2D::Identity());
    ExpectProbes({{52, 22, kOrange}, {147, 77, kOrange}, {100, 85, kBackground}, {45, 50, kBackground}},
                 "post");

    painter->BeginFrame(kBackground);
    SpriteDraw mirrored;
    mirrored.flipX = true;
    // Flipping swaps left and right within the rectangle, so green comes to the top left and
    // nothing is drawn outside 100 to 180.
    painter->DrawSpriteRect("quadrants", {100, 100, 80, 80}, Affine2D::Identity(), mirrored);
    ExpectProbes({{110, 110, kGreen}, {170, 110, kRed}, {95, 140, kBackground}, {185, 140, kBackground}},
                 "mirrored in place");

    painter->BeginFrame(kBackground);
    SpriteDraw sliced;
    sliced.sliced = true;
    sliced.sliceScale = 50;  // canvas pixels per unit: the 20-unit border is 10 px
    // The border covers x 20 to 30 and y 80 to 90, so the probes at 25 and 85 are dark and those
    // at 35 and 95 white.
    painter->DrawSpriteRect("panel", {20, 80, 160, 40}, Affine2D::Identity(), sliced);
    ExpectProbes({{25, 100, kDark}, {35, 100, kWhite}, {100, 85, kDark}, {100, 95, kWhite}}, "sliced");
}

TEST_F(PainterTest, ShapesFillOutlineAndRotate) {
    struct Case {
        const char* what;
        std::function<void(Painter&)> draw;
        std::vector<Probe> probes;
    };
    const Affine2D id = Affine2D::Identity();
    const ShapeStyle red{kRed};
    // An L shape whose notch is the area right of x 80 and below y 80; a fill that ignored the
    // inward corner would colour (100, 100).
    const std::vector<Vector2> ell = {{40, 40}, {160, 40}, {160, 80}, {80, 80}, {80, 160}, {40, 160}};
    const std::vector<Case> cases = {
        {"rectangle with outline",
         [&](Painter& p) {
             // The outline is centred on the edge: 10 px wide at x 50, it covers 45 to 55, so 47
             // and 52 are white, 58 is fill and 42 is background.
             p.DrawRect({50, 50, 100, 100}, id, {kRed, kWhite, 10});
         },
         {{100, 100, kRed}, {52, 100, kWhite}, {47, 100, kWhite}, {58, 100, kRed}, {42, 100, kBackground}}},
        // The bar's right end rises: rotation is counter-clockwise on screen.
        {"rotated bar",
         [&](Painter& p) {
             // The bar is given around its own origin, so it turns about its middle, which the
             // transform puts at (100, 100).
             p.DrawRect({-50, -8, 100, 16}, Affine2D::TRS({100, 100}, 45, {1, 1}), red);
         },
         {{130, 70, kRed}, {70, 130, kRed}, {130, 130, kBackground}, {70, 70, kBackground}}},
        {"circle",
         [&](Painter& p) {
             // The diagonal probes tell a circle from a square: (125, 125) is about 35 px from the
             // centre and inside, (131, 131) about 44 and outside.
             p.DrawCircle({100, 100}, 40, id, red);
         },
         {{100, 100, kRed},
          {135, 100, kRed},
          {125, 125, kRed},
          {145, 100, kBackground},
          {131, 131, kBackground}}},
        {"capsule",
         [&](Painter& p) {
             // The round ends reach 20 px past the end points, so the shape spans x 40 to 160. The
             // probe at (150, 118) is 20.6 px from the right end point, just beyond the curve.
             p.DrawCapsule({60, 100}, {140, 100}, 20, id, red);
         },
         {{150, 100, kRed},
          {45, 100, kRed},
          {100, 115, kRed},
          {100, 125, kBackground},
          {165, 100, kBackground},
          {150, 118, kBackground}}},
        {"concave polygon",
         [&](Painter& p) { p.DrawPolygon(ell, id, red); },
         {{60, 120, kRed}, {120, 60, kRed}, {120, 120, kBackground}, {100, 100, kBackground}}},
        {"half transparent fill",
         [&](Painter& p) {
             p.DrawCircle({100, 100}, 40, id, {{1, 1, 1, 0.5f}});
         },
         {{100, 100, {0.5f, 0.5f, 0.5f}}}},
        // In a transform scaled by 10, the same shape is given in tenths.
        {"scaled transform",
         [&](Painter& p) {
             // The radius is scaled with the transform: 4 units become 40 px.
             p.DrawCircle({0, 0}, 4, Affine2D::TRS({100, 100}, 0, {10, 10}), red);
         },
         {{100, 100, kRed}, {135, 100, kRed}, {145, 100, kBackground}}},
    };
    for (const Case& c : cases) {
        painter->BeginFrame(kBackground);
        c.draw(*painter);
        ExpectProbes(c.probes, c.what);
    }
}

TEST_F(PainterTest, PolylineWidthColourAndJoins) {
    const std::vector<Vector2> straight = {{20, 100}, {180, 100}};
    // Width and colour both run evenly along the line. At x 25, 5 of 160 px along, it is about 3
    // px wide and 3 percent blue, so y 106 is clear of it; at x 175 it is almost 39 px wide and
    // covers y 117 but not 124.
    painter->DrawPolyline(straight, Affine2D::Identity(), {2, 40, kRed, kBlue, false});
    // Narrow and red at the start, wide and blue at the end.
    ExpectProbes({{25, 100, {0.97f, 0, 0.03f}},
                  {25, 106, kBackground},
                  {175, 106, {0.03f, 0, 0.97f}},
                  {175, 117, {0.03f, 0, 0.97f}},
                  {175, 124, kBackground}},
                 "tapered line");

    painter->BeginFrame(kBackground);
    const std::vector<Vector2> corner = {{20, 30}, {100, 30}, {100, 120}};
    // At (103, 27) the point lies past the end of the first segment and before the start of the
    // second, so only the join can cover it.
    painter->DrawPolyline(corner, Affine2D::Identity(), {10, 10, kGreen, kGreen, false});
    // The mitre fills the outside of the right angle.
    ExpectProbes({{103, 27, kGreen}, {60, 30, kGreen}, {100, 80, kGreen}, {60, 40, kBackground}},
                 "mitred corner");

    painter->BeginFrame(kBackground);
    const std::vector<Vector2> square = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    // The last argument closes the loop: the left side, probed at (50, 100), exists only as the
    // line from the last point back to the first.
    painter->DrawPolyline(square, Affine2D::Identity(), {6, 6, kWhite, kWhite, true});
    ExpectProbes({{50, 100, kWhite}, {100, 50, kWhite}, {48, 48, kWhite}, {100, 100, kBackground}},
                 "closed loop");
}

TEST_F(PainterTest, ClipKeepsDrawingInsideItsRectangle) {
    // Clips nest, and each push needs its pop. The red rectangle reaches x 160 but is cut off at
    // 100, and green at (150, 150) shows that both clips are gone after the pops.
    painter->PushClip({0, 0, 100, 200});
    painter->DrawRect({20, 20, 160, 160}, Affine2D::Identity(), {kRed});
    painter->PushClip({150, 0, 50, 200});  // no overlap with the outer clip: draws nothing
    painter->DrawRect({0, 0, 200, 200}, Affine2D::Identity(), {kBlue});
    painter->PopClip();
    painter->PopClip();
    painter->DrawRect({140, 140, 20, 20}, Affine2D::Identity(), {kGreen});
    ExpectProbes({{50, 50, kRed}, {150, 50, kBackground}, {150, 150, kGreen}}, "clip");
}

TEST_F(PainterTest, TextAlignsInsideItsBox) {
    const Rect box{20, 20, 160, 160};
    struct Case {
        TextAlignH h;
        TextAlignV v;
    };
    // Three pairs are enough to use each horizontal and each vertical alignment once.
    for (Case c : {Case{TextAlignH::Left, TextAlignV::Top}, Case{TextAlignH::Center, TextAlignV::Middle},
                   Case{TextAlignH::Right, TextAlignV::Bottom}}) {
        painter->BeginFrame(kBackground);
        TextStyle style;
        style.size = 24;
        style.alignH = c.h;
        style.alignV = c.v;
        painter->DrawText("Hello", box, Affine2D::Identity(), style);
        const Box ink = Ink();
        ASSERT_FALSE(ink.Empty());
        const Vector2 size = painter->MeasureText("Hello", style);
        // The measured width may include a little space beside the letters that leaves no ink,
        // hence the slack of 4.
        EXPECT_NEAR(ink.x1 - ink.x0 + 1, size.x, 4);
        if (c.h == TextAlignH::Left) EXPECT_NEAR(ink.x0, box.x, 3);
        if (c.h == TextAlignH::Center) EXPECT_NEAR(ink.CenterX(), box.center().x, 2);
        // x1 is the last inked column and xMax the edge after it, so text flush right in this box
        // ends in column 179 for an edge at 180.
        if (c.h == TextAlignH::Right) EXPECT_NEAR(ink.x1 + 1, box.xMax(), 3);
        // Glyph boxes have room above capitals and below the baseline.
        if (c.v == TextAlignV::Top) EXPECT_TRUE(ink.y0 >= box.y && ink.y0 <= box.y + 8) << ink.y0;
        if (c.v == TextAlignV::Middle) EXPECT_NEAR((ink.y0 + ink.y1) * 0.5f, box.center().y, 6);
        if (c.v == TextAlignV::Bottom)
            EXPECT_TRUE(ink.y1 < box.yMax() && ink.y1 >= box.yMax() - 10) << ink.y1;
    }
}

TEST_F(PainterTest, TextWrapsColoursAndTurns) {
    TextStyle style;
    style.size = 20;
    style.color = kYellow;
    painter->DrawText("one two three four five six", {10, 10, 90, 180}, Affine2D::Identity(), style);
    Box ink = Ink();
    ASSERT_FALSE(ink.Empty());
    // The box starts at x 10 and is 90 wide, so wrapped text has to end by x 100.
    EXPECT_LE(ink.x1, 100);
    EXPECT_GT(ink.y1 - ink.y0, 3 * 20);  // at least four lines
    // The third argument is the width to wrap at, the same as the box above, so measuring must
    // also give several lines.
    const Vector2 measured = painter->MeasureText("one two three four five six", style, 90);
    EXPECT_LE(measured.x, 90);
    EXPECT_GT(measured.y, 3 * 20);
    // Somewhere in the glyphs the colour is reached in full.
    bool solid = false;
    // Edge pixels of a letter are blended with the background, so the search goes on until one
    // pixel has the full colour and then stops.
    for (int y = ink.y0; y <= ink.y1 && !solid; ++y)
        for (int x = ink.x0; x <= ink.x1 && !solid; ++x) solid = Near(painter->ReadPixel(x, y), kYellow, 4);
    EXPECT_TRUE(solid);

    painter->BeginFrame(kBackground);
    style.wrap = false;
    // The box lies around its own origin line and is turned a quarter about (100, 150), so its
    // left edge ends up at y 150 and the text runs upwards from there.
    painter->DrawText("Sideways", {0, -12, 100, 24}, Affine2D::TRS({100, 150}, 90, {1, 1}), style);
    ink = Ink();
    ASSERT_FALSE(ink.Empty());
    EXPECT_GT(ink.y1 - ink.y0, 2 * (ink.x1 - ink.x0));  // reads bottom to top
    EXPECT_LE(ink.y1, 152);
}

TEST_F(PainterTest, Utf8TextIsMeasuredAndDrawn) {
    TextStyle style;
    style.size = 24;
    const Vector2 plain = painter->MeasureText("Grusse", style);
    // If the characters of more than one byte were dropped, four would be left here against six in
    // the plain word, and the text would measure narrower instead of wider.
    const Vector2 accented = painter->MeasureText("Grüße €", style);
    EXPECT_GT(accented.x, plain.x);
    // A character cut in two by wrapping would show as a replacement box; every line must stay valid.
    painter->DrawText("ÄÖÜäöüß€ÄÖÜäöüß€", {0, 0, 60, 200}, Affine2D::Identity(), style);
    EXPECT_FALSE(Ink().Empty());
}

TEST(PainterFontTest, MissingFontIsReportedAndTextSkipped) {
    LogCapture log;
    PainterDef def;
    def.spriteDir = FixtureSprites();
    def.fontPath = "/nonexistent/NoSuchFont.ttf";
    std::string error;
    auto painter = Painter::CreateOffscreen(64, 64, def, error);
    // A font that cannot be loaded does not stop the painter from being made; it is logged, and
    // text then measures zero wide and draws nothing.
    ASSERT_NE(painter, nullptr) << error;
    EXPECT_EQ(log.Count("/nonexistent/NoSuchFont.ttf"), 1);
    painter->BeginFrame(kBackground);
    painter->DrawText("Hello", {0, 0, 64, 64}, Affine2D::Identity(), {});
    EXPECT_EQ(painter->MeasureText("Hello", {}).x, 0);
    EXPECT_TRUE(Near(painter->ReadPixel(10, 10), kBackground));
}

TEST_F(PainterTest, SpriteIsRasterisedOncePerSize) {
    auto draw = [&](float pixelsPerUnit) {
        painter->DrawSprite("quadrants", Affine2D::TRS({100, 100}, 0, {pixelsPerUnit, pixelsPerUnit}));
    };
    draw(100);
    draw(100);
    EXPECT_EQ(painter->SpriteRasterisations(), 1);
    // The raster made for 100 px serves 101 px as well, because sizes are rounded up to shared
    // steps; 50 px is far enough away to need its own.
    draw(101);  // within the same size step
    EXPECT_EQ(painter->SpriteRasterisations(), 1);
    draw(50);
    EXPECT_EQ(painter->SpriteRasterisations(), 2);
    // Starting a new frame must not empty the cache, so the count stays at 2 for sizes drawn
    // before.
    painter->EndFrame();
    painter->BeginFrame(kBackground);
    draw(100);
    draw(50);
    // Turning and mirroring do not change the size.
    painter->DrawSprite("quadrants", Affine2D::TRS({100, 100}, 33, {-100, 100}));
    EXPECT_EQ(painter->SpriteRasterisations(), 2);
    EXPECT_TRUE(Near(painter->ReadPixel(90, 90), kGreen));  // the last one drawn: mirrored, turned a little
}

// Different sprites share an atlas page, so a run of them is one draw call, each still showing its own
// picture; a material that tiles its picture gets a texture that repeats.
TEST_F(PainterTest, SpritesShareOneDrawCallAndTiledOnesStillRepeat) {
    painter->DrawSprite("quadrants", Affine2D::TRS({50, 50}, 0, {80, 80}));
    painter->DrawSprite("post", Affine2D::TRS({150, 90}, 0, {40, 40}));
    painter->DrawSprite("quadrants", Affine2D::TRS({150, 150}, 90, {80, 80}));
    painter->EndFrame();
    // The counts belong to the finished frame, so EndFrame has to come before they are read.
    EXPECT_EQ(painter->LastFrameStats().drawCalls, 1);
    // Green at (130, 130) is the turned copy: a quarter turn brings its top-right quadrant to the
    // top left.
    ExpectProbes({{30, 30, kRed}, {70, 30, kGreen}, {150, 70, kOrange}, {130, 130, kGreen}}, "atlas");

    painter->BeginFrame(kBackground);
    SpriteDraw tiled;
    tiled.uvScale = {2, 2};  // the picture twice across and twice down
    painter->DrawSprite("quadrants", Affine2D::TRS({100, 100}, 0, {160, 160}), tiled);
    // Each copy is 80 px wide from x 20, so the colours change every 40 px: red to 60, green to
    // 100, then red and green again.
    ExpectProbes({{30, 30, kRed}, {60, 30, kGreen}, {110, 30, kRed}, {150, 30, kGreen}}, "tiled");
}

// An opaque picture that covers much of the output is copied rather than blended, which must look
// the same: a transparent tint still blends, and a clip still holds.
TEST_F(PainterTest, LargeOpaqueSpritesLookTheSameCopiedAsBlended) {
    // At 200 px per unit this one sprite covers the whole output, which makes it a large opaque
    // picture.
    painter->DrawSprite("quadrants", Affine2D::TRS({100, 100}, 0, {200, 200}));
    // Half white over red gives (1, 0.5, 0.5); a plain copy would have left solid white.
    painter->DrawSprite("white", Affine2D::TRS({100, 100}, 0, {300, 300}), {.tint = {1, 1, 1, 0.5f}});
    ExpectProbes({{50, 50, {1, 0.5f, 0.5f}}, {150, 50, {0.5f, 1, 0.5f}}}, "half-transparent white");
    painter->PushClip({0, 0, 100, 200});
    painter->DrawSprite("white", Affine2D::TRS({100, 100}, 0, {300, 300}));
    painter->PopClip();
    // The right half keeps the colour from the earlier blend, since the clip stops the opaque
    // white at x 100.
    ExpectProbes({{50, 50, kWhite}, {150, 50, {0.5f, 1, 0.5f}}}, "clipped opaque white");
}

TEST(SpriteCacheStepTest, StepsNeverMagnifyAndStayCoarse) {
    int steps = 0, last = 0;
    for (float px = 1; px <= 2048; px += 0.5f) {
        const int s = SpriteCache::StepAbove(px);
        // A raster is never smaller than the size asked for, so it is only ever scaled down.
        EXPECT_GE(s, std::min(px, 2048.0f)) << px;
        // The waste is limited to a tenth, or to 16 px for small sizes: 100 px must get a step
        // between 100 and 110.
        EXPECT_LE(s, std::max(16.0f, px * 1.1f)) << px;
        if (s != last) ++steps, last = s;
    }
    EXPECT_LT(steps, 80);  // a tween through every size reuses a few dozen rasters
}

TEST_F(PainterTest, BadSpritesLogOnceAndShowPlaceholder) {
    struct Case {
        std::string name;
        std::string logged;  // part of the one log line
    };
    // Three ways to fail: a file that does not exist, one whose contents cannot be used, and a
    // name that leads out of the sprite folder although it points at a real sprite.
    const std::vector<Case> cases = {
        {"no_such_sprite", (FixtureSprites() / "no_such_sprite.svg").string()},
        {"broken", (FixtureSprites() / "broken.svg").string() + " is broken: width"},
        {"../sprites/quadrants", "is not a path inside"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the lines of the case before out of the count.
        LogCapture log;
        painter->BeginFrame(kBackground);
        // Drawing three times shows that the failure is remembered and not logged again on each
        // draw.
        for (int i = 0; i < 3; ++i) {
            painter->DrawSprite(c.name, Affine2D::TRS({100, 100}, 0, {100, 100}));
            painter->EndFrame();
        }
        EXPECT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Count(c.logged), 1)
            << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_FALSE(painter->Sprite(c.name).found);
        // A magenta check of the placeholder covers the one-unit square.
        EXPECT_TRUE(Near(painter->ReadPixel(52, 52), {1, 0, 1})) << c.name;
        // The placeholder has the size of the unit square, 50 to 150, so 45 is outside it.
        EXPECT_TRUE(Near(painter->ReadPixel(45, 45), kBackground)) << c.name;
    }
}

TEST_F(PainterTest, MeshDrawsColouredTrianglesAndIgnoresBadIndices) {
    const Painter::MeshVertex v[4] = {
        {{20, 20}, kRed}, {{180, 20}, kRed}, {{180, 180}, kBlue}, {{20, 180}, kBlue}};
    // The third triangle names vertex 9 of only four; it is skipped, and the two before it are
    // still drawn.
    const int indices[] = {0, 1, 2, 0, 2, 3, 0, 1, 9};
    painter->DrawMesh(v, indices, Affine2D::Identity());
    // Colours blend from vertex to vertex: red at y 20, blue at y 180, and half of each at y 100.
    // That middle point is on the edge the two triangles share.
    ExpectProbes({{100, 22, {0.99f, 0, 0.01f}}, {100, 178, {0.01f, 0, 0.99f}}, {100, 100, {0.5f, 0, 0.5f}}},
                 "mesh");
}

TEST_F(PainterTest, FrameIsSavedAsPng) {
    painter->DrawRect({0, 0, 100, 200}, Affine2D::Identity(), {kRed});
    const auto file = std::filesystem::temp_directory_path() / "tapwalk_painter_test.png";
    std::string error;
    ASSERT_TRUE(painter->SavePng(file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    // These 24 bytes hold the 8-byte PNG signature, the first chunk's length and type at 4 bytes
    // each, then the width at offset 16 and the height at 20.
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_TRUE(in);
    EXPECT_EQ(std::vector<unsigned char>(head.begin(), head.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    // IHDR: big-endian width and height.
    EXPECT_EQ(head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19], 200);
    EXPECT_EQ(head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23], 200);
    std::filesystem::remove(file);

    // The folder does not exist, so saving must return false and name the path in the error.
    EXPECT_FALSE(painter->SavePng("/nonexistent/dir/frame.png", error));
    EXPECT_NE(error.find("/nonexistent/dir/frame.png"), std::string::npos);
}

TEST(PainterWindowTest, WindowDrawsLikeTheOffscreenSurface) {
    // The dummy video driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    PainterDef def;
    def.spriteDir = FixtureSprites();
    std::string error;
    auto painter = Painter::OpenWindow({}, def, error);
    // Unset straight after opening and before the possible skip, so the setting does not reach
    // later tests on either path.
    unsetenv("SDL_VIDEODRIVER");
    // A machine where no window can be opened skips this test rather than failing it.
    if (!painter) GTEST_SKIP() << "no window backend here: " << error;
    EXPECT_TRUE(painter->IsWindow());
    // An empty window description gives 540 x 960, and the sprite below is placed at the centre of
    // that, (270, 480).
    EXPECT_EQ(painter->Width(), 540);
    EXPECT_EQ(painter->Height(), 960);
    painter->BeginFrame(kBackground);
    painter->DrawSprite("quadrants", Affine2D::TRS({270, 480}, 0, {100, 100}));
    EXPECT_TRUE(Near(painter->ReadPixel(245, 455), kRed));
    EXPECT_TRUE(Near(painter->ReadPixel(295, 505), kYellow));
    painter->EndFrame();
}

TEST(PainterCreateTest, BadOffscreenSizeSaysWhy) {
    std::string error;
    // A side of zero gives no painter, and the message has to state the size that was asked for.
    EXPECT_EQ(Painter::CreateOffscreen(0, 100, {}, error), nullptr);
    EXPECT_NE(error.find("0 x 100"), std::string::npos) << error;
}

}  // namespace
}  // namespace tw
