#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace tw {

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blend in log space so that a screen twice as wide and half as tall stays at scale 1 at 0.5.
    const float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

Canvas* Canvas::Of(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    const Transform* p = transform()->parent();
    return !p || !Of(p->gameObject());
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

void Canvas::LayOut(Vector2 screen) {
    if (!isRootCanvas()) {
        scaleFactor_ = rootCanvas()->scaleFactor();
        return;
    }
    // Inside the safe area: clear of whatever covers the screen's top or bottom edge. While such a
    // band is there the reference layout is also made to fit the height left, so that nothing of it
    // is pushed under the band; without one the layout is exactly the screen's.
    const Rect safe = ignoreSafeArea ? Rect{0, 0, screen.x, screen.y} : SafeArea::In(screen);
    scaleFactor_ = uiScaleMode == CanvasScaleMode::ConstantPixelSize
                       ? std::max(constantScaleFactor, 1e-4f)
                       : ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize && safe.height < screen.y && referenceResolution.y > 0)
        scaleFactor_ = std::min(scaleFactor_, safe.height / referenceResolution.y);
    Transform* t = transform();
    // The canvas ignores the pose of whatever holds it: it always covers the screen.
    const Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    const Vector3 scale{div(scaleFactor_, parentScale.x), div(scaleFactor_, parentScale.y), 1};
    if (!(t->localScale() == scale)) t->SetLocalScale(scale);
    const Vector3 centre{safe.center().x, safe.center().y, 0};
    if (Vector3::Distance(t->position(), centre) > 1e-4f) t->SetPosition(centre);
    if (!(t->localEulerAngles() == Vector3::zero()) && !t->parent()) t->SetLocalEulerAngles({});
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    if (!(rt->anchorMin() == rt->anchorMax())) rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({safe.width / scaleFactor_, safe.height / scaleFactor_});
    rt->Sync();
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    auto& system = Engine::Get().System<CanvasSystem>();
    order_ = system.nextOrder_++;
    system.Register(this);
    LayOut(CanvasSystem::screenSize());
}

void Canvas::OnDisable() {
    if (auto* system = Engine::Get().FindSystem<CanvasSystem>()) system->Unregister(this);
}

void Canvas::Reflect(TypeInfo<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("pixelPerfect", &Canvas::pixelPerfect)
        .Field("uiScaleMode", &Canvas::uiScaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor)
        .Field("ignoreSafeArea", &Canvas::ignoreSafeArea);
}

REGISTER_COMPONENT(Canvas);

}  // namespace tw
