/*
 * Turns pointer callbacks into pressed and inside flags, and each frame eases the graphic's tint
 * and the object's scale towards the look that these flags and the interactable state ask for. A
 * drag goes to the nearest active scroll view above, which ends the press and cancels the click
 * until the next pointer down. Update passes ApplyLooks the unscaled frame time, while enabling
 * and disabling pass a negative one to snap.
 */
#include "engine/ui/Selectable.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace tw {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(gameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

GameObject* Selectable::DragParent() const {
    // The search starts at the parent, so a ScrollRect on the control itself is not found.
    // Inactive ones are passed over in favour of one further out.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (ScrollRect* s = t->gameObject()->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled())
            return t->gameObject();
    return nullptr;
}

namespace {
// Hands a drag to the behaviours of the scroll view's object, as the pointer routing would.
void SendDrag(GameObject* to, void (Behaviour::*callback)(const PointerEventData&),
              const PointerEventData& e) {
    if (!to) return;
    // Targets are gathered before any is called, because a callback may change the component list
    // under the loop. Each is looked up and checked again just before its turn.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : to->components())
        if (c->IsBehaviour() && !c->IsDestroying() && static_cast<Behaviour*>(c.get())->HandlesPointer())
            targets.emplace_back(static_cast<Behaviour*>(c.get()));
    for (auto& r : targets)
        if (Behaviour* b = r.Get(); b && b->isActiveAndEnabled()) (b->*callback)(e);
}
}  // namespace

void Selectable::OnPointerDown(const PointerEventData& e) {
    (void)e;
    // Comes before the interactable test, so a cancelled click does not linger when the press is
    // refused.
    clickCancelled_ = false;
    if (!IsInteractable()) return;
    pressed_ = true;
    // The press counts as inside without waiting for an enter. Sliding off clears only this flag,
    // so sliding back shows the pressed look again.
    inside_ = true;
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    (void)e;
    pressed_ = false;
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
    (void)e;
    inside_ = true;
}

void Selectable::OnPointerExit(const PointerEventData& e) {
    (void)e;
    inside_ = false;
}

// A control does not drag: the scroll view around it does, and the press turns into a scroll.
void Selectable::OnBeginDrag(const PointerEventData& e) {
    GameObject* target = DragParent();
    // Stored even when null, so that without a scroll view the later drag calls do nothing and the
    // press stays as it was.
    dragTarget_ = target;
    if (!target) return;
    clickCancelled_ = true;
    pressed_ = false;
    SendDrag(target, &Behaviour::OnBeginDrag, e);
}

void Selectable::OnDrag(const PointerEventData& e) {
    SendDrag(dragTarget_.Get(), &Behaviour::OnDrag, e);
}

void Selectable::OnEndDrag(const PointerEventData& e) {
    SendDrag(dragTarget_.Get(), &Behaviour::OnEndDrag, e);
    dragTarget_ = nullptr;
}

void Selectable::OnEnable() {
    SnapLooks();
}

void Selectable::OnDisable() {
    pressed_ = inside_ = false;
    SnapLooks();
    // Leaves the graphic untinted whatever look the snap chose.
    if (Graphic* g = TargetGraphic()) g->SetTint(Color::white());
}

void Selectable::SnapLooks() {
    ApplyLooks(-1);
}

void Selectable::Update() {
    ApplyLooks(Time::unscaledDeltaTime);
}

void Selectable::ApplyLooks(float dt) {
    const bool live = isActiveAndEnabled();
    const bool usable = IsInteractable();
    // A control that stops being interactable while held heads back to full scale, although
    // pressed_ stays set.
    const bool down = live && usable && isPressed();
    const Color tintWant = !live || transition == SelectableTransition::None ? Color::white()
                           : !usable                                         ? disabledColor
                           : down                                            ? pressedColor
                                                                             : normalColor;
    const float scaleWant = down ? pressedScale : 1.0f;
    // dt < 0 snaps; otherwise each channel travels its whole range in fadeDuration.
    const bool snap = dt < 0 || fadeDuration <= 0;
    // With dt 0.016 and fadeDuration 0.08 the step is 0.2, so a full channel takes five frames. A
    // step of 1 covers a 0 to 1 channel at once.
    const float step = snap ? 1.0f : dt / fadeDuration;
    tintNow_ = {
        Mathf::MoveTowards(tintNow_.r, tintWant.r, step), Mathf::MoveTowards(tintNow_.g, tintWant.g, step),
        Mathf::MoveTowards(tintNow_.b, tintWant.b, step), Mathf::MoveTowards(tintNow_.a, tintWant.a, step)};
    if (Graphic* g = TargetGraphic()) g->SetTint(tintNow_);

    if (scaleWant != 1 && !scaling_) {
        // Taken only when a shrink starts from rest. Taking it again halfway would make the
        // shrunken scale the new base, and repeated presses would wear the control down.
        baseScale_ = transform()->localScale();
        scaling_ = true;
    }
    if (!scaling_) return;
    // The shrink takes as long as a full fade: pressedScale 0.94 and step 0.2 move the scale by
    // 0.012. The floor keeps it moving back to 1 even if pressedScale is set to 1 meanwhile.
    const float scaleStep = std::max(std::fabs(1 - pressedScale), 1e-4f) * step;
    scaleNow_ = snap ? scaleWant : Mathf::MoveTowards(scaleNow_, scaleWant, scaleStep);
    transform()->SetLocalScale({baseScale_.x * scaleNow_, baseScale_.y * scaleNow_, baseScale_.z});
    if (scaleNow_ == 1 && scaleWant == 1) scaling_ = false;  // back at rest: the scale is free again
}

void Selectable::Reflect(TypeInfo<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("fadeDuration", &Selectable::fadeDuration)
        .Field("pressedScale", &Selectable::pressedScale)
        .Op("SetInteractable", &Selectable::SetInteractable);
}

REGISTER_COMPONENT(Selectable);

}  // namespace tw
