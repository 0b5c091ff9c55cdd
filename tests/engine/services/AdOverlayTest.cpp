/*
 * Puts placeholders up through AdOverlay itself and checks how they take taps, count down, close
 * and are drawn. PresentInterstitial records what happens to a placeholder in closes and clicks,
 * and Tap sends presses through Input, so they pass the input system before they reach the
 * overlay. SetUp switches automatic closing off; the headless test replaces that setting.
 */
#include "engine/services/AdOverlay.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AdsSettings.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdsSettings s;
        s.autoClose = AutoClose::Never;
        AdsSettings::Set(s);
    }
    void TearDown() override { AdsSettings::Reset(); }
    // Returns what Present gives: non-zero when the placeholder goes up, 0 when another
    // full-screen one is already there.
    uint64_t PresentInterstitial() {
        AdOverlay::Presentation p;
        p.title = "Interstitial";
        p.network = "mediation";
        p.countdown = 1.0f;
        p.onClose = [this](bool completed) { closes.push_back(completed); };
        p.onClick = [this] { ++clicks; };
        return AdOverlay::Get().Present(std::move(p));
    }
    void Tap(Vector2 screenPoint) {
        Input::PointerDown(screenPoint);
        // A frame between down and up lets each half of the tap be handled by itself.
        t.Step(1);
        Input::PointerUp(screenPoint);
        t.Step(1);
    }
    // Built with the fixture, before SetUp installs the settings, so these tests need the overlay
    // to follow settings changed after the engine has started.
    TestEngine t;
    std::vector<bool> closes;
    int clicks = 0;
};

TEST_F(AdOverlayTest, AFullScreenPlaceholderTakesEveryTapUntilItsCloseButtonIsPressed) {
    ASSERT_NE(PresentInterstitial(), 0u);
    EXPECT_EQ(PresentInterstitial(), 0u) << "one full-screen placeholder at a time";
    const Rect button = AdOverlay::CloseButtonRect();
    const Vector2 close{button.center().x, AdOverlay::ReferenceHeight - button.center().y};
    const Vector2 middle{540, 960};
    EXPECT_TRUE(Engine::Get().System<InputSystem>().HitTest(middle).overInterface)
        << "the game behind gets nothing";

    Tap(close);  // the countdown is still running: there is no button yet
    EXPECT_TRUE(AdOverlay::Get().IsPresenting());
    EXPECT_EQ(clicks, 1) << "a tap on the ad is a click";
    // The tap above already used two frames of the 1.0 s countdown, so another full second is
    // enough for the button to appear.
    t.StepSeconds(1.0f);
    Tap(middle);
    EXPECT_EQ(clicks, 2);
    Tap(close);
    EXPECT_FALSE(AdOverlay::Get().IsPresenting());
    // The close came after the countdown had ended, so completed is true.
    EXPECT_EQ(closes, (std::vector<bool>{true}));
    EXPECT_FALSE(Engine::Get().System<InputSystem>().HitTest(middle).overInterface);
}

TEST_F(AdOverlayTest, HeadlessRunsCloseThePlaceholderWhenItsCountdownEnds) {
    AdsSettings s;
    s.autoClose = AutoClose::Headless;
    AdsSettings::Set(s);
    EXPECT_TRUE(AdOverlay::Headless());
    PresentInterstitial();
    // 0.9 s is short of the 1.0 s countdown and 1.1 s is past it, so the close must fall between
    // the two checks.
    t.StepSeconds(0.9f);
    EXPECT_TRUE(AdOverlay::Get().IsPresenting());
    t.StepSeconds(0.2f);
    EXPECT_FALSE(AdOverlay::Get().IsPresenting());
    EXPECT_EQ(closes, (std::vector<bool>{true}));
}

TEST_F(AdOverlayTest, PlaceholdersAreDrawnAboveEverything) {
    std::string error;
    auto owned = Painter::CreateOffscreen(270, 480, PainterDef{}, error);
    ASSERT_NE(owned, nullptr) << error;
    // Ownership moves to the render system on the next line; this pointer is only for reading
    // pixels back while the system keeps the painter.
    Painter* painter = owned.get();
    Engine::Get().System<RenderSystem>().SetPainter(std::move(owned));

    AdOverlay::PlacedView banner;
    banner.kind = AdKind::Banner;
    banner.network = "mediation";
    banner.rect = AdOverlay::Place(AdPosition::BottomCenter, AdOverlay::ReferenceWidth, 180);
    banner.background = Color::red();
    banner.visible = banner.filled = true;
    AdOverlay::Get().AddView(banner);
    t.Step(1);
    // At quarter scale the banner is 180 / 4 = 45 rows high and covers rows 435 to 479, so row 478
    // lies in it and row 200 far above.
    const Pixel edge =
        painter->ReadPixel(135, 478);  // the banner background around its panel (quarter scale)
    EXPECT_GT(edge.r, 200);
    EXPECT_LT(edge.g, 80);
    const Pixel above = painter->ReadPixel(135, 200);
    EXPECT_LT(above.r, 30) << "nothing drawn above the banner";

    PresentInterstitial();
    t.Step(1);
    const Pixel backdrop = painter->ReadPixel(10, 10);
    EXPECT_LT(backdrop.r, 40);
    EXPECT_LT(backdrop.b, 50);
    // One entry for the banner and one for the full-screen placeholder.
    EXPECT_EQ(AdOverlay::Get().Describe().size(), 2u);
    if (const char* shot = std::getenv("TAPWALK_AD_SHOT")) {  // to look at it
        ASSERT_TRUE(painter->SavePng(shot, error)) << error;
    }
}

}  // namespace
}  // namespace tw::test
