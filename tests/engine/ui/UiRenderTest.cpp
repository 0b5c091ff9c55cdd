#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestKit.h"

namespace tw {
namespace {

int Brightness(Pixel p) {
    return (p.r + p.g + p.b) / 3;
}

// The fixture screen uses every widget; it loads from its template, draws off-screen, and the
// picture is written where TAPWALK_UI_SHOT says (to look at it) or to the temp folder.
class UiRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetOutputSize(540, 960);
        PainterDef def;
        def.spriteDir = std::filesystem::path(TAPWALK_DEFAULT_CONTENT_DIR) / "sprites";
        std::string error;
        painter = Painter::CreateOffscreen(540, 960, def, error);
        ASSERT_NE(painter, nullptr) << error;
        canvas = test::MakeCanvas();
        LogCapture log;
        screen = Instantiate(Prefab{"Popups/ui_fixture"}, canvas->transform());
        ASSERT_NE(screen, nullptr);
        for (const LogLine& l : log.Lines()) ADD_FAILURE() << l.text;
        t.Step();
    }

    void Draw() {
        painter->BeginFrame(kSky);
        Engine::Get().System<CanvasSystem>().Draw(*painter);
        painter->EndFrame();
    }

    // Painter pixel at a screen point (y up).
    Pixel At(Vector2 screenPoint) {
        const float s = 540.0f / static_cast<float>(Screen::width());
        return painter->ReadPixel(static_cast<int>(screenPoint.x * s),
                                  static_cast<int>((Screen::height() - screenPoint.y) * s));
    }
    RectTransform* RectOf(const char* path) {
        Transform* found = screen->transform()->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found ? found->gameObject()->GetComponent<RectTransform>() : nullptr;
    }

    static constexpr Color kSky{0.37f, 0.78f, 0.97f, 1};
    test::TestEngine t;
    std::unique_ptr<Painter> painter;
    Canvas* canvas = nullptr;
    GameObject* screen = nullptr;
};

TEST_F(UiRenderTest, FixtureScreenDrawsEveryWidget) {
    Draw();
    const char* shot = std::getenv("TAPWALK_UI_SHOT");
    const std::filesystem::path file =
        shot ? std::filesystem::path(shot)
             : std::filesystem::temp_directory_path() / "tapwalk_ui_fixture.png";
    std::string error;
    ASSERT_TRUE(painter->SavePng(file, error)) << error;

    // Every kind of widget came out of the template.
    EXPECT_NE(screen->GetComponentInChildren<DimOverlay>(), nullptr);
    EXPECT_NE(screen->GetComponentInChildren<ScrollRect>(), nullptr);
    EXPECT_NE(screen->GetComponentInChildren<Toggle>(), nullptr);
    EXPECT_NE(screen->GetComponentInChildren<Text>(), nullptr);
    EXPECT_GT(Engine::Get().System<CanvasSystem>().lastDrawnGraphics(), 40);

    // The sky outside the panel is dimmed; the round hole over the coin is not.
    const Pixel dimmed = At({1040, 300});
    EXPECT_LT(Brightness(dimmed), 110);
    const Pixel coin = At(test::CentreOf(RectOf("CoinBar/Coin")) + Vector2{-14, -12});
    EXPECT_GT(coin.r, 200);
    EXPECT_GT(coin.g, 150);
    EXPECT_LT(coin.b, 120);
    // The panel's cream middle and the green play button.
    const Pixel cream = At(test::CentreOf(RectOf("Panel")) + Vector2{300, 40});
    EXPECT_GT(Brightness(cream), 200);
    const Pixel play = At(test::CentreOf(RectOf("Panel/Play")) + Vector2{-200, 0});
    EXPECT_GT(play.g, play.r);
    EXPECT_GT(play.g, play.b);
}

TEST_F(UiRenderTest, ScrolledLevelsAreCutToTheViewport) {
    RectTransform* viewport = RectOf("Panel/Levels/Viewport");
    RectTransform* level8 = RectOf("Panel/Levels/Viewport/Content/Level8");
    const Rect view = viewport->ScreenRect();
    EXPECT_GT(level8->ScreenRect().x, view.xMax());  // beyond the right edge at first
    Draw();
    const Pixel before = At({view.xMax() + 10, view.center().y});
    auto* scroll = screen->GetComponentInChildren<ScrollRect>();
    scroll->SetHorizontalNormalizedPosition(1);
    t.Step();
    EXPECT_LT(level8->ScreenRect().xMax(), view.xMax() + 1);
    Draw();
    // The panel beside the viewport looks the same: nothing spills out of it.
    const Pixel after = At({view.xMax() + 10, view.center().y});
    EXPECT_EQ(before, after);
}

TEST_F(UiRenderTest, BestFitShrinksTextUntilItFits) {
    RectTransform* box = test::MakeRect(canvas, "Badge", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {300, 200});
    auto* label = box->gameObject()->AddComponent<Text>();
    label->text = "Extraordinary";
    label->fontSize = 90;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 20;
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    Draw();
    EXPECT_LT(label->drawnFontSize(), 90);
    EXPECT_GE(label->drawnFontSize(), 20);
    // Measured as drawn: the painter shows half a canvas unit per pixel here.
    TextStyle style;
    style.size = static_cast<float>(label->drawnFontSize()) * 0.5f;
    EXPECT_LE(painter->MeasureText(label->text, style).x, 150.5f);
    style.size = static_cast<float>(label->drawnFontSize() + 1) * 0.5f;
    EXPECT_GT(painter->MeasureText(label->text, style).x, 150.5f);  // the largest size that fits
}

TEST_F(UiRenderTest, ButtonsTakeTapsThroughTheLoadedScreen) {
    auto* play = RectOf("Panel/Play")->GetComponent<Button>();
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    test::Tap(t, test::CentreOf(play->GetComponent<RectTransform>()));
    EXPECT_EQ(clicks, 1);
    // The dim layer takes taps that miss the panel.
    auto& ui = Engine::Get().System<CanvasSystem>();
    EXPECT_EQ(ui.Raycast({1040, 300})->name(), "Dim");
    EXPECT_EQ(ui.Raycast(test::CentreOf(RectOf("CoinBar/Coin")))->name(), "Coin");
}

}  // namespace
}  // namespace tw
