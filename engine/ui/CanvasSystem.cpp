#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

namespace tw {

namespace {

constexpr int kLayoutOrder = 1000;  // after the tweens
constexpr int kOverlayOrder = 0;    // full-screen covers (ad placeholders) draw above it

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The screen rectangle a local rectangle covers under a world map.
Rect Bounds(const Affine2D& world, const Rect& r) {
    const Vector2 c[4] = {world.Apply({r.x, r.y}), world.Apply({r.x, r.yMax()}),
                          world.Apply({r.xMax(), r.yMax()}), world.Apply({r.xMax(), r.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

CanvasSystem::CanvasSystem() {
    // Drawn after the world; both systems live as long as the engine.
    overlay_ = Engine::Get().System<RenderSystem>().AddOverlay(
        kOverlayOrder, [this](OverlayContext& ctx) { Draw(ctx.painter); });
    // Rectangles follow the screen and their parents every frame, after the tweens have moved them,
    // so that game code reads right positions even when nothing is drawn.
    layoutHook_ = Engine::Get().AddHook(Phase::LateUpdate, kLayoutOrder, [this] { Collect(); });
    // Taps land on the interface first; a hit keeps them from the world behind it.
    hitTest_ =
        Engine::Get().System<InputSystem>().AddInterfaceHitTest(0, [this](Vector2 p) { return Raycast(p); });
}

CanvasSystem::~CanvasSystem() = default;

Vector2 CanvasSystem::screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void CanvasSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void CanvasSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

const std::vector<Canvas*>& CanvasSystem::SortedEntries() {
    // Root canvases, and nested ones that sort on their own; the rest draw inside their root.
    entries_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting)) entries_.push_back(c);
    // Every canvas has its own order, so this sort is total and needs no stable (allocating) sort.
    std::sort(entries_.begin(), entries_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->order() < b->order();
    });
    return entries_;
}

void CanvasSystem::LayOut() {
    const Vector2 screen = screenSize();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->LayOut(screen);
}

void CanvasSystem::Visit(Transform* t, const Affine2D& parentWorld, const Rect& parentRect, State state,
                         Canvas* entry) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    RectTransform* rt = go->GetComponent<RectTransform>();
    const RectTransform::Parts parts = rt ? rt->parts() : RectTransform::Parts{};
    if (parts.canvas && parts.canvas != entry && parts.canvas->enabled() && parts.canvas->overrideSorting)
        return;  // drawn as an entry of its own
    Rect own{};  // what the children are laid out in: nothing without a rectangle
    if (rt) {
        rt->SyncIn(parentRect);
        own = rt->RectIn(parentRect);
    }
    const Affine2D world = parentWorld * LocalAffine(t);
    if (const CanvasGroup* g = parts.group; g && g->enabled()) {
        if (g->ignoreParentGroups) {
            state.alpha = 1;
            state.blocks = true;
        }
        state.alpha *= g->alpha;
        state.blocks = state.blocks && g->blocksRaycasts;
    }
    if (Graphic* graphic = parts.graphic; graphic && graphic->enabled())
        items_.push_back({graphic, entry, world, state.alpha, state.blocks, state.clipped, state.clip});
    if (parts.mask && parts.mask->enabled()) {
        const Rect r = Bounds(world, own);
        state.clip = state.clipped ? Intersect(state.clip, r) : r;
        state.clipped = true;
    }
    for (Transform* c : t->children()) Visit(c, world, own, state, entry);
}

const std::vector<CanvasSystem::Item>& CanvasSystem::Collect() {
    LayOut();
    items_.clear();
    for (Canvas* entry : SortedEntries()) {
        State state;
        Transform* t = entry->transform();
        if (!entry->isRootCanvas()) {
            // A nested canvas still fades and blocks with the groups above it.
            const CanvasGroup::Effect e = CanvasGroup::EffectOn(t->parent()->gameObject());
            state.alpha = e.alpha;
            state.blocks = e.blocksRaycasts;
        }
        const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
        Visit(t, t->parent() ? WorldAffine(t->parent()) : Affine2D::Identity(),
              rt ? rt->ParentRect() : Rect{}, state, entry);
    }
    return items_;
}

void CanvasSystem::Draw(Painter& painter) {
    Collect();
    const Vector2 screen = screenSize();
    const float sx = static_cast<float>(painter.Width()) / screen.x,
                sy = static_cast<float>(painter.Height()) / screen.y;
    const Affine2D toPainter{sx, 0, 0, -sy, 0, static_cast<float>(painter.Height())};
    bool clipOn = false;
    Rect clipNow{};
    lastDrawn_ = 0;
    // Destruction waits for the end of the frame, so every graphic collected is still there.
    drawing_.assign(items_.begin(), items_.end());
    for (const Item& item : drawing_) {
        if (item.clipped != clipOn || (item.clipped && !(item.clip == clipNow))) {
            if (clipOn) painter.PopClip();
            clipOn = item.clipped;
            clipNow = item.clip;
            if (clipOn)
                painter.PushClip({clipNow.x * sx, (screen.y - clipNow.yMax()) * sy, clipNow.width * sx,
                                  clipNow.height * sy});
        }
        if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
        const Affine2D local = toPainter * item.world;
        UiDrawContext ctx{painter, local, local * Affine2D::Scale({1, -1}), item.alpha, local.AxisScale().y};
        item.graphic->Draw(ctx);
        ++lastDrawn_;
    }
    if (clipOn) painter.PopClip();
}

std::vector<GameObject*> CanvasSystem::RaycastAll(Vector2 point) {
    std::vector<GameObject*> hits;
    Collect();
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Item& item = *it;
        if (!item.blocks || !item.graphic->raycastTarget) continue;
        if (item.clipped && !item.clip.Contains(point)) continue;
        if (std::abs(item.world.Determinant()) < 1e-12f) continue;  // scaled to nothing
        if (item.graphic->Raycast(item.world.Inverse().Apply(point)))
            hits.push_back(item.graphic->gameObject());
    }
    return hits;
}

GameObject* CanvasSystem::Raycast(Vector2 point) {
    Collect();
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Item& item = *it;
        if (!item.blocks || !item.graphic->raycastTarget) continue;
        if (item.clipped && !item.clip.Contains(point)) continue;
        if (std::abs(item.world.Determinant()) < 1e-12f) continue;
        if (item.graphic->Raycast(item.world.Inverse().Apply(point))) return item.graphic->gameObject();
    }
    return nullptr;
}

}  // namespace tw
