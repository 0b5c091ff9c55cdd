/*
 * Draws the world and then the overlays, once per run of the engine's Render phase. The
 * constructor hooks DrawFrame into that phase; DrawFrame sorts the registered renderers once, lets
 * each camera walk that same order, then calls the overlays before the painter's frame ends.
 * Renderers come and go through Add and Remove as they are enabled and disabled. The list holds
 * plain pointers, so a renderer has to leave it before it dies.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/InsertionSort.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"

namespace tw {

RenderSystem::RenderSystem() {
    hook_ = Engine::Get().AddHook(Phase::Render, 0, [this] { DrawFrame(); });
}

RenderSystem::~RenderSystem() {
    // The hook's closure holds this, so it must go with the system; the test skips that when no
    // engine instance exists.
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

void RenderSystem::SetPainter(std::unique_ptr<Painter> painter) {
    painter_ = std::move(painter);
    // Publishes the size at once, so that Screen is right before the first frame; DrawFrame
    // repeats it to follow resizing.
    if (painter_) Screen::SetOutputSize(painter_->Width(), painter_->Height());
}

int RenderSystem::AddOverlay(int order, std::function<void(OverlayContext&)> draw) {
    const int id = nextOverlayId_++;
    Overlay o{id, order, std::make_shared<std::function<void(OverlayContext&)>>(std::move(draw))};
    // upper_bound lands behind equal orders: a new 5 among 0, 5, 9 goes between 5 and 9, so ties
    // draw in the order they were added.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), o,
                               [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    overlays_.insert(at, std::move(o));
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderSystem::Add(Renderer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end()) renderers_.push_back(r);
}

void RenderSystem::Remove(Renderer* r) {
    std::erase(renderers_, r);
}

void RenderSystem::OnObjectDestroyed(GameObject& object) {
    std::erase_if(renderers_, [&](Renderer* r) { return r->gameObject() == &object; });
}

const std::vector<Renderer*>& RenderSystem::SortedRenderers() {
    // Sorting keys can change any frame (a piece lifted to order 2000), so the order is rebuilt each
    // frame; a stable sort of an almost sorted list is cheap.
    // An insertion sort: linear on an almost sorted list, and it needs no buffer.
    sorted_.assign(renderers_.begin(), renderers_.end());
    InsertionSort(sorted_, [](const Renderer* a, const Renderer* b) {
        const int la = a->sortingLayerValue(), lb = b->sortingLayerValue();
        if (la != lb) return la < lb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });
    return sorted_;
}

void RenderSystem::DrawFrame() {
    if (!painter_) return;
    Painter& p = *painter_;
    const int w = p.Width(), h = p.Height();
    if (w <= 0 || h <= 0) return;
    Screen::SetOutputSize(w, h);

    Camera::CollectCameras(cameras_);
    const std::vector<Camera*>& cameras = cameras_;
    Color clear = Color::black();
    if (!cameras.empty() && cameras.front()->clearFlags == CameraClearFlags::SolidColor)
        clear = cameras.front()->backgroundColor;
    p.BeginFrame(clear);

    const std::vector<Renderer*>& order = SortedRenderers();
    for (size_t ci = 0; ci < cameras.size(); ++ci) {
        const Camera& cam = *cameras[ci];
        // The first camera's colour already went into BeginFrame. A later SolidColor camera covers
        // the earlier picture with a full-output rectangle; with other flags it draws on top of
        // it.
        if (ci > 0 && cam.clearFlags == CameraClearFlags::SolidColor) {
            ShapeStyle fill;
            fill.fill = cam.backgroundColor;
            p.DrawRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, Affine2D::Identity(), fill);
        }
        // The view is 2 * orthographicSize world units high: 960 pixels at size 5 give 96 pixels
        // per unit.
        RenderContext ctx{p, cam, cam.WorldToOutput(w, h), h / (2 * cam.orthographicSize)};
        for (Renderer* r : order) {
            if (r->IsDestroying() || !r->isVisible()) continue;
            const int layer = r->gameObject()->layer();
            // Layer 3 tests bit 3 of the mask. A layer outside 0 to 31 has no bit, so the mask
            // never hides it.
            if (layer >= 0 && layer < 32 && !(cam.cullingMask >> layer & 1u)) continue;
            r->Draw(ctx);
        }
    }

    OverlayContext overlay{p, Screen::outputScale(), Screen::width(), Screen::height()};
    for (size_t i = 0; i < overlays_.size(); ++i) {
        // Copying the shared pointer keeps the closure alive even if it removes its own overlay,
        // and the index stays usable when the vector reallocates.
        const auto draw = overlays_[i].draw;  // a drawer may add or remove overlays
        (*draw)(overlay);
    }
    p.EndFrame();
    ++framesDrawn_;
}

}  // namespace tw
