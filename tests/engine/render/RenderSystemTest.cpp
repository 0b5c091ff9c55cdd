/*
 * Renders small scenes into an off-screen painter and checks the result by reading pixels back.
 * The fixture hands the painter to the engine's RenderSystem and keeps a raw pointer for reading;
 * the tests then build or load objects, call Step to get a frame drawn, and compare chosen pixels
 * with expected colours. World positions turn into pixels as x = 100 + 40 · wx and y = 200 − 40 ·
 * wy, since pixel rows count downwards. The sorting layer names outlive a test, so the fixture
 * puts them back afterwards.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

// As bytes this is (16, 32, 48). The channels lie further apart than Near's default tolerance of
// 12, so a swap of two channels would be noticed.
const Color kBackground{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f};
const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kYellow{1, 1, 0}, kOrange{1, 0x80 / 255.0f, 0};
const Color kMagenta{1, 0, 1}, kWhite{1, 1, 1};

::testing::AssertionResult Near(Pixel p, Color c, int tolerance = 12) {
    // Adding 0.5 before the cast rounds to the nearest byte instead of cutting off, so 0.5 becomes
    // 128, not 127. The tolerance applies to each channel separately, and alpha is not compared.
    const int want[3] = {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                         static_cast<int>(c.b * 255 + 0.5f)};
    const int got[3] = {p.r, p.g, p.b};
    for (int i = 0; i < 3; ++i)
        if (std::abs(want[i] - got[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << +p.r << ", " << +p.g << ", " << +p.b << ") is not (" << want[0] << ", "
                   << want[1] << ", " << want[2] << ")";
    return ::testing::AssertionSuccess();
}

// One expected pixel, counted from the top left of the output; the text is printed when the check
// fails.
struct Probe {
    int x, y;
    Color color;
    const char* what;
};

// A 200 × 400 off-screen output: with orthographicSize 5 one world unit is 40 pixels and the world
// origin is at pixel (100, 200).
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto p = Painter::CreateOffscreen(200, 400, PainterDef{}, error);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null
        // painter.
        ASSERT_NE(p, nullptr) << error;
        // Taken before the move below, which leaves p empty. From then on the render system owns
        // the painter and this pointer is just a view of it.
        painter = p.get();
        t.engine().System<RenderSystem>().SetPainter(std::move(p));
    }
    void TearDown() override { SortingLayers::SetNames({"Default"}); }

    // An orthographicSize of 5 is half the visible height: 10 units over 400 pixels gives the 40
    // pixels a unit that the probes count on.
    Camera* AddCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = 5;
        cam->backgroundColor = kBackground;
        return cam;
    }
    // No position is set, so squares made here overlap at the world origin and pixel (100, 200)
    // shows whichever is drawn last.
    ShapeRenderer* AddSquare(const char* name, Color color, int order) {
        auto* s = GameObject::Create(name)->AddComponent<ShapeRenderer>();
        s->color = color;
        s->sortingOrder = order;
        return s;
    }
    // The position is local: relative to the parent if one is given, otherwise a world position.
    SpriteRenderer* AddQuadrants(const char* name, Vector3 at, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(at);
        auto* s = go->AddComponent<SpriteRenderer>();
        s->sprite = "view_quadrants";
        return s;
    }
    void ExpectProbes(const std::vector<Probe>& probes) {
        for (const Probe& p : probes)
            EXPECT_TRUE(Near(painter->ReadPixel(p.x, p.y), p.color))
                << p.what << " at " << p.x << ", " << p.y;
    }

    test::TestEngine t;
    Painter* painter = nullptr;
};

TEST_F(RenderSystemTest, FixtureSceneDrawsEachRendererWhereTheCameraPutsIt) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("view_Frame"));
    t.Step();
    ExpectProbes({
        {5, 5, kBackground, "background"},
        {50, 70, kRed, "sprite top-left"},
        {70, 70, kGreen, "sprite top-right"},
        {50, 90, kBlue, "sprite bottom-left"},
        {70, 90, kYellow, "sprite bottom-right"},
        {36, 80, kBackground, "left of the sprite"},
        {140, 80, kOrange, "rectangle"},
        {164, 80, kBackground, "right of the rectangle"},
        {100, 180, kGreen, "circle"},
        {130, 180, kWhite, "circle outline"},
        {139, 180, kBackground, "outside the outline"},
        {100, 260, kMagenta, "line"},
        {100, 269, kBackground, "below the line"},
        {12, 260, kBackground, "before the line starts"},
    });

    // The text is centred on its object, and nothing else is drawn in its band.
    const std::vector<uint8_t> px = painter->ReadPixels();
    // The box starts inside out, so the first bright pixel sets all four edges, and x1 stays −1 if
    // there is none.
    int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
    for (int y = 300; y < 390; ++y)
        for (int x = 0; x < 200; ++x) {
            // Rows are 200 pixels of four bytes, top row first.
            const uint8_t* p = &px[(static_cast<size_t>(y) * 200 + x) * 4];
            // Just near-white pixels count as text. The background and the blended edges of the
            // glyphs fall below 200 in some channel.
            if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << "no text drawn";
    // x0 and x1 are both inside the text, so the 1 accounts for the width of the last pixel:
    // columns 60 to 139 have their middle at 100.
    EXPECT_NEAR((x0 + x1 + 1) / 2.0, 100, 3);
    EXPECT_NEAR((y0 + y1 + 1) / 2.0, 340, 5);
    EXPECT_GT(x1 - x0, 60);  // five capitals at 30 pixels
    EXPECT_LT(y1 - y0, 32);
}

TEST_F(RenderSystemTest, OrderIsSortingLayerThenOrderThenCreationWithinTheCullingMask) {
    SortingLayers::SetNames({"Back", "Default", "Front"});
    Camera* cam = AddCamera();
    ShapeRenderer* red = AddSquare("Red", kRed, 1);
    ShapeRenderer* blue = AddSquare("Blue", kBlue, 0);
    ShapeRenderer* green = AddSquare("Green", kGreen, 0);
    struct Step {
        const char* what;
        std::function<void()> change;
        Color top;
    };
    // The steps build on one another and must keep their order. Red stays disabled from the second
    // step on, and green is still in "Back" when blue is culled, which is why green shows up again
    // there.
    const std::vector<Step> steps = {
        {"higher order wins over later creation", [] {}, kRed},
        {"equal order: the later one", [&] { red->SetEnabled(false); }, kGreen},
        {"a higher sorting layer wins over order", [&] { blue->sortingLayerName = "Front"; }, kBlue},
        {"an unknown layer draws as Default", [&] { blue->sortingLayerName = "Nowhere"; }, kGreen},
        {"a lower layer goes below", [&] { green->sortingLayerName = "Back"; }, kBlue},
        {"outside the culling mask",
         [&] {
             blue->gameObject()->SetLayer(8);
             cam->cullingMask = ~(1u << 8);
         },
         kGreen},
        {"inactive objects draw nothing", [&] { green->gameObject()->SetActive(false); }, kBackground},
    };
    for (const Step& s : steps) {
        s.change();
        // The change becomes visible in the pixels once a new frame has been drawn.
        t.Step();
        EXPECT_TRUE(Near(painter->ReadPixel(100, 200), s.top)) << s.what;
    }
}

TEST_F(RenderSystemTest, SpritesFollowParentsAndKeepTheirOwnMaterial) {
    AddCamera();
    GameObject* mirror = GameObject::Create("Mirror");
    mirror->transform()->SetPosition({-1, 3, 0});
    mirror->transform()->SetLocalScale({-1, 1, 1});
    AddQuadrants("Mirrored", {}, mirror->transform());
    GameObject* turn = GameObject::Create("Turn");
    turn->transform()->SetPosition({1, 3, 0});
    turn->transform()->SetLocalEulerAngles({0, 0, 90});
    AddQuadrants("Turned", {}, turn->transform());
    SpriteRenderer* plain = AddQuadrants("Plain", {-1, -3, 0});
    SpriteRenderer* scrolled = AddQuadrants("Scrolled", {1, -3, 0});
    scrolled->SetTextureOffset(0, {0.5f, 0});
    scrolled->SetColor("_Black", {0.8f, 0, 0, 1});
    t.Step();
    // The upper sprites are centred on pixels (60, 80) and (140, 80), the plain one on (60, 320).
    // Each is 40 pixels wide, so a probe 10 pixels off the centre both ways hits the middle of a
    // quadrant.
    ExpectProbes({
        {50, 70, kGreen, "mirrored: top-left shows the right half"},
        {70, 70, kRed, "mirrored: top-right"},
        {130, 70, kGreen, "turned a quarter counter-clockwise: top-left"},
        {130, 90, kRed, "turned: bottom-left"},
        {50, 310, kRed, "unscrolled"},
        {70, 310, kGreen, "unscrolled"},
    });
    // Half a texture to the left (green where red was), darkened by leaning towards the red tint.
    const Pixel p = painter->ReadPixel(130, 310);
    // The probe is in the top-left quadrant, a quarter across the texture; the offset of 0.5 moves
    // it to three quarters, where green is. 153 is 0.6 of full green, and red stays near zero
    // although the tint is red.
    EXPECT_LT(p.r, 20);
    EXPECT_NEAR(p.g, 153, 12);
    // Both renderers use the same sprite, so these checks show that the changes to one did not
    // leak into the other.
    EXPECT_EQ(plain->GetColor("_Black"), Color::black());
    EXPECT_EQ(plain->GetTextureOffset(0), Vector2{});
    EXPECT_EQ(scrolled->GetColor("_Black"), (Color{0.8f, 0, 0, 1}));

    // Bounds in world units, mirrored and turned alike.
    const Bounds b = plain->bounds();
    // Extents are half sizes: the sprite is one unit wide, hence 0.5.
    EXPECT_NEAR(b.center.x, -1, 1e-5f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_EQ(plain->halfExtents(), (Vector2{0.5f, 0.5f}));
}

}  // namespace
}  // namespace tw
