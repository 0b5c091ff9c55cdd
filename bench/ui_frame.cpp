// Cost of the interface: laying out and collecting a store-sized screen (a scroll view of 60 item
// cards, each a button with an icon and two labels: about 250 graphics), hit-testing a tap on it,
// and drawing it off-screen at phone size.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace tw {

// Adds a child with its own RectTransform. Where amin equals amax, size is the rect's own size;
// where they differ, it is added to the stretched span. The view's -60 and -200 therefore turn the
// 960 × 1500 panel into 900 × 1300.
static RectTransform* Rect(Transform* parent, const char* name, Vector2 amin, Vector2 amax, Vector2 pos,
                           Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(amin, amax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

static void BuildStore() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    RectTransform* panel = Rect(canvasObject->transform(), "Panel", {.5f, .5f}, {.5f, .5f}, {}, {960, 1500});
    panel->gameObject()->AddComponent<Image>()->sprite = "ui_panel";
    RectTransform* view = Rect(panel->transform(), "View", {0, 0}, {1, 1}, {}, {-60, -200});
    // 60 cards in 3 columns make 20 rows of 260 units, so the content is 5,200 high, far taller
    // than the view. Change this height together with the card count or the row pitch.
    RectTransform* content = Rect(view->transform(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 20 * 260.0f});
    // With the pivot at the top centre, the content hangs down from the top edge of the view.
    content->SetPivot({.5f, 1});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->vertical = true;
    for (int i = 0; i < 60; ++i) {
        // Columns are centred at -300, 0 and 300, and 280 wide cards leave gaps of 20. The first
        // row is centred at -130, half a row down, and the last at -5070, whose cards end at
        // -5190, just inside the content.
        const float x = static_cast<float>(i % 3) * 300 - 300, y = -130 - static_cast<float>(i / 3) * 260;
        RectTransform* card = Rect(content->transform(), "Card", {.5f, 1}, {.5f, 1}, {x, y}, {280, 240});
        auto* img = card->gameObject()->AddComponent<Image>();
        img->sprite = "ui_button_blue";
        // Sliced drawing keeps the corners of the button picture undistorted when it is stretched
        // to the card.
        img->imageType = ImageType::Sliced;
        card->gameObject()->AddComponent<Button>();
        Rect(card->transform(), "Icon", {.5f, .5f}, {.5f, .5f}, {0, 20}, {120, 120})
            ->gameObject()
            ->AddComponent<Image>()
            ->sprite = "ui_coin";
        auto* name = Rect(card->transform(), "Name", {0, 1}, {1, 1}, {0, -24}, {-20, 50})
                         ->gameObject()
                         ->AddComponent<Text>();
        name->text = "Skin " + std::to_string(i + 1);
        name->fontSize = 40;
        auto* price = Rect(card->transform(), "Price", {0, 0}, {1, 0}, {0, 30}, {-20, 50})
                          ->gameObject()
                          ->AddComponent<Text>();
        price->text = std::to_string(100 * (i + 1));
        price->fontSize = 40;
        price->bold = true;
    }
}

static void BM_CollectStoreScreen(benchmark::State& state) {
    // The engine must exist before BuildStore creates its objects, and it is destroyed with them
    // at the end of the benchmark.
    Engine engine;
    BuildStore();
    auto& ui = engine.System<CanvasSystem>();
    // Passing the size to DoNotOptimize keeps the compiler from discarding the result as unused.
    for (auto _ : state) benchmark::DoNotOptimize(ui.Collect().size());
}
BENCHMARK(BM_CollectStoreScreen)->Unit(benchmark::kMicrosecond);

static void BM_RaycastStoreScreen(benchmark::State& state) {
    Engine engine;
    BuildStore();
    auto& ui = engine.System<CanvasSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.Raycast({540, 900}));
}
BENCHMARK(BM_RaycastStoreScreen)->Unit(benchmark::kMicrosecond);

static void BM_DrawStoreScreen(benchmark::State& state) {
    Engine engine;
    // The interface is laid out for the screen size, so it is set to match the painter's 540 × 960
    // before the store is built.
    Screen::SetOutputSize(540, 960);
    PainterDef def;
    def.spriteDir = std::filesystem::path(TAPWALK_DEFAULT_CONTENT_DIR) / "sprites";
    std::string error;
    auto painter = Painter::CreateOffscreen(540, 960, def, error);
    if (!painter) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildStore();
    // The canvas system is called directly between BeginFrame and EndFrame, so no world rendering
    // or engine frame is included in the time.
    auto& ui = engine.System<CanvasSystem>();
    for (auto _ : state) {
        painter->BeginFrame(Color::black());
        ui.Draw(*painter);
        painter->EndFrame();
    }
    state.counters["drawCalls"] = painter->LastFrameStats().drawCalls;
}
BENCHMARK(BM_DrawStoreScreen)->Unit(benchmark::kMillisecond);

}  // namespace tw

BENCHMARK_MAIN();
