// Cost of drawing one off-screen 1080 × 1920 frame of a scene of 200 sprites through the
// components (camera, render system, sprite renderers), against the same quads sent straight to the
// painter and against the floor: the very triangles of that frame handed to the device in one
// SDL_RenderGeometry call. Also a level-like mix of sprites, shapes, lines and texts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace tw {
namespace {

// Three small pictures of our own, so the figures do not move when the game's art changes.
std::filesystem::path WriteSprites() {
    // The files go to a fixed temporary folder and are overwritten on each call, so repeated runs
    // do not pile up copies. The folder above "sprites" is returned, because Scene passes it on as
    // the content root.
    const auto root = std::filesystem::temp_directory_path() / "tapwalk_bench_render";
    std::filesystem::create_directories(root / "sprites");
    const char* colours[] = {"#d04030", "#30a050", "#3060c0"};
    for (int i = 0; i < 3; ++i) {
        // The stream is a temporary, so each file is flushed and closed at the end of this
        // statement, before anything reads it. The names b0 to b2 must match those AddSprites
        // assigns.
        std::ofstream(root / "sprites" / ("b" + std::to_string(i) + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
               "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\""
            << colours[i]
            << "\"/><rect x=\"30\" y=\"30\" width=\"40\" height=\"40\" fill=\"#ffffff\"/></svg>";
    }
    return root;
}

// The off-screen device, keeping a copy of the triangles of the last frame.
class RecordingDevice final : public RenderDevice {
public:
    // Takes ownership of the real device and forwards the whole interface to it. Texture ids come
    // from that device unchanged, so recorded ones can be used directly on inner().
    explicit RecordingDevice(std::unique_ptr<RenderDevice> inner) : inner_(std::move(inner)) {}
    // Holds copies of the vertices and indices, because the pointers given to DrawTriangles belong
    // to the caller and may not outlive the call.
    struct Call {
        TextureId texture;
        BlendMode blend;
        std::vector<RenderVertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Call> frame;
    // Drawing through this reference bypasses the recording, so it neither adds to the recorded
    // frame nor pays for the copy.
    RenderDevice& inner() { return *inner_; }

    bool IsWindow() const override { return false; }
    int Width() const override { return inner_->Width(); }
    int Height() const override { return inner_->Height(); }
    // Clearing marks the start of a new frame, so the previous recording is dropped here. The
    // calls therefore stay readable after Present, until the next Clear.
    void Clear(Color c) override {
        frame.clear();
        inner_->Clear(c);
    }
    void DrawTriangles(TextureId t, const RenderVertex* v, int nv, const int* i, int ni) override {
        frame.push_back({t, blend_, {v, v + nv}, {i, i + ni}});
        inner_->DrawTriangles(t, v, nv, i, ni);
    }
    // DrawTriangles is not told the blend mode, so the current one is remembered here to be stored
    // with each call.
    void SetBlend(BlendMode mode) override {
        blend_ = mode;
        inner_->SetBlend(mode);
    }
    // Clip changes are passed on but not recorded, so a recorded call does not say which clip it
    // was drawn under.
    void SetClip(const PixelRect* r) override { inner_->SetClip(r); }
    void Present() override { inner_->Present(); }
    TextureId RasteriseSvg(std::string_view svg, int w, int h, int& ow, int& oh, std::string& e) override {
        return inner_->RasteriseSvg(svg, w, h, ow, oh, e);
    }
    bool RasteriseSvgPixels(std::string_view svg, int w, int h, int& ow, int& oh, std::vector<uint8_t>& rgba,
                            std::string& e) override {
        return inner_->RasteriseSvgPixels(svg, w, h, ow, oh, rgba, e);
    }
    TextureId CreateTexture(int w, int h, const uint8_t* rgba) override { return inner_->CreateTexture(w, h, rgba); }
    bool UpdateTexture(TextureId t, const PixelRect& r, const uint8_t* rgba) override {
        return inner_->UpdateTexture(t, r, rgba);
    }
    void DestroyTexture(TextureId t) override { inner_->DestroyTexture(t); }
    bool SetFont(FontFace f, const std::string& path, std::string& e) override { return inner_->SetFont(f, path, e); }
    bool HasFont(FontFace f) const override { return inner_->HasFont(f); }
    FontMetrics Metrics(FontFace f, int px) override { return inner_->Metrics(f, px); }
    int MeasureText(FontFace f, int px, std::string_view s) override { return inner_->MeasureText(f, px, s); }
    TextureId RenderText(FontFace f, int px, std::string_view s, int& w, int& h) override {
        return inner_->RenderText(f, px, s, w, h);
    }
    bool ReadPixels(const PixelRect& r, std::vector<uint8_t>& rgba) override { return inner_->ReadPixels(r, rgba); }
    bool SavePng(const std::string& path, std::string& e) override { return inner_->SavePng(path, e); }

private:
    std::unique_ptr<RenderDevice> inner_;
    BlendMode blend_ = BlendMode::Blend;
};

// The engine's render system takes over the painter, which in turn was given the recording device.
// The raw pointers here only observe them, and are valid for as long as the engine keeps that
// painter.
struct Scene {
    Engine engine;
    Painter* painter = nullptr;
    RecordingDevice* device = nullptr;
    std::vector<Transform*> sprites;

    explicit Scene(const std::filesystem::path& root) {
        Content::SetRoot(root);
        std::string error;
        auto offscreen = CreateOffscreenDevice(1080, 1920, error);
        // There is no benchmark state here to report a skip to, so a missing device is thrown as
        // an exception.
        if (!offscreen) throw std::runtime_error(error);
        auto recording = std::make_unique<RecordingDevice>(std::move(offscreen));
        // The raw pointers are taken before each move, since the unique_ptr is empty afterwards.
        device = recording.get();
        auto p = Painter::Create(std::move(recording), PainterDef{});
        painter = p.get();
        engine.System<RenderSystem>().SetPainter(std::move(p));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        // The camera stands at z -10, off the z 0 plane in which the sprites, shapes and texts are
        // placed.
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // Spread over the 7.2 × 12.8 view, turned and scaled, in a fixed pseudo-random pattern.
    void AddSprites(int n) {
        // Sprite 1 gets fx 0.37 and fy 0.61, which puts it at about (-0.88, 1.36). Neither 37 nor
        // 61 shares a factor with 100, so positions repeat only after 100 sprites: number 100 lies
        // on number 0, but with another angle, picture and sorting order. Scales run from 0.5 to
        // 1.1.
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("S" + std::to_string(i));
            const float fx = static_cast<float>((i * 37) % 100) / 100.0f,
                        fy = static_cast<float>((i * 61) % 100) / 100.0f;
            go->transform()->SetPosition({-3.4f + 6.8f * fx, -6.2f + 12.4f * fy, 0});
            go->transform()->SetLocalEulerAngles({0, 0, static_cast<float>(i * 13 % 360)});
            const float s = 0.5f + static_cast<float>(i % 5) * 0.15f;
            go->transform()->SetLocalScale({s, s, 1});
            auto* r = go->AddComponent<SpriteRenderer>();
            // Pictures change with every sprite while sorting orders cycle through seven values,
            // so neighbours in drawing order often differ in picture.
            r->sprite = "b" + std::to_string(i % 3);
            r->sortingOrder = i % 7;
            sprites.push_back(go->transform());
        }
    }
};

void BM_ComponentFrameOf200Sprites(benchmark::State& state) {
    Scene scene(WriteSprites());
    scene.AddSprites(200);
    auto& render = scene.engine.System<RenderSystem>();
    render.DrawFrame();  // rasterise every sprite once, as the first frame of a level does
    // Read after the warm-up frame, so the counter below shows only sprites rasterised during
    // measurement; 0 means the cached pictures were reused throughout.
    const int rasters = scene.painter->SpriteRasterisations();
    for (auto _ : state) render.DrawFrame();
    state.counters["rasterisations"] = scene.painter->SpriteRasterisations() - rasters;
    state.counters["draw calls"] = scene.painter->LastFrameStats().drawCalls;
    state.counters["triangles"] = scene.painter->LastFrameStats().triangles;
}
BENCHMARK(BM_ComponentFrameOf200Sprites)->Unit(benchmark::kMillisecond);

void BM_ComponentFrameOf200MovingSprites(benchmark::State& state) {
    Scene scene(WriteSprites());
    scene.AddSprites(200);
    auto& render = scene.engine.System<RenderSystem>();
    render.DrawFrame();
    float t = 0;
    for (auto _ : state) {
        // The angle grows by one degree per iteration, so no frame can repeat the rotations of the
        // one before. Setting the 200 angles is part of the measured time.
        t += 1;
        for (Transform* s : scene.sprites) s->SetLocalEulerAngles({0, 0, t});
        render.DrawFrame();
    }
}
BENCHMARK(BM_ComponentFrameOf200MovingSprites)->Unit(benchmark::kMillisecond);

// The floor: the same 200 quads handed to the painter without components.
void BM_PainterFrameOf200Sprites(benchmark::State& state) {
    Scene scene(WriteSprites());
    scene.AddSprites(200);
    Painter& p = *scene.painter;
    // 1920 pixels over 12.8 units is 150 pixels per unit, the scale of the 7.2 × 12.8 view on this
    // output.
    const float ppu = 1920 / 12.8f;
    std::vector<std::pair<std::string, Affine2D>> quads;
    // The quads are prepared before timing starts, so looking up components and transforms is not
    // measured. They are drawn in creation order; the sorting order of the renderers is not used.
    for (Transform* s : scene.sprites) {
        const Vector3 at = s->position();
        quads.emplace_back(s->gameObject()->GetComponent<SpriteRenderer>()->sprite,
                           Affine2D::TRS({540 + at.x * ppu, 960 - at.y * ppu}, s->localEulerAngles().z,
                                         Vector2(s->localScale()) * ppu));
    }
    auto frame = [&] {
        p.BeginFrame({0.2f, 0.3f, 0.5f, 1});
        for (auto& [name, xf] : quads) p.DrawSprite(name, xf);
        p.EndFrame();
    };
    // One untimed frame, so that first-time rasterising stays out of the loop.
    frame();
    for (auto _ : state) frame();
}
BENCHMARK(BM_PainterFrameOf200Sprites)->Unit(benchmark::kMillisecond);

// The floor for that frame: its triangles, all of one texture, in a single SDL_RenderGeometry call.
// Run beside BM_ComponentFrameOf200Sprites, whose time over this one is what batching leaves.
void BM_SingleGeometryBatchOf200Sprites(benchmark::State& state) {
    Scene scene(WriteSprites());
    scene.AddSprites(200);
    // Drawn once through the components so that the device records the triangles to be merged.
    scene.engine.System<RenderSystem>().DrawFrame();
    RecordingDevice::Call all{scene.device->frame.front().texture, BlendMode::Blend, {}, {}};
    for (const RecordingDevice::Call& c : scene.device->frame) {
        // One DrawTriangles call takes a single texture, so triangles of several textures could
        // not be merged without changing the picture.
        if (c.texture != all.texture) return state.SkipWithError("the frame uses more than one texture");
        // Indices count from the start of their own call, so they are shifted by the vertices
        // already merged: after 8 vertices, indices 0 to 3 become 8 to 11.
        const int base = static_cast<int>(all.vertices.size());
        all.vertices.insert(all.vertices.end(), c.vertices.begin(), c.vertices.end());
        for (int i : c.indices) all.indices.push_back(base + i);
    }
    // Using the inner device avoids copying the triangles again and leaves the recorded frame
    // intact, which the draw call counter below still reads.
    RenderDevice& d = scene.device->inner();
    for (auto _ : state) {
        d.Clear({0, 0, 0, 1});
        d.DrawTriangles(all.texture, all.vertices.data(), static_cast<int>(all.vertices.size()),
                        all.indices.data(), static_cast<int>(all.indices.size()));
        d.Present();
    }
    state.counters["painter draw calls"] = static_cast<double>(scene.device->frame.size());
    state.counters["triangles"] = static_cast<double>(all.indices.size() / 3);
}
BENCHMARK(BM_SingleGeometryBatchOf200Sprites)->Unit(benchmark::kMillisecond);

// The cost of an empty 1080 × 1920 frame: clearing and finishing it.
void BM_EmptyFrame(benchmark::State& state) {
    // The scene has its camera but no sprites, so the render system still does its per-frame work
    // around an empty picture.
    Scene scene(WriteSprites());
    auto& render = scene.engine.System<RenderSystem>();
    for (auto _ : state) render.DrawFrame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// A level's worth of everything: 200 sprites, 40 shapes, 20 lines, 10 texts.
void BM_ComponentFrameOfAMixedLevel(benchmark::State& state) {
    Scene scene(WriteSprites());
    scene.AddSprites(200);
    // The shapes lie on a diagonal from (-3, -5) to (2.85, 4.75), cycling through three kinds.
    // Each has an outline, so both fill and border are drawn.
    for (int i = 0; i < 40; ++i) {
        auto* s = GameObject::Create("Shape")->AddComponent<ShapeRenderer>();
        s->transform()->SetPosition({-3 + 0.15f * i, -5 + 0.25f * i, 0});
        s->shape = static_cast<ShapeKind>(i % 3);
        s->size = {1.2f, 0.4f};
        s->outlineColor = Color::black();
        s->outlineWidth = 0.05f;
    }
    for (int i = 0; i < 20; ++i) {
        auto* l = GameObject::Create("Line")->AddComponent<LineRenderer>();
        // Ten points per line, alternating by 0.1 in y, give a zigzag with a bend at each inner
        // point instead of one straight segment.
        for (int k = 0; k < 10; ++k)
            l->positions.push_back({-3 + 0.6f * k, -4 + 0.4f * i + 0.1f * (k % 2), 0});
    }
    for (int i = 0; i < 10; ++i) {
        auto* w = GameObject::Create("Text")->AddComponent<WorldText>();
        w->transform()->SetPosition({0, -5.5f + i * 1.2f, 0});
        w->text = "Level " + std::to_string(i + 1);
    }
    auto& render = scene.engine.System<RenderSystem>();
    // The first frame is left out of the timing, since sprites and texts are prepared on first
    // use.
    render.DrawFrame();
    for (auto _ : state) render.DrawFrame();
    state.counters["draw calls"] = scene.painter->LastFrameStats().drawCalls;
}
BENCHMARK(BM_ComponentFrameOfAMixedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
